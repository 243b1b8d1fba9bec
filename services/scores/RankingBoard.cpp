/*
 * Holds score records by idUser and ranks pointers to them in ordered sets for the world, the
 * countries and online racers. Put and PutMany go through Replace, which takes the old record out
 * of the sets, overwrites it and puts it back; they then render the lists whose visible rows are
 * touched, while Load renders them all. List readers copy a shared pointer under renderedMutex_
 * and cut their rows from the finished text outside it. Where both mutexes are held, mutex_ is
 * taken first, and that order must stay to avoid deadlock.
 */
#include "services/scores/RankingBoard.h"

#include <tuple>

namespace kv::services {

namespace {

bool HasRaced(const ScoreRecord& record) { return record.win + record.lose + record.fail > 0; }

}  // namespace

// Swapping a and b in the first tie member puts high scores first, while bestSeq and idUser rise.
// idUser is unique on the board, so two different records never compare equal; without it the set
// would drop one of them.
bool RankingBoard::ByScore::operator()(const ScoreRecord* a, const ScoreRecord* b) const {
    return std::tie(b->score, a->bestSeq, a->idUser) < std::tie(a->score, b->bestSeq, b->idUser);
}

bool RankingBoard::ByWins::operator()(const ScoreRecord* a, const ScoreRecord* b) const {
    return std::tie(b->win, a->lose, a->idUser) < std::tie(a->win, b->lose, b->idUser);
}

std::string RankingBoard::RenderedList::Prefix(int limit) const {
    if (rowEnds.empty() || limit <= 0) return "null";
    size_t rows = std::min(rowEnds.size(), static_cast<size_t>(limit));
    // Rows "A;Null;90" and "B;Null;80" give rowEnds 9 and 19, so limit 1 returns the first 9
    // characters, without the newline.
    return text.substr(0, rowEnds[rows - 1]);
}

RankingBoard::RankingBoard(int listLength) : listLength_(listLength) {}

// Must run while the record still holds its old values: the sets find it by score, wins and
// country, so after a change the lookup could miss it and leave it at a stale position.
void RankingBoard::Remove(const ScoreRecord* record) {
    world_.erase(record);
    auto country = countries_.find(record->country);
    if (country != countries_.end()) {
        country->second.erase(record);
        if (country->second.empty()) countries_.erase(country);
    }
    multiplayer_.erase(record);
}

void RankingBoard::Insert(const ScoreRecord* record) {
    world_.insert(record);
    // Players without a country stay out of the country lists, so a request for "Null" finds no
    // list.
    if (record->country != "Null") countries_[record->country].insert(record);
    if (HasRaced(*record)) multiplayer_.insert(record);
}

template <class Set>
RankingBoard::Rendered RankingBoard::Render(const Set& ranked, bool winsAsScore) const {
    auto list = std::make_shared<RenderedList>();
    for (const ScoreRecord* record : ranked) {
        if (static_cast<int>(list->rowEnds.size()) == listLength_) break;
        if (!list->text.empty()) list->text += '\n';
        list->text += record->name + ';' + record->avatar + ';' +
                      std::to_string(winsAsScore ? record->win : record->score);
        list->rowEnds.push_back(list->text.size());
    }
    return list;
}

template <class Set>
bool RankingBoard::InTop(const Set& ranked, const ScoreRecord* record) const {
    int position = 0;
    for (const ScoreRecord* entry : ranked) {
        if (entry == record) return true;
        // Stops after listLength_ entries, the rows Render shows, so a low rank costs no full
        // walk.
        if (++position == listLength_) return false;
    }
    return false;
}

RankingBoard::Standing RankingBoard::StandingOf(const ScoreRecord* record) const {
    Standing standing{record->country};
    standing.inWorldTop = InTop(world_, record);
    auto country = countries_.find(record->country);
    standing.inCountryTop = country != countries_.end() && InTop(country->second, record);
    standing.inMultiplayerTop = InTop(multiplayer_, record);
    return standing;
}

RankingBoard::Standing RankingBoard::Replace(const ScoreRecord& record, const ScoreRecord** stored) {
    // For a new idUser this makes an empty slot that is filled below. The unique_ptr keeps the
    // record's address fixed when the map rehashes, which the pointers in the sets depend on.
    auto& slot = records_[record.idUser];
    Standing before;
    // An equal rev still replaces the record: with rev 5 held, 4 is dropped while 5 and 6 are
    // stored.
    if (slot && slot->rev > record.rev) {
        // Writes of other connections or instances may arrive out of order: an older one changes nothing.
        *stored = nullptr;
        return before;
    }
    if (slot) {
        // Taken before Remove, since afterwards the old record stands in no list.
        before = StandingOf(slot.get());
        Remove(slot.get());
        *slot = record;
    } else {
        slot = std::make_unique<ScoreRecord>(record);
    }
    Insert(slot.get());
    *stored = slot.get();
    return before;
}

void RankingBoard::Load(const std::vector<ScoreRecord>& records) {
    std::unique_lock lock(mutex_);
    const ScoreRecord* stored = nullptr;
    for (const ScoreRecord& record : records) Replace(record, &stored);
    Rendered world = Render(world_, false);
    Rendered multiplayer = Render(multiplayer_, true);
    std::map<std::string, Rendered> countries;
    for (const auto& [code, ranked] : countries_) countries[code] = Render(ranked, false);
    std::lock_guard renderedLock(renderedMutex_);
    worldText_ = std::move(world);
    multiplayerText_ = std::move(multiplayer);
    countryText_ = std::move(countries);
}

void RankingBoard::Put(const ScoreRecord& record) { PutMany({record}); }

void RankingBoard::PutMany(const std::vector<ScoreRecord>& records) {
    std::unique_lock lock(mutex_);
    // Only lists whose shown rows a record entered, left or sits in are rendered again, once.
    bool worldChanged = false, multiplayerChanged = false;
    std::set<std::string> countriesChanged;
    for (const ScoreRecord& record : records) {
        const ScoreRecord* stored = nullptr;
        Standing before = Replace(record, &stored);
        if (!stored) continue;
        Standing after = StandingOf(stored);
        worldChanged |= before.inWorldTop || after.inWorldTop;
        multiplayerChanged |= before.inMultiplayerTop || after.inMultiplayerTop;
        if (before.inCountryTop) countriesChanged.insert(before.country);
        if (after.inCountryTop) countriesChanged.insert(after.country);
    }
    Rendered world, multiplayer;
    if (worldChanged) world = Render(world_, false);
    if (multiplayerChanged) multiplayer = Render(multiplayer_, true);
    std::map<std::string, Rendered> countries;
    for (const std::string& code : countriesChanged) {
        if (code.empty() || code == "Null") continue;
        auto found = countries_.find(code);
        // A null entry marks a country whose last record has gone; its text is erased below.
        countries[code] = found == countries_.end() ? Rendered{} : Render(found->second, false);
    }

    // mutex_ is still held here, so two posts cannot install their texts in the wrong order.
    std::lock_guard renderedLock(renderedMutex_);
    if (world) worldText_ = std::move(world);
    if (multiplayer) multiplayerText_ = std::move(multiplayer);
    for (auto& [code, text] : countries) {
        if (text) countryText_[code] = std::move(text);
        else countryText_.erase(code);
    }
}

std::optional<ScoreRecord> RankingBoard::Find(const std::string& idUser) const {
    std::shared_lock lock(mutex_);
    auto found = records_.find(idUser);
    if (found == records_.end()) return std::nullopt;
    // Returns a copy, because the held record may be overwritten once the lock is released.
    return *found->second;
}

size_t RankingBoard::Size() const {
    std::shared_lock lock(mutex_);
    return records_.size();
}

std::string RankingBoard::Read(const Rendered& list, int limit) const {
    return list ? list->Prefix(limit) : "null";
}

std::string RankingBoard::World(int limit) const {
    Rendered list;
    {
        std::lock_guard lock(renderedMutex_);
        // The copied pointer keeps this list alive even if a post installs a new one before Read
        // is done.
        list = worldText_;
    }
    return Read(list, limit);
}

std::string RankingBoard::Country(const std::string& country, int limit) const {
    Rendered list;
    {
        std::lock_guard lock(renderedMutex_);
        auto found = countryText_.find(country);
        if (found != countryText_.end()) list = found->second;
    }
    return Read(list, limit);
}

std::string RankingBoard::Multiplayer(int limit) const {
    Rendered list;
    {
        std::lock_guard lock(renderedMutex_);
        list = multiplayerText_;
    }
    return Read(list, limit);
}

}  // namespace kv::services
