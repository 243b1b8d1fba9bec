// The ranking lists of one score table, held in memory and kept in rank order as records change,
// with each list's answer text rebuilt on change so that reading a list does no sorting.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/scores/ScoreRecord.h"

namespace kv::services {

class RankingBoard {
public:
    explicit RankingBoard(int listLength);

    // Adds a record or replaces the one with the same idUser, unless the one held is newer (a
    // higher rev).
    void Put(const ScoreRecord& record);
    // Puts a batch of records under one lock, rendering each touched list once.
    void PutMany(const std::vector<ScoreRecord>& records);
    // Puts many records (at start-up, or to catch up), rendering the lists once at the end.
    void Load(const std::vector<ScoreRecord>& records);
    std::optional<ScoreRecord> Find(const std::string& idUser) const;
    size_t Size() const;

    // Ranking text of up to limit rows ("name;avatar;score" joined by "\n"), "null" when empty.
    std::string World(int limit) const;
    std::string Country(const std::string& country, int limit) const;
    // Players who raced online, by wins then fewer losses; the row's score is the win count.
    std::string Multiplayer(int limit) const;

private:
    struct ByScore {
        bool operator()(const ScoreRecord* a, const ScoreRecord* b) const;
    };
    struct ByWins {
        bool operator()(const ScoreRecord* a, const ScoreRecord* b) const;
    };
    // Rendered top rows; rowEnds[i] is where row i ends in text.
    struct RenderedList {
        std::string text;
        std::vector<size_t> rowEnds;
        std::string Prefix(int limit) const;
    };
    using Rendered = std::shared_ptr<const RenderedList>;

    void Remove(const ScoreRecord* record);
    void Insert(const ScoreRecord* record);
    // Where a record stands in the lists, to tell which rendered lists a change touches.
    struct Standing {
        std::string country;
        bool inWorldTop = false, inCountryTop = false, inMultiplayerTop = false;
    };
    Standing StandingOf(const ScoreRecord* record) const;
    template <class Set>
    bool InTop(const Set& ranked, const ScoreRecord* record) const;
    // Replaces the record of its idUser in the indexes; answers where the old one stood.
    Standing Replace(const ScoreRecord& record, const ScoreRecord** stored);
    template <class Set>
    Rendered Render(const Set& ranked, bool winsAsScore) const;
    std::string Read(const Rendered& list, int limit) const;

    int listLength_;
    mutable std::shared_mutex mutex_;  // guards the records and indexes
    std::unordered_map<std::string, std::unique_ptr<ScoreRecord>> records_;
    std::set<const ScoreRecord*, ByScore> world_;
    std::map<std::string, std::set<const ScoreRecord*, ByScore>> countries_;
    std::set<const ScoreRecord*, ByWins> multiplayer_;

    mutable std::mutex renderedMutex_;  // guards the rendered lists only, so reads never wait on a post's work
    Rendered worldText_;
    std::map<std::string, Rendered> countryText_;
    Rendered multiplayerText_;
};

}  // namespace kv::services
