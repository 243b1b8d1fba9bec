/*
 * Keeps a random identifier in a small file in the data folder. LoadOrCreate returns the stored
 * one if Read finds it well formed; otherwise it moves a damaged file aside, generates a new
 * identifier and returns it only once it is saved.
 */
#include "platform/store/DeviceIdentifier.h"

#include <sodium.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/RegularFile.h"

namespace kv {
namespace {

constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool IsLetterOrDigit(char c) { return kCharacters.find(c) != std::string_view::npos; }

std::string WithoutLineEnd(std::string text) {
    // For "abc\r\n" the last kept character is at 2, so the text shrinks to 3. Text of nothing but
    // blanks finds npos and becomes empty.
    const size_t end = text.find_last_not_of(" \t\r\n");
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

// randombytes_uniform picks each of the 62 characters with equal chance, which a plain remainder
// would not, as 62 does not divide 2^32.
std::string DeviceIdentifier::Generate() {
    if (sodium_init() < 0) Debug::Log("libsodium failed to start; the device identifier uses its fallback source");
    std::string id;
    for (int i = 0; i < kLength; ++i)
        id += kCharacters[randombytes_uniform(static_cast<uint32_t>(kCharacters.size()))];
    return id;
}

bool DeviceIdentifier::IsWellFormed(std::string_view id) {
    return id.size() == static_cast<size_t>(kLength) && std::all_of(id.begin(), id.end(), IsLetterOrDigit);
}

DeviceIdentifier::Kept DeviceIdentifier::Read(const std::filesystem::path& folder) {
    Kept kept;
    std::string text, why;
    switch (RegularFile::Read(folder / kFileName, kMaxFileBytes, &text, &why)) {
        case RegularFile::Outcome::Missing:
            // A missing file is no damage: the default Kept goes back, and LoadOrCreate creates an
            // identifier without moving anything aside.
            return kept;
        case RegularFile::Outcome::Unusable:
            kept.state = Kept::State::Damaged;
            kept.why = why;
            return kept;
        case RegularFile::Outcome::Read:
            break;
    }
    // Keep ends the file with a newline, so the text must be trimmed before its length is checked.
    text = WithoutLineEnd(std::move(text));
    if (IsWellFormed(text)) {
        kept.state = Kept::State::Valid;
        kept.id = std::move(text);
    } else {
        kept.state = Kept::State::Damaged;
        // The reason gives only the length, so the file's content stays out of the log.
        kept.why = text.empty() ? "it is empty"
                                : "it holds " + std::to_string(text.size()) + " bytes, not " + std::to_string(kLength) +
                                      " letters and digits";
    }
    return kept;
}

bool DeviceIdentifier::Keep(const std::filesystem::path& folder, const std::string& id, std::string* error) {
    return AtomicFile::Write(folder / kFileName, id + "\n", error);
}

void DeviceIdentifier::SetAsideDamaged(const std::filesystem::path& folder, const std::string& why) {
    const std::filesystem::path file = folder / kFileName;
    std::string error;
    const std::filesystem::path aside = RegularFile::SetAside(file, ".damaged-", &error);
    if (aside.empty())
        Debug::Log("Device identifier file " + file.string() + " is damaged (" + why +
                   ") and could not be moved aside: " + error);
    else
        Debug::Log("Device identifier file " + file.string() + " is damaged (" + why + "); kept as " + aside.string());
}

std::string DeviceIdentifier::LoadOrCreate(const std::filesystem::path& folder, std::string* error) {
    const Kept kept = Read(folder);
    if (kept.state == Kept::State::Valid) return kept.id;
    // Moved before Keep runs, whose rename would otherwise replace the damaged file.
    if (kept.state == Kept::State::Damaged) SetAsideDamaged(folder, kept.why);
    std::string id = Generate();
    // An identifier that could not be saved is not handed out, since the next start would generate
    // a different one.
    if (!Keep(folder, id, error)) return "";
    return id;
}

}  // namespace kv
