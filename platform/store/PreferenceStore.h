#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace kv {

// The key/value preference store: string and integer values under string keys, kept in memory and
// written to one human-readable JSON file ("prefs.json" in the data folder) on every Flush.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    // A played-through store is a few KiB; anything near this is not one.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // A store that lives in memory only; Flush reports that nothing was written.
    PreferenceStore() = default;
    // Reads the store of a data folder. A missing file starts empty; one that is not a regular file
    // (a link, a FIFO, a device), is larger than kMaxFileBytes, unreadable or corrupt is moved aside
    // as prefs.json.corrupt-<n> (logged) and the store starts empty.
    explicit PreferenceStore(std::filesystem::path folder);

    // A value of the other type reads as the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Clears every key but the pinned ones.
    void DeleteAll();
    // A pinned key survives DeleteAll: it describes the store (whose device wrote it), not progress.
    void Pin(const std::string& key);
    // Writes the whole store atomically; false (and a log line, once per distinct failure) when it
    // could not be written. Inside a Batch the write waits for the batch to close.
    bool Flush();

    // Values that belong together (a price paid and what it bought) reach the file in one atomic
    // replace: while a batch is open, flushes are held back; closing the outermost one writes the
    // store once if anything asked for a flush.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store = Shared());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferenceStore& store_;
    };

    // Every key, in order.
    std::vector<std::string> Keys() const;
    // From now on Flush writes nothing and reports `reason` (once): the file on disk must stay as it is.
    void StopSaving(const std::string& reason);

    // Empty for a store in memory.
    std::filesystem::path FilePath() const;
    // Called after each replace of the file, with its path: lets a caller see every state the file
    // ever has on disk (what a crash at that moment would leave).
    std::function<void(const std::filesystem::path&)> afterWrite;

    // The one store the game uses; start-up opens it on the data folder. Until then it is a store in memory.
    static void OpenShared(const std::filesystem::path& folder);
    static PreferenceStore& Shared();

    // A frame's writes of the shared store: while held, its flushes only note that a write is
    // wanted, and the release writes once. The game holds them for each whole frame, so the many
    // saves of a game over reach the disk as one replace at the end of that frame.
    static void HoldFrameWrites();
    static void ReleaseFrameWrites();

private:
    using Value = std::variant<int, std::string>;

    void ReadFile();
    void SetAsideCorrupt(const std::string& reason);
    bool NotSaved(const std::string& why);
    bool Write();
    static inline bool frameHeld_ = false;

    std::filesystem::path folder_;
    std::map<std::string, Value> values_;
    int openBatches_ = 0;
    bool flushHeld_ = false;
    std::set<std::string> pinned_;
    std::string lastFailure_;
    std::string stopped_;
};

}  // namespace kv
