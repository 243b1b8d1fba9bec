// libFuzzer entry for the score paths' form reading: any body, decoded as the HTTP server decodes
// it, is either refused with a reason or read into values inside the service's limits.
#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/scores/ScoreForm.h"

using kv::services::ScoreForm;

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    kv::services::FormFields fields;
    httplib::detail::parse_query_text(body, fields);
    std::string reason;
    if (auto record = ScoreForm::ReadPost(fields, &reason)) {
        Check(record->score >= 0 && record->score <= ScoreForm::kMaxScore);
        for (int64_t count : {record->win, record->lose, record->fail})
            Check(count >= 0 && count <= ScoreForm::kMaxCountPerPost);
        Check(!record->idUser.empty() && ScoreForm::IsScoreTable(fields.find("table")->second));
    } else {
        Check(!reason.empty());
    }
    for (bool withCountry : {false, true}) {
        reason.clear();
        if (auto list = ScoreForm::ReadList(fields, withCountry, &reason))
            Check(list->limit >= 0 && list->limit <= ScoreForm::kMaxLimit && ScoreForm::IsScoreTable(list->table));
        else
            Check(!reason.empty());
    }
    reason.clear();
    if (!ScoreForm::ReadTable(fields, "useKarvolin", &reason)) Check(!reason.empty());
    return 0;
}
