#include "platform/store/DeviceIdentifier.h"

#include <fstream>
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "TempFolder.h"

namespace kv {
namespace {

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

TEST(DeviceIdentifierTest, FirstStartMakesAndKeepsAnIdentifier) {
    test::TempFolder folder;
    std::string error;
    const std::string id = DeviceIdentifier::LoadOrCreate(folder.path(), &error);
    ASSERT_EQ(id.size(), static_cast<size_t>(DeviceIdentifier::kLength)) << error;
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), IsLetterOrDigit)) << id;
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.path(), &error), id);
}

TEST(DeviceIdentifierTest, IdentifiersDiffer) {
    EXPECT_NE(DeviceIdentifier::Generate(), DeviceIdentifier::Generate());
}

TEST(DeviceIdentifierTest, KeptFileIsReadWithoutItsLineEnd) {
    test::TempFolder folder;
    std::ofstream(folder.path() / DeviceIdentifier::kFileName) << "abc-12\r\n";
    std::string error;
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.path(), &error), "abc-12");
}

TEST(DeviceIdentifierTest, EmptyFileGetsANewIdentifier) {
    Debug::SetEcho(false);
    test::TempFolder folder;
    std::ofstream(folder.path() / DeviceIdentifier::kFileName) << "\n";
    std::string error;
    const std::string id = DeviceIdentifier::LoadOrCreate(folder.path(), &error);
    EXPECT_EQ(id.size(), static_cast<size_t>(DeviceIdentifier::kLength));
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.path(), &error), id);
}

TEST(DeviceIdentifierTest, UnwritableFolderIsAnError) {
    test::TempFolder folder;
    std::string error;
    EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder.path() / "missing", &error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kv
