/*
 * Loads a flat JSON object into a map of texts and integers, answers reads and edits from memory,
 * and rewrites the whole file on a flush. Edits alone don't reach the disk: a caller changes
 * values and then calls Flush. That writes at once, or, while a batch is open or the shared
 * store's frame is held, sets a flag that the closing batch or the frame release turns into one
 * write. Write refuses when there is no folder or saving was stopped. The state carries no lock,
 * so calls must not overlap across threads.
 */
#include "platform/store/PreferenceStore.h"

#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/RegularFile.h"

namespace kv {
namespace {

// Built on first use, so Shared() works before OpenShared and then yields a store without a
// folder.
std::unique_ptr<PreferenceStore>& SharedSlot() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>();
    return store;
}

// The range test comes before value.get<int>() would narrow: 2147483648 is one past the largest
// int, so it is refused and ReadFile skips it.
bool IsInt(const nlohmann::json& v) {
    if (v.is_number_integer())
        return v.get<long long>() >= std::numeric_limits<int>::min() &&
               v.get<long long>() <= std::numeric_limits<int>::max();
    return v.is_number_unsigned() && v.get<unsigned long long>() <= std::numeric_limits<int>::max();
}


}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder) : folder_(std::move(folder)) { ReadFile(); }

std::filesystem::path PreferenceStore::FilePath() const { return folder_.empty() ? folder_ : folder_ / kFileName; }

void PreferenceStore::ReadFile() {
    std::string text, why;
    const RegularFile::Outcome read = RegularFile::Read(FilePath(), kMaxFileBytes, &text, &why);
    // An empty folder gives an empty path, which lstat reports as ENOENT, so that store also
    // starts empty here.
    if (read == RegularFile::Outcome::Missing) return;
    if (read == RegularFile::Outcome::Unusable) return SetAsideCorrupt(why);
    // With exceptions turned off, broken text comes back as a discarded value, tested on the next
    // line.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return SetAsideCorrupt("it is not a JSON object");
    for (const auto& [key, value] : root.items()) {
        // An entry of another type costs only itself. It is absent from values_, so the next write
        // leaves it out of the file too.
        if (value.is_string())
            values_[key] = value.get<std::string>();
        else if (IsInt(value))
            values_[key] = value.get<int>();
        else
            Debug::Log("Preference store: ignored the value of \"" + key + "\", neither text nor integer");
    }
}

// A store that fails to parse is kept for inspection rather than overwritten by the next flush.
void PreferenceStore::SetAsideCorrupt(const std::string& reason) {
    std::string error;
    const std::filesystem::path aside = RegularFile::SetAside(FilePath(), ".corrupt-", &error);
    if (aside.empty())
        Debug::Log("Preference store " + FilePath().string() + " is unusable (" + reason +
                   ") and could not be moved aside: " + error);
    else
        Debug::Log("Preference store " + FilePath().string() + " is unusable (" + reason + "); kept as " +
                   aside.string() + ", starting empty");
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    // The type test also keeps std::get from throwing when the key holds an integer.
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

void PreferenceStore::SetString(const std::string& key, std::string value) { values_[key] = std::move(value); }
void PreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }
bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }
// Pins go by name, so a key may be pinned before it has a value. DeleteKey ignores pins.
void PreferenceStore::DeleteAll() {
    std::erase_if(values_, [this](const auto& entry) { return pinned_.count(entry.first) == 0; });
}
void PreferenceStore::Pin(const std::string& key) { pinned_.insert(key); }

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

// The reason doubles as the switch: Write tests it for emptiness, so an empty reason leaves saving
// on.
void PreferenceStore::StopSaving(const std::string& reason) { stopped_ = reason; }

bool PreferenceStore::NotSaved(const std::string& why) {
    // A full or read-only disk fails every save the same way; one line says so.
    if (why != lastFailure_) Debug::Log("Preference store not saved: " + why);
    // A successful write clears this, so the same failure is logged again if it returns after a
    // good save.
    lastFailure_ = why;
    return false;
}

// True can mean that the write was only noted. The outcome of that later write does not come back
// to this caller, only to the log.
bool PreferenceStore::Flush() {
    if (openBatches_ > 0 || (frameHeld_ && this == SharedSlot().get())) {
        flushHeld_ = true;
        return true;
    }
    return Write();
}

bool PreferenceStore::Write() {
    if (folder_.empty()) return NotSaved("it has no data folder");
    if (!stopped_.empty()) return NotSaved(stopped_);
    nlohmann::json root = nlohmann::json::object();
    // The visit stores whichever type the variant holds, so integers stay JSON numbers and
    // ReadFile gets the same type back.
    for (const auto& entry : values_)
        std::visit([&root, &entry](const auto& v) { root[entry.first] = v; }, entry.second);
    // Text that is not valid UTF-8 is written with replacement characters rather than failing the save.
    const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (AtomicFile::Write(FilePath(), text, &error)) {
        lastFailure_.clear();
        if (afterWrite) afterWrite(FilePath());
        return true;
    }
    return NotSaved(error);
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) { ++store_.openBatches_; }

PreferenceStore::Batch::~Batch() {
    // With two nested batches and a flush inside, the inner close takes the count from 2 to 1 and
    // returns; the outer one reaches 0 and flushes.
    if (--store_.openBatches_ > 0 || !store_.flushHeld_) return;
    // Cleared before Flush, not after, because Flush sets it again if the frame is still held; the
    // write then waits for ReleaseFrameWrites.
    store_.flushHeld_ = false;
    store_.Flush();
}

void PreferenceStore::OpenShared(const std::filesystem::path& folder) {
    // A write the frame still holds belongs to the store being replaced.
    if (PreferenceStore* old = SharedSlot().get(); old && old->flushHeld_ && old->openBatches_ == 0 && !old->folder_.empty()) {
        // The old store writes before the new one is built, since building reads the file:
        // reopening the same folder then sees the held values.
        old->flushHeld_ = false;
        old->Write();
    }
    // This destroys the old store, so references taken from Shared() earlier must not be used
    // afterwards.
    SharedSlot() = std::make_unique<PreferenceStore>(folder);
}

void PreferenceStore::HoldFrameWrites() { frameHeld_ = true; }

void PreferenceStore::ReleaseFrameWrites() {
    frameHeld_ = false;
    PreferenceStore& store = Shared();
    // With a batch still open the flag stays set, and the batch's destructor does the write.
    if (!store.flushHeld_ || store.openBatches_ > 0) return;
    store.flushHeld_ = false;
    store.Write();
}

PreferenceStore& PreferenceStore::Shared() { return *SharedSlot(); }

}  // namespace kv
