/*
 * Checks how saved values are protected against edits. SaveData writes the plain value and a twin
 * scrambled with the static key khoaBiMat; LoadData with the check on gives the value only if the
 * two agree, and an empty text otherwise. The tests cover the alphabet, the stretching of the key
 * and the scrambling, then saving, tampering and deleting on a store, and the making of a key from
 * a device id. The key is shared state, so SetUp gives it a known value before each test.
 */
#include "state/SaveLoadData.h"

#include <random>
#include <set>

#include "SavedStateFixture.h"

namespace kv {
namespace {

using Store = PreferenceStore;

class SaveLoadDataTest : public test::SavedStateFixture {
protected:
    void SetUp() override {
        SavedStateFixture::SetUp();
        SaveLoadData::khoaBiMat = "abcde";
    }
};

TEST_F(SaveLoadDataTest, AlphabetHoldsEverySavedCharacterOnce) {
    std::set<std::string> distinct(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end());
    // A set drops repeats, so a character listed twice in place of another would bring the count
    // below 67.
    EXPECT_EQ(distinct.size(), 67u);
    for (const char* c : {"a", "z", "A", "Z", "0", "9", ";", "-", ","}) EXPECT_TRUE(distinct.count(c)) << c;
    EXPECT_FALSE(distinct.count(" "));
}

// Stored twins depend on the alphabet order and the shift direction; this pins both.
TEST_F(SaveLoadDataTest, ScramblingIsStableAcrossBuilds) {
    // Eleven characters under a key of five, so the key is used twice and begun a third time. A
    // new result here means that values already saved would no longer match their twins and would
    // read as empty.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("001;004;007", "mqz4t"), "N0cJZN4a8ZH");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("1;1;2000", "abcde"), "NTbSAEJS");
}

TEST_F(SaveLoadDataTest, KeyIsStretchedToTheTextLength) {
    auto idx = [](char c) {
        for (int i = 0; i < 67; ++i)
            if (SaveLoadData::banKyTu[i][0] == c) return i;
        return -1;
    };
    struct Case {
        std::string text, key, stretched;
    };
    // Twelve characters take the key twice and then its first two characters again. A text shorter
    // than the key uses only the key's start, and an empty text gives no positions.
    for (const Case& c : {Case{"abcdefghijkl", "vwxyz", "vwxyzvwxyzvw"}, Case{"ab", "vwxyz", "vw"},
                          Case{"abcde", "vwxyz", "vwxyz"}, Case{"", "vwxyz", ""}}) {
        std::vector<int> expected;
        for (char k : c.stretched) expected.push_back(idx(k));
        EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), expected) << c.text;
    }
}

TEST_F(SaveLoadDataTest, KeyCharacterOutsideTheAlphabetMovesLaterSlotsForward) {
    const std::vector<int> p = SaveLoadData::ViTriPhanTuKhoa("abc", "a b");
    const std::vector<int> ab = SaveLoadData::ViTriPhanTuKhoa("ab", "ab");
    // The space has no place in the alphabet, so b moves up from the third slot to the second, and
    // the last slot is left at 0.
    EXPECT_EQ(p, (std::vector<int>{ab[0], ab[1], 0}));
    // An empty key still gives one position for each character of the text, all 0.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abc", ""), (std::vector<int>{0, 0, 0}));
}

TEST_F(SaveLoadDataTest, RoundTripOverRandomAlphabetStrings) {
    // The seed is fixed, so a failure comes back with the same texts on each run.
    std::mt19937 rng(12345);
    auto randomText = [&](size_t length) {
        std::string s;
        for (size_t i = 0; i < length; ++i) s += SaveLoadData::banKyTu[rng() % 67];
        return s;
    };
    for (int i = 0; i < 500; ++i) {
        // Texts have 0 to 39 characters and keys 1 to 8, so keys shorter and longer than the text
        // both occur.
        const std::string text = randomText(rng() % 40), key = randomText(1 + rng() % 8);
        const std::string twin = SaveLoadData::MaHoaVigenere(text, key);
        ASSERT_EQ(twin.size(), text.size());
        ASSERT_EQ(SaveLoadData::GiaiMaVigenere(twin, key), text) << text << " / " << key;
    }
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("", "abcde"), "");
}

TEST_F(SaveLoadDataTest, SavedValueReadsBackAndWritesBothEntries) {
    SaveLoadData::SaveData("SaveCoin", "123", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "123");
    const Store reopened(folder.path());
    EXPECT_EQ(reopened.GetString("SaveCoin"), "123");
    EXPECT_EQ(reopened.GetString("SaveCoinmh"), SaveLoadData::MaHoaVigenere("123", "abcde"));
}

TEST_F(SaveLoadDataTest, TamperedValuesReadAsEmpty) {
    struct Case {
        const char* name;
        void (*tamper)(Store&);
    };
    const Case cases[] = {
        {"plain edited", [](Store& s) { s.SetString("SaveCoin", "999"); }},
        {"twin deleted", [](Store& s) { s.DeleteKey("SaveCoinmh"); }},
        {"plain deleted", [](Store& s) { s.DeleteKey("SaveCoin"); }},
        {"twin edited", [](Store& s) { s.SetString("SaveCoinmh", "abc"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved again for each case, so the damage done by one does not reach the next.
        SaveLoadData::SaveData("SaveCoin", "123", true);
        c.tamper(Store::Shared());
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    }
}

TEST_F(SaveLoadDataTest, ValueOutsideTheAlphabetNeverPasses) {
    SaveLoadData::SaveData("NetworkNamePlay", "Big Bob", true);
    EXPECT_EQ(Store::Shared().GetString("NetworkNamePlay"), "Big Bob");
    // "Big Bob" has seven characters, but the space can't be scrambled and is left out. The twin
    // of six then stands for "BigBob", which differs from the plain value, so the checked read
    // gives nothing while the unchecked one still works.
    EXPECT_EQ(Store::Shared().GetString("NetworkNamePlaymh").size(), 6u);
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", false), "Big Bob");
}

TEST_F(SaveLoadDataTest, EmptyValueReadsAsNeverSaved) {
    SaveLoadData::SaveData("SaveDataMissions", "", true);
    // The entry exists, but its checked read gives the same empty text as a missing one, so a
    // caller can't tell the two apart.
    EXPECT_TRUE(Store::Shared().HasKey("SaveDataMissions"));
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions", true), "");
}

TEST_F(SaveLoadDataTest, ValueWithCommasPasses) {
    SaveLoadData::SaveData("SaveDataChallenge", "1,2,CAT;0,5", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveDataChallenge", true), "1,2,CAT;0,5");
}

TEST_F(SaveLoadDataTest, TwinsFromAnotherDeviceFail) {
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice("AAAAA-first-device");
    // A text of two characters uses only the first two of the key, so the other device's id has to
    // differ there, as it does in its first letter.
    SaveLoadData::SaveData("SaveKey", "42", true);
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice("BAAAA-other-device");
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "");
    // Only the first five characters bind the twins.
    SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice("AAAAA-same-prefix");
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "42");
}

TEST_F(SaveLoadDataTest, DeviceKeyIsAlwaysFiveAlphabetCharacters) {
    struct Case {
        std::string id, key;
    };
    // A long id is cut to five characters. A short one is filled from "mqz4t" at the same places,
    // so "ab" takes the last three and becomes "abz4t".
    for (const Case& c : {Case{"Xy9;-Zq", "Xy9;-"}, Case{"ab", "abz4t"}, Case{"", "mqz4t"}}) {
        EXPECT_EQ(SaveLoadData::KeyForDevice(c.id), c.key) << c.id;
    }
    for (const std::string id : {"a b!c", "\xc3\xa9t\xc3\xa9", "  ", "{}[]()"}) {
        const std::string key = SaveLoadData::KeyForDevice(id);
        ASSERT_EQ(key.size(), 5u) << id;
        EXPECT_EQ(SaveLoadData::KeyForDevice(id), key);
        // Scrambling leaves out characters it does not know, so a length of 1 proves that this one
        // is in the alphabet.
        for (char k : key) EXPECT_EQ(SaveLoadData::MaHoaVigenere(std::string(1, k), "a").size(), 1u) << id;
    }
    // Unknown characters are replaced according to what they are, not just dropped, so ids that
    // differ only in them still get different keys.
    EXPECT_NE(SaveLoadData::KeyForDevice("a b"), SaveLoadData::KeyForDevice("a!b"));
}

TEST_F(SaveLoadDataTest, DeleteVarRemovesValueAndTwinOnDisk) {
    SaveLoadData::SaveData("SaveSkis", "7", true);
    SaveLoadData::SaveData("SaveKey", "3", true);
    SaveLoadData::DeleteVar("SaveSkis");
    Store reopened(folder.path());
    EXPECT_FALSE(reopened.HasKey("SaveSkis"));
    EXPECT_FALSE(reopened.HasKey("SaveSkismh"));
    // Only the named entry and its twin may go; the other value stays.
    EXPECT_TRUE(reopened.HasKey("SaveKeymh"));
    SaveLoadData::DeleteAllVar();
    // Opened anew, since the store above was read before everything was deleted.
    EXPECT_FALSE(Store(folder.path()).HasKey("SaveKey"));
}

}  // namespace
}  // namespace kv
