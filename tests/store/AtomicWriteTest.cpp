#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/PreferenceStore.h"
#include "TempFolder.h"

namespace kv {
namespace {

// Large enough that a write takes a while, so kills land in the middle of one.
std::string BlobFor(int n) { return std::string(48 * 1024 + n % 997, static_cast<char>('a' + n % 26)); }

[[noreturn]] void WriteForever(const std::filesystem::path& folder, int start, int notify) {
    PreferenceStore store(folder);
    for (int n = start; n < start + 100000; ++n) {
        store.SetInt("n", n);
        store.SetString("blob", BlobFor(n));
        store.Flush();
        const char done = 1;
        if (::write(notify, &done, 1) != 1) break;
    }
    ::_exit(0);
}

// Lets the child finish `flushes` writes, then kills it `delayMicros` into the next one. The result
// must hold wherever the kill lands; the delay only spreads the kills over the phases of a write.
// Returns how many writes the child reported complete.
int KillDuringWrite(const std::filesystem::path& folder, int start, int flushes, int delayMicros) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(fds[0]);
        WriteForever(folder, start, fds[1]);
    }
    ::close(fds[1]);
    char byte;
    int completed = 0;
    while (completed < flushes && ::read(fds[0], &byte, 1) == 1) ++completed;
    ::usleep(static_cast<useconds_t>(delayMicros));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    // The pipe's write end died with the child, so this drains what it reported during the delay.
    while (::read(fds[0], &byte, 1) == 1) ++completed;
    ::close(fds[0]);
    return completed;
}

TEST(AtomicWriteTest, KilledWriterNeverLeavesAHalfWrittenStore) {
    Debug::SetEcho(false);
    test::TempFolder folder;
    {
        PreferenceStore first(folder.path());
        first.SetInt("n", 0);
        first.SetString("blob", BlobFor(0));
        ASSERT_TRUE(first.Flush());
    }
    int lastSeen = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        const int completed = KillDuringWrite(folder.path(), lastSeen + 1, round % 4, round * 331 % 2000);
        ASSERT_GE(completed, 0);
        Debug::ClearLines();
        PreferenceStore reread(folder.path());
        EXPECT_TRUE(Debug::Lines().empty()) << Debug::Lines().front();
        const int n = reread.GetInt("n", -1);
        // The last reported store, or the one after it when the kill fell between rename and report.
        EXPECT_GE(n, lastSeen + completed);
        EXPECT_LE(n, lastSeen + completed + 1);
        EXPECT_EQ(reread.GetString("blob"), BlobFor(n));
        lastSeen = n;
    }
}

TEST(AtomicWriteTest, WriteReplacesTheWholeFile) {
    test::TempFolder folder;
    const auto file = folder.path() / "f.txt";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, "a much longer first content", &error)) << error;
    ASSERT_TRUE(AtomicFile::Write(file, "short", &error)) << error;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "short");
    auto temporary = file;
    temporary += ".tmp";
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(AtomicWriteTest, FailureLeavesTheTargetAndNoTemporary) {
    test::TempFolder folder;
    const auto target = folder.path() / "dir-in-the-way";
    std::filesystem::create_directories(target / "child");
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(target, "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(target / "child"));
    auto temporary = target;
    temporary += ".tmp";
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

}  // namespace
}  // namespace kv
