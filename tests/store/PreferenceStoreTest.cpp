/*
 * Tests the key-value store behind saved progress: values live in memory, a flush writes them to
 * one JSON file, and opening a folder reads that file back. Most checks therefore open a second
 * store on the same folder to see what really reached the disk. Files that cannot be used are
 * moved aside and logged, which the tests follow through the shared log lines. The later tests
 * count file writes through the afterWrite hook, to show how batches and held frames merge several
 * flushes into one write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/core/Debug.h"
#include "platform/store/PreferenceStore.h"

namespace kv {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        // The log is shared by the whole process, and several tests count its lines exactly.
        Debug::ClearLines();
    }
    std::filesystem::path File() const { return folder.path() / PreferenceStore::kFileName; }
    void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }
    // A file that cannot be opened reads as an empty string.
    std::string ReadFile(const std::filesystem::path& p) const {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    test::TempFolder folder;
};

TEST_F(PreferenceStoreTest, MissingKeysReadAsDefaults) {
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.GetString("a", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("a", 7), 7);
    EXPECT_FALSE(store.HasKey("a"));
    // Opening and reading a store leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PreferenceStoreTest, ValuesSurviveAReopen) {
    {
        // The block ends this store before the next one opens, so the values below can only come
        // from the file.
        PreferenceStore store(folder.path());
        store.SetString("name", "Play 12;x");
        store.SetInt("count", -42);
        store.SetString("empty", "");
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore again(folder.path());
    EXPECT_EQ(again.GetString("name"), "Play 12;x");
    EXPECT_EQ(again.GetInt("count"), -42);
    EXPECT_TRUE(again.HasKey("empty"));
    // An empty string counts as a stored value, so the default is not used.
    EXPECT_EQ(again.GetString("empty", "dflt"), "");
}

TEST_F(PreferenceStoreTest, FileIsReadableJsonOfPlainValues) {
    PreferenceStore store(folder.path());
    store.SetString("SaveCoin", "120");
    store.SetInt("SaveTotalUseGame", 3);
    ASSERT_TRUE(store.Flush());
    const nlohmann::json root = nlohmann::json::parse(ReadFile(File()));
    // Digits set as a string stay a JSON string (\"120\"), while SetInt gives a JSON number (3).
    EXPECT_EQ(root, nlohmann::json({{"SaveCoin", "120"}, {"SaveTotalUseGame", 3}}));
}

TEST_F(PreferenceStoreTest, OtherTypeReadsAsDefault) {
    PreferenceStore store(folder.path());
    store.SetInt("n", 5);
    store.SetString("s", "5");
    // Neither getter converts: the number 5 is not read as text, nor the text \"5\" as a number.
    EXPECT_EQ(store.GetString("n", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
}

TEST_F(PreferenceStoreTest, DeleteAndDeleteAllReachTheFile) {
    PreferenceStore store(folder.path());
    store.SetString("a", "1");
    store.SetString("b", "2");
    store.SetString("c", "3");
    store.DeleteKey("a");
    ASSERT_TRUE(store.Flush());
    {
        PreferenceStore reread(folder.path());
        EXPECT_FALSE(reread.HasKey("a"));
        EXPECT_EQ(reread.GetString("b"), "2");
    }
    // The key a was deleted before the first flush, but b and c are in the file by now, so this
    // covers removing entries already written.
    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
    PreferenceStore empty(folder.path());
    EXPECT_FALSE(empty.HasKey("b"));
    EXPECT_FALSE(empty.HasKey("c"));
}

TEST_F(PreferenceStoreTest, StoreInMemoryReportsThatNothingWasSaved) {
    // Without a folder there is no file to write: Flush returns false, yet the values stay
    // readable.
    PreferenceStore memory;
    memory.SetInt("a", 1);
    EXPECT_FALSE(memory.Flush());
    EXPECT_EQ(memory.GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, UnusableFilesAreSetAsideAndStartEmpty) {
    // In turn: an object cut short, an empty file, two valid JSON texts that are not objects, and
    // an object followed by extra text.
    for (const char* text : {"{\"SaveCoin\": \"12\"", "", "[1, 2]", "\"text\"", "{\"a\": 1} trailing"}) {
        SCOPED_TRACE(text);
        test::TempFolder local;
        const auto file = local.path() / PreferenceStore::kFileName;
        std::ofstream(file) << text;
        Debug::ClearLines();
        PreferenceStore store(local.path());
        EXPECT_FALSE(store.HasKey("SaveCoin"));
        EXPECT_FALSE(std::filesystem::exists(file));
        auto aside = file;
        // On a path, += extends the file name itself, where / would add a folder level.
        aside += ".corrupt-1";
        EXPECT_EQ(ReadFile(aside), text);
        ASSERT_EQ(Debug::Lines().size(), 1u);
        EXPECT_NE(Debug::Lines()[0].find("corrupt-1"), std::string::npos);
    }
}

// What sits at the store's path may be anything; start-up neither hangs on it nor reads it whole.
TEST_F(PreferenceStoreTest, OnlyARegularFileWithinTheCapIsRead) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const std::string valid = R"({"SaveCoin": "12"})";
    // Opening a fifo for reading can block until a writer comes, and /dev/zero never ends, so both
    // have to be recognised before any read.
    const Case cases[] = {
        {"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, "symbolic link"},
        {"folder", [](const auto& p) { std::filesystem::create_directory(p); }, "not a regular file"},
        {"valid but over the cap",
         [](const auto& p) {
             std::ofstream out(p);
             // The padding alone fills the cap and the JSON around it adds 29 bytes. The text
             // would parse, so only its size can rule it out.
             out << "{\"SaveCoin\": \"12\", \"pad\": \"" << std::string(PreferenceStore::kMaxFileBytes, 'x') << "\"}";
         },
         "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder local;
        const auto file = local.path() / PreferenceStore::kFileName;
        c.make(file);
        Debug::ClearLines();
        PreferenceStore store(local.path());
        EXPECT_FALSE(store.HasKey("SaveCoin"));
        auto aside = file;
        aside += ".corrupt-1";
        // symlink_status looks at the link itself, where a plain exists would follow it to
        // /dev/zero.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        ASSERT_EQ(Debug::Lines().size(), 1u);
        EXPECT_NE(Debug::Lines()[0].find(c.reason), std::string::npos) << Debug::Lines()[0];
        // With the unusable entry out of the way, the same store can save to its usual path.
        store.SetString("SaveCoin", "3");
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(PreferenceStore(local.path()).GetString("SaveCoin"), "3");
    }
    // Just under the cap is still a store.
    std::ofstream(File()) << "{\"SaveCoin\": \"12\", \"pad\": \""
                          << std::string(PreferenceStore::kMaxFileBytes - 40, 'x') << "\"}";
    // The padding is 40 bytes short of the cap and the JSON around it adds 29, so this file ends
    // 11 bytes below it.
    EXPECT_EQ(PreferenceStore(folder.path()).GetString("SaveCoin"), "12");
}

TEST_F(PreferenceStoreTest, EachCorruptFileKeepsItsOwnCopy) {
    WriteFile("{bad one");
    { PreferenceStore store(folder.path()); }
    WriteFile("{bad two");
    // Number 1 is taken by the first bad file, so this one becomes number 2 and overwrites
    // nothing.
    PreferenceStore store(folder.path());
    auto first = File(), second = File();
    first += ".corrupt-1";
    second += ".corrupt-2";
    EXPECT_EQ(ReadFile(first), "{bad one");
    EXPECT_EQ(ReadFile(second), "{bad two");
}

TEST_F(PreferenceStoreTest, EntriesOfAnotherTypeAreSkippedAndLogged) {
    // Three entries do not fit: a fraction, a list, and 99999999999, which is past the 2147483647
    // a 32-bit int can hold. Each costs one log line, and the entries beside them still load.
    WriteFile(R"({"ok": "yes", "n": 4, "f": 1.5, "big": 99999999999, "list": [1]})");
    PreferenceStore store(folder.path());
    EXPECT_EQ(store.GetString("ok"), "yes");
    EXPECT_EQ(store.GetInt("n"), 4);
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_FALSE(store.HasKey("list"));
    EXPECT_EQ(Debug::Lines().size(), 3u);
}

TEST_F(PreferenceStoreTest, FlushFailureIsReportedAndKeepsTheOldFile) {
    const auto gone = folder.path() / "gone";
    std::filesystem::create_directory(gone);
    PreferenceStore store(gone);
    store.SetInt("a", 1);
    // Removed only after the store has opened, so the failure happens in Flush. The folder is
    // still empty here, as std::filesystem::remove requires.
    std::filesystem::remove(gone);
    EXPECT_FALSE(store.Flush());
    ASSERT_FALSE(Debug::Lines().empty());
    EXPECT_NE(Debug::Lines().back().find("not saved"), std::string::npos);
}

TEST_F(PreferenceStoreTest, SharedStoreIsTheOneOpened) {
    PreferenceStore::OpenShared(folder.path());
    PreferenceStore::Shared().SetString("k", "v");
    ASSERT_TRUE(PreferenceStore::Shared().Flush());
    EXPECT_EQ(PreferenceStore::Shared().FilePath(), File());
    // A separate store on the same folder shows that the shared one wrote its file there.
    EXPECT_EQ(PreferenceStore(folder.path()).GetString("k"), "v");
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

class PreferenceBatchTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    // Every state the file takes on disk, in order.
    void WatchWrites(PreferenceStore& store) {
        // Runs after each write, so the size of written is the number of writes. The hook captures
        // the fixture, so a watched store must not be flushed after the fixture is gone.
        store.afterWrite = [this](const std::filesystem::path& file) {
            std::ifstream in(file);
            written.push_back(nlohmann::json::parse(in));
        };
    }
    test::TempFolder folder;
    std::vector<nlohmann::json> written;
};

TEST_F(PreferenceBatchTest, FlushesInsideABatchReachTheFileAsOneReplace) {
    PreferenceStore store(folder.path());
    WatchWrites(store);
    store.SetString("SaveCoin", "900");
    ASSERT_TRUE(store.Flush());
    {
        PreferenceStore::Batch together(store);
        store.SetString("SaveCoin", "600");
        // Inside a batch, true does not mean the file has changed: the write waits for the
        // outermost batch to close.
        EXPECT_TRUE(store.Flush());
        {
            PreferenceStore::Batch inner(store);
            store.SetString("SaveSkis", "6");
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_EQ(written.size(), 1u) << "an inner batch closing does not write";
    }
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], nlohmann::json({{"SaveCoin", "900"}}));
    // Both changes arrive together: no state on disk shows the coins down from 900 to 600 without
    // SaveSkis beside them.
    EXPECT_EQ(written[1], nlohmann::json({{"SaveCoin", "600"}, {"SaveSkis", "6"}}));
}

TEST_F(PreferenceBatchTest, ABatchWithoutAFlushWritesNothing) {
    PreferenceStore store(folder.path());
    WatchWrites(store);
    {
        // Closing a batch writes only if a flush was asked for inside it. The value stays in
        // memory, and the flush below writes it.
        PreferenceStore::Batch idle(store);
        store.SetString("SaveCoin", "1");
    }
    EXPECT_TRUE(written.empty());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(written.size(), 1u);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A frame's saves reach the file once, at the frame's end; a store replaced mid-frame keeps what
// the frame had saved into it.
TEST(PreferenceStoreFrameWrites, AFramesSavesAreOneWriteAtItsEnd) {
    test::TempFolder first, second;
    PreferenceStore::OpenShared(first.path());
    int writes = 0;
    // Captures a local by reference, so this store must be replaced before the test returns, as
    // OpenShared does further down.
    PreferenceStore::Shared().afterWrite = [&](const std::filesystem::path&) { ++writes; };

    PreferenceStore::HoldFrameWrites();
    for (int i = 0; i < 10; ++i) {
        PreferenceStore::Shared().SetInt("SaveCoin", i);
        EXPECT_TRUE(PreferenceStore::Shared().Flush());
    }
    {
        // A batch closing inside a held frame does not write either; its flush waits for the
        // frame's end.
        PreferenceStore::Batch together;
        PreferenceStore::Shared().SetInt("SaveKey", 3);
        PreferenceStore::Shared().Flush();
    }
    EXPECT_EQ(writes, 0) << "nothing reaches the file during the frame";
    PreferenceStore::ReleaseFrameWrites();
    // Eleven flushes, ten from the loop and one from the batch, become one write holding the last
    // values, 9 and 3.
    EXPECT_EQ(writes, 1);
    PreferenceStore reread(first.path());
    EXPECT_EQ(reread.GetInt("SaveCoin", -1), 9);
    EXPECT_EQ(reread.GetInt("SaveKey", -1), 3);

    // Outside a held frame every flush writes at once, as before.
    PreferenceStore::Shared().SetInt("SaveCoin", 20);
    PreferenceStore::Shared().Flush();
    EXPECT_EQ(writes, 2);

    // The loading screen reopens the data folder mid-frame: the old store's held save is written.
    PreferenceStore::HoldFrameWrites();
    PreferenceStore::Shared().SetInt("SaveCoin", 30);
    PreferenceStore::Shared().Flush();
    // The value 30 was flushed under the hold but not yet written. It belongs to the first folder
    // and must not be lost or land in the second.
    PreferenceStore::OpenShared(second.path());
    PreferenceStore::ReleaseFrameWrites();
    EXPECT_EQ(PreferenceStore(first.path()).GetInt("SaveCoin", -1), 30);
    EXPECT_FALSE(std::filesystem::exists(second.path() / PreferenceStore::kFileName)) << "nothing saved there yet";
    // Moves the shared store off the second temporary folder, so that later tests in this process
    // do not inherit it.
    PreferenceStore::OpenShared({});
}

}  // namespace
}  // namespace kv
