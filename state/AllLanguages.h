/*
 * Holds the game's texts as static vectors shared by the whole program, so code that includes this
 * class reads one common set of tables without needing an instance. The vectors start out empty,
 * so Load has to succeed before a label indexes one of them. In the flat tables the language is
 * the only index; in the nested ones the item comes first and the language second. TextTables and
 * NestedTables offer the tables again together with their names, so that a tool can walk them
 * without spelling out each member.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
// Declaring the two classes is enough here, because a shared_ptr member accepts an incomplete
// type. Code that creates a Sprite or Font, or reaches into one through these lists, has to
// include its full header.
class Sprite;
class Font;
}

namespace kv {

// Every text the game shows, one list of translations per text in language order; a label reads
// table[Modules::indexLanguage]. The tables come from the data files under lang/ and are read-only
// once loaded; the pictures and fonts are handed over by the resource list when the game starts.
class AllLanguages {
public:
    // Valid language indexes run from 0 to 10. The compiler does not tie this number to the length
    // of any vector below, so raising it adds no translations: the data has to grow with it.
    static constexpr int kLanguageCount = 11;
    // This and the next two are counts of items, not of languages: 7 allows the item indexes 0 to
    // 6, 10 allows 0 to 9 and 5 allows 0 to 4. A full nested table of 7 items in 11 languages
    // holds 77 strings.
    static constexpr int kHeroCount = 7;
    static constexpr int kHoverboardCount = 10;
    static constexpr int kItemBonusCount = 5;

    // A single string, the same in every language and read without an index, unlike menuGameName
    // further down, which is a list.
    static inline std::string gameName;
    // vector<bool> packs its elements into bits, so indexing it yields a proxy object and not a
    // bool&. Copy an element into a plain bool; an auto variable would keep referring to the
    // vector's storage.
    static inline std::vector<bool> listSupport;
    // The lists from here to listFontLangB are separate vectors, and nothing in the class keeps
    // their lengths equal. Code that uses one index across several of them relies on each having
    // been filled in the same language order.
    static inline std::vector<std::string> listLanguage;
    static inline std::vector<std::string> listLangShort;
    // These shared pointers are static, so they keep their pictures alive until the list is
    // changed or the program ends. If the pictures have to go earlier, clear the list explicitly;
    // dropping the other owners is not enough.
    static inline std::vector<std::shared_ptr<Sprite>> listIconLang;
    // The same ownership holds for both font lists. An entry may also be a null pointer, which an
    // index check alone does not reveal.
    static inline std::vector<std::shared_ptr<Font>> listFontLangA;
    static inline std::vector<std::shared_ptr<Font>> listFontLangB;

    // From here to onlineYou each table is flat, with one string per language. operator[] checks
    // no bounds: with 11 entries, index 10 is the last valid one, and reading index 11, or any
    // index while the table is still empty, is undefined behaviour.
    static inline std::vector<std::string> menuWaitMoment;
    static inline std::vector<std::string> menuTapToPlay;
    static inline std::vector<std::string> menuGetFree;
    static inline std::vector<std::string> menuOn;
    static inline std::vector<std::string> menuOff;
    static inline std::vector<std::string> menuLow;
    static inline std::vector<std::string> menuMedium;
    static inline std::vector<std::string> menuHigh;
    static inline std::vector<std::string> menuFriend;
    static inline std::vector<std::string> menuCountry;
    static inline std::vector<std::string> menuApply;
    static inline std::vector<std::string> menuCancel;
    static inline std::vector<std::string> menuUpVideo;
    static inline std::vector<std::string> menuMissions;
    static inline std::vector<std::string> menuChallenge;
    static inline std::vector<std::string> menuTitleMissions;
    static inline std::vector<std::string> menuTitleChallenge;
    static inline std::vector<std::string> menuNoMissions;
    static inline std::vector<std::string> menuNoChallenge;
    static inline std::vector<std::string> menuNoteMissions;
    static inline std::vector<std::string> menuNoteChallenge;
    static inline std::vector<std::string> menuTopRun;
    static inline std::vector<std::string> menuHero;
    static inline std::vector<std::string> menuShop;
    static inline std::vector<std::string> menuOnline;
    static inline std::vector<std::string> menuPlay;
    static inline std::vector<std::string> menuGetHoverboard;
    static inline std::vector<std::string> menuGetKeys;
    static inline std::vector<std::string> menuFindOpponents;
    static inline std::vector<std::string> menuRate;
    static inline std::vector<std::string> menuButtonRate;
    static inline std::vector<std::string> menuNoteRate;
    static inline std::vector<std::string> menuNoteHoverboard;
    static inline std::vector<std::string> menuNoteKeys;
    static inline std::vector<std::string> menuPleaseWait;
    static inline std::vector<std::string> menuClickView;
    static inline std::vector<std::string> menuSetting;
    static inline std::vector<std::string> menuLanguage;
    static inline std::vector<std::string> menuBGMusic;
    static inline std::vector<std::string> menuActionSound;
    static inline std::vector<std::string> menuLevelEffect;
    static inline std::vector<std::string> menuSkyEffect;
    static inline std::vector<std::string> menuSensitivity;
    static inline std::vector<std::string> menuCompititor;
    static inline std::vector<std::string> menuCurvedWorld;
    static inline std::vector<std::string> menuPrivacyPolicy;
    static inline std::vector<std::string> menuQuitGame;
    // A reference or c_str() pointer taken from an entry is valid only as long as the vector keeps
    // its contents. Copy the string if it must outlive a new Load, since replacing or resizing a
    // table can free the old text.
    static inline std::vector<std::string> playBonus;
    static inline std::vector<std::string> playRoad;
    static inline std::vector<std::string> playWinTop;
    static inline std::vector<std::string> playLoseTop;
    static inline std::vector<std::string> playWinDown;
    static inline std::vector<std::string> playLoseDown;
    static inline std::vector<std::string> playYouWin;
    static inline std::vector<std::string> playYouLose;
    static inline std::vector<std::string> playCoins;
    static inline std::vector<std::string> playWinXTimes;
    static inline std::vector<std::string> playBonusTitle;
    static inline std::vector<std::string> playBonusButton;
    static inline std::vector<std::string> playBonusContent;
    static inline std::vector<std::string> playHighScore;
    static inline std::vector<std::string> playSwipeLeft;
    static inline std::vector<std::string> playSwipeRight;
    static inline std::vector<std::string> playSwipeUp;
    static inline std::vector<std::string> playSwipeDown;
    static inline std::vector<std::string> playUseHoverboard;
    static inline std::vector<std::string> playUseHoverbike;
    static inline std::vector<std::string> playBeginMove;
    static inline std::vector<std::string> playSaveMe;
    static inline std::vector<std::string> playSetting;
    static inline std::vector<std::string> playGoHome;
    static inline std::vector<std::string> playStartIn;
    static inline std::vector<std::string> playPaused;  // the pause dialog's title
    static inline std::vector<std::string> playResume;  // its resume button
    static inline std::vector<std::string> playKeyNeed;
    // Tables with similar names are independent of each other: heroHoverboard, shopHoverboard and
    // menuGetHoverboard are three vectors, and a changed wording in one does not reach the others.
    static inline std::vector<std::string> heroCharacters;
    static inline std::vector<std::string> heroHoverboard;
    static inline std::vector<std::string> heroNotEnough;
    static inline std::vector<std::string> heroSelected;
    static inline std::vector<std::string> heroUnlocked;
    static inline std::vector<std::string> topScore;
    static inline std::vector<std::string> topNoName;
    static inline std::vector<std::string> topDoubleCoin;
    static inline std::vector<std::string> topLoading;
    static inline std::vector<std::string> topTopFriend;
    static inline std::vector<std::string> topTopCountry;
    static inline std::vector<std::string> topTopWorld;
    static inline std::vector<std::string> topTopMultiplayer;
    static inline std::vector<std::string> topLoginFacebook;
    static inline std::vector<std::string> topNoteGetStart;
    static inline std::vector<std::string> topNoteGetEnd;
    // shopNotEnough and heroNotEnough are likewise two tables, so a screen has to read the one
    // that belongs to it even where the translations happen to agree.
    static inline std::vector<std::string> shopButtonBuy;
    static inline std::vector<std::string> shopBuyItem;
    static inline std::vector<std::string> shopUpgrades;
    static inline std::vector<std::string> shopSingleUse;
    static inline std::vector<std::string> shopTotal;
    static inline std::vector<std::string> shopUseRight;
    static inline std::vector<std::string> shopNotEnough;
    static inline std::vector<std::string> shopMaxLevel;
    static inline std::vector<std::string> shopMaxNumber;
    static inline std::vector<std::string> shopHoverboard;
    static inline std::vector<std::string> shopChestBox;
    static inline std::vector<std::string> shopHeadStart;
    static inline std::vector<std::string> shopScoreBooster;
    static inline std::vector<std::string> shopJetpack;
    static inline std::vector<std::string> shopSneaker;
    static inline std::vector<std::string> shopCoinMagnet;
    static inline std::vector<std::string> shop2xMultiplier;
    static inline std::vector<std::string> shopHoverbike;
    static inline std::vector<std::string> shopDetailUpgrades;
    static inline std::vector<std::string> shopDetailHoverboard;
    static inline std::vector<std::string> shopDetailChestbox;
    static inline std::vector<std::string> shopDetailHeadstart;
    static inline std::vector<std::string> shopDetailScoreBooster;
    static inline std::vector<std::string> otherNewHighScore;
    static inline std::vector<std::string> otherTapContinue;
    static inline std::vector<std::string> otherTapOpen;
    static inline std::vector<std::string> videoShareTitle;
    static inline std::vector<std::string> videoPlay;
    static inline std::vector<std::string> videoOpenFolder;
    static inline std::vector<std::string> videoCopyPath;
    static inline std::vector<std::string> videoStopped;
    static inline std::vector<std::string> notifiTitle;
    static inline std::vector<std::string> notifiContent;
    // More names starting with menu follow here, apart from the first block. The prefix therefore
    // does not mark one contiguous range, and code that wants a group must not assume so from its
    // position in the class.
    static inline std::vector<std::string> menuGameName;
    static inline std::vector<std::string> menuSubtitle;
    static inline std::vector<std::string> menuTournament;
    static inline std::vector<std::string> menuLeaderboard;
    static inline std::vector<std::string> gateNote;
    static inline std::vector<std::string> gateWatch;
    // The tables ending in Title and Body are separate vectors too. Read both with the same
    // language index, or a heading and its text can appear in different languages.
    static inline std::vector<std::string> promoNote;
    static inline std::vector<std::string> promoRewardNote;
    static inline std::vector<std::string> promoShopTitle;
    static inline std::vector<std::string> promoShopBody;
    static inline std::vector<std::string> promoHeroTitle;
    static inline std::vector<std::string> promoHeroBody;
    static inline std::vector<std::string> promoOnlineTitle;
    static inline std::vector<std::string> promoOnlineBody;
    static inline std::vector<std::string> promoMissionsTitle;
    static inline std::vector<std::string> promoMissionsBody;
    static inline std::vector<std::string> promoTournamentTitle;
    static inline std::vector<std::string> promoTournamentBody;
    // C++ cannot enumerate the members of a class by itself, so declaring another vector here does
    // not make it show up in TextTables. A new text needs its entry there as well, or a tool that
    // walks the list passes over it.
    static inline std::vector<std::string> accountNameTitle;
    static inline std::vector<std::string> accountNameHint;
    static inline std::vector<std::string> accountEmailHint;
    static inline std::vector<std::string> accountPasswordHint;
    static inline std::vector<std::string> accountSubmit;
    static inline std::vector<std::string> accountNameTaken;
    static inline std::vector<std::string> accountEmailTitle;
    static inline std::vector<std::string> accountEmailButton;
    static inline std::vector<std::string> accountLogin;
    static inline std::vector<std::string> accountRegister;
    static inline std::vector<std::string> accountReset;
    static inline std::vector<std::string> accountPasswordShort;
    static inline std::vector<std::string> accountResetSent;
    static inline std::vector<std::string> accountGameStarted;
    static inline std::vector<std::string> accountUnavailable;
    static inline std::vector<std::string> accountServiceDown;
    static inline std::vector<std::string> accountRetry;
    static inline std::vector<std::string> leaderboardTitle;
    static inline std::vector<std::string> leaderboardEmpty;
    static inline std::vector<std::string> tournamentGamesLeft;
    static inline std::vector<std::string> tournamentNoGames;
    static inline std::vector<std::string> onlineName;
    static inline std::vector<std::string> onlineRoom;
    static inline std::vector<std::string> onlineCreate;
    static inline std::vector<std::string> onlineRandom;
    static inline std::vector<std::string> onlineYou;

    // table[item][language]
    static inline std::vector<std::vector<std::string>> heroInfoHero;
    // The order of the subscripts matters: with 10 items and 11 languages,
    // heroInfoHoverboard[3][10] is item 3 in the last language, while the swapped [10][3] already
    // reads past the outer vector.
    static inline std::vector<std::vector<std::string>> heroInfoHoverboard;
    static inline std::vector<std::vector<std::string>> otherNameItemBonus;
    static inline std::vector<std::vector<std::string>> otherInfoItemBonus;

    // Reads languages.json and one file per language from dir (kv::ContentPath("lang") at start-up).
    // Returns "" on success, else an error naming the file, the table and the language; on an
    // error every table keeps what it held before.
    static std::string Load(const std::string& dir);

    // Neither member owns anything: name needs characters that outlive the entry, and texts points
    // at a vector held elsewhere. Because it points at the vector and not at its strings, a walk
    // after a reload sees the new contents. The const lets a walker read a table but not alter it.
    struct TextTable {
        std::string_view name;
        const std::vector<std::string>* texts;
    };
    // count is stored next to items because the vector's own size says only how many items it
    // holds at the moment, which is 0 before loading. It is a signed int while size() is unsigned,
    // so convert one of them before comparing.
    struct NestedTable {
        std::string_view name;
        const std::vector<std::vector<std::string>>* items;
        int count;
    };
    // The text tables in class order, and the nested ones, for tools and checks that walk them all.
    static const std::vector<TextTable>& TextTables();
    // The list comes back by const reference, so walking it copies no entries. Each entry needs
    // two loops, over the items and then over the languages of that item, where an entry of
    // TextTables needs one.
    static const std::vector<NestedTable>& NestedTables();
};

}  // namespace kv
