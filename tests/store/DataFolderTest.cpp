/*
 * Checks how a data folder path becomes an existing directory, whether it is given, blocked by a
 * file or left empty for the default, with each test inside its own temporary folder.
 */
#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "TempFolder.h"

namespace kv {
namespace {

TEST(DataFolderTest, GivenFolderIsCreatedWithItsParents) {
    test::TempFolder root;
    const auto wanted = root.path() / "a" / "b";
    std::string error;
    EXPECT_EQ(DataFolder::Resolve(wanted.string(), &error), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    // The second call meets a folder that already exists and must return the same path.
    EXPECT_EQ(DataFolder::Resolve(wanted.string(), &error), wanted);
}

TEST(DataFolderTest, FileInTheWayIsAClearError) {
    test::TempFolder root;
    const auto file = root.path() / "file";
    std::ofstream(file) << "x";
    std::string error;
    EXPECT_TRUE(DataFolder::Resolve(file.string(), &error).empty());
    EXPECT_NE(error.find(file.string()), std::string::npos);
}

TEST(DataFolderTest, DefaultIsTheUsersDataHome) {
    test::TempFolder root;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the setenv below, which may invalidate the text getenv points to.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", root.path().c_str(), 1);
    std::string error;
    const auto folder = DataFolder::Resolve("", &error);
    // Restored before the checks. A variable that was unset is unset again, not left empty.
    old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(std::filesystem::weakly_canonical(folder), std::filesystem::weakly_canonical(root.path() / "karvolin"));
    EXPECT_TRUE(std::filesystem::is_directory(root.path() / "karvolin"));
}

}  // namespace
}  // namespace kv
