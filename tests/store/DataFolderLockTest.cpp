#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "TempFolder.h"

namespace kv {
namespace {

// Whether a fresh open of the lock file could take the lock now, as a second game would try (flock
// locks belong to an open file, so this works within one process too).
bool FreeForAnother(const std::filesystem::path& folder) {
    const int fd = ::open((folder / DataFolderLock::kFileName).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

TEST(DataFolderLockTest, HeldUntilReleasedAndNamesItsProcess) {
    test::TempFolder folder;
    std::string detail;
    ASSERT_EQ(DataFolderLock::Acquire(folder.path(), &detail), DataFolderLock::Outcome::Acquired) << detail;
    EXPECT_FALSE(FreeForAnother(folder.path()));
    std::ifstream in(folder.path() / DataFolderLock::kFileName);
    std::string pid;
    in >> pid;
    EXPECT_EQ(pid, std::to_string(::getpid()));

    DataFolderLock::Release();
    EXPECT_TRUE(FreeForAnother(folder.path()));
}

TEST(DataFolderLockTest, AFolderWithoutALockFileIsUnavailableNotHeld) {
    test::TempFolder folder;
    std::string detail;
    EXPECT_EQ(DataFolderLock::Acquire(folder.path() / "missing", &detail), DataFolderLock::Outcome::Unavailable);
    EXPECT_NE(detail.find("cannot open"), std::string::npos) << detail;
}

}  // namespace
}  // namespace kv
