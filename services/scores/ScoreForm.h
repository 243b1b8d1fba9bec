// Reads and checks the form fields of the score paths; a refusal carries a one-line reason.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "services/scores/ScoreRecord.h"

namespace kv::services {

// Field name to value, every occurrence kept so a field sent twice can be refused.
using FormFields = std::multimap<std::string, std::string>;

struct ListRequest {
    std::string table;
    int limit = 30;
    std::string country;
};

class ScoreForm {
public:
    static constexpr int kMaxLimit = 30;
    static constexpr int64_t kMaxScore = 2'000'000'000;
    static constexpr int64_t kMaxCountPerPost = 100'000;

    static bool IsScoreTable(const std::string& table);
    // A post becomes a record whose counts are the increments to add; bestSeq is left at 0.
    static std::optional<ScoreRecord> ReadPost(const FormFields& fields, std::string* reason);
    static std::optional<ListRequest> ReadList(const FormFields& fields, bool withCountry, std::string* reason);
    // The one table field of the missions and challenges paths.
    static std::optional<std::string> ReadTable(const FormFields& fields, const std::string& expected,
                                                std::string* reason);
};

}  // namespace kv::services
