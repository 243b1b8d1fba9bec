/*
 * Exercises the identifier kept in a file of the data folder: making it, reading it back, and
 * recovering when the file is damaged. LoadOrCreate does the whole job, while Read only reports
 * what the file holds and in which state it is. The tests therefore call Read first where the
 * original state matters, since LoadOrCreate replaces a damaged file.
 */
#include "platform/store/DeviceIdentifier.h"

#include <fstream>
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "TempFolder.h"

namespace kv {
namespace {

// Plain ASCII ranges, so the answer does not depend on the locale as std::isalnum would.
bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

TEST(DeviceIdentifierTest, FirstStartMakesAndKeepsAnIdentifier) {
    test::TempFolder folder;
    std::string error;
    const std::string id = DeviceIdentifier::LoadOrCreate(folder.path(), &error);
    ASSERT_EQ(id.size(), static_cast<size_t>(DeviceIdentifier::kLength)) << error;
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), IsLetterOrDigit)) << id;
    // Generated identifiers differ, so an equal result means the second call read the kept file.
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.path(), &error), id);
}

TEST(DeviceIdentifierTest, IdentifiersDiffer) {
    EXPECT_NE(DeviceIdentifier::Generate(), DeviceIdentifier::Generate());
}

TEST(DeviceIdentifierTest, KeptFileIsReadWithoutItsLineEnd) {
    test::TempFolder folder;
    std::ofstream(folder.path() / DeviceIdentifier::kFileName) << "abcdefghijklmnopqrstuvwxyzABCD12\r\n";
    std::string error;
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.path(), &error), "abcdefghijklmnopqrstuvwxyzABCD12");
}

// Every way the file gets lost or mangled reads as damaged, never as an identifier to play under,
// and LoadOrCreate keeps the damaged file aside before making a new one.
TEST(DeviceIdentifierTest, DamagedFilesAreToldApartAndKeptAside) {
    Debug::SetEcho(false);
    const std::string valid = "abcdefghijklmnopqrstuvwxyzABCD12";
    // The valid text has 32 characters, so the cases around it have 31 and 33. The one with a
    // hyphen has 32 again and fails by its character alone.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"line end only", "\n"},
        {"zero-filled", std::string(33, '\0')},
        {"cut to two characters", "ab"},
        {"one character short", valid.substr(1)},
        {"one too many", valid + "x"},
        {"a character outside letters and digits", "abcdefghijklmnopqrstuvwxyzABCD-2"},
        {"huge", std::string(100000, 'a')},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        test::TempFolder folder;
        const auto file = folder.path() / DeviceIdentifier::kFileName;
        { std::ofstream(file, std::ios::binary) << content; }
        EXPECT_EQ(DeviceIdentifier::Read(folder.path()).state, DeviceIdentifier::Kept::State::Damaged);
        std::string error;
        const std::string id = DeviceIdentifier::LoadOrCreate(folder.path(), &error);
        EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id)) << id;
        EXPECT_EQ(DeviceIdentifier::Read(folder.path()).id, id);
        // Each case has a fresh folder, so its copy is number 1. Binary mode compares the bytes as
        // they were written, zeros included.
        std::ifstream aside(folder.path() / "device-id.damaged-1", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), content);
    }
    // A file that is absent is told apart from a damaged one.
    test::TempFolder none;
    EXPECT_EQ(DeviceIdentifier::Read(none.path()).state, DeviceIdentifier::Kept::State::Missing);
}

TEST(DeviceIdentifierTest, UnwritableFolderIsAnError) {
    test::TempFolder folder;
    std::string error;
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.path() / "missing", &error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kv
