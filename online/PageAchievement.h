#pragma once
#include <memory>
#include <string>
#include <vector>

#include "online/RankingRow.h"
#include "online/ScoreBoard.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class Button;
class HeroController;
class Image;
class PageMainGame;
class ScoreClient;
class Text;
class Texture;

// The score page, on the page root's child "MainCamera": the run's score and coins, the offer to
// double the coins, the hero, and the world, country and multiplayer boards fed by the
// ScoreClient on the same object.
class PageAchievement final : public Component {
    KV_COMPONENT(PageAchievement)
public:
    Ref<Text> textKey, textCoin, textHighScore, textHighCoin;
    Vector3 pointShowHero{0.0f}, scaleShowHero{1.0f};
    Ref<Image> fbAvatar;
    Ref<Text> fbName, fbScore, fbIndex;
    Ref<Button> doubleCoin;
    Ref<GameObject> listTempFriend, listTempCountry, listTempWorld, listTempMultiplayer;
    Ref<GameObject> parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
    Ref<GameObject> panelFBLogin;
    // Loading texts of the friends, world, country and multiplayer tabs.
    Ref<GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
    Vector3 pointListFriend{0.0f}, pointListCountry{0.0f}, pointListWorld{0.0f}, pointListMultiplayer{0.0f};
    Ref<GameObject> panelTopCountry, panelTopWorld, panelTopMultiplayer;
    Ref<GameObject> mainCharacter;
    Color colorBlinkCoinA{1.0f}, colorBlinkCoinB = Rgba(76, 200, 110);
    Color colorBlinkTextA = Rgba(0, 0, 0), colorBlinkTextB{1.0f};
    std::vector<std::shared_ptr<Texture>> listAvatarCountry, listAvatarWorld, listAvatarMultiPlayer;
    bool _isTournament = false;
    Ref<GameObject> tournamentStart;
    // Tab buttons, lit while their list shows (friends, country, world, multiplayer).
    Ref<Image> tabFriend, tabCountry, tabWorld, tabMultiplayer;
    Color colorTabOn = Rgba(255, 196, 38), colorTabOff = Rgba(18, 28, 58, 200);
    // The main page that the play and home buttons return to.
    Ref<PageMainGame> pageMainGame;

    Ref<Text> textPlay, textScore, textDoubleCoin, textNoName, textTopFriendA, textTopFriendB, textTopFriendC,
        textTopCountryA, textTopCountryB, textTopCountryC, textTopWorldA, textTopWorldB, textTopWorldC,
        textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC, textLoginFB, textNoteBonus, textLoadingA,
        textLoadingB, textLoadingC, textLoadingD;

    void Awake() override;
    void Update() override;
    void OnDisable() override { CancelInvoke(); }

    void CallStart();
    void ChangeAllLanguage();
    void DoubleCoins();
    void CallReward(bool granted);
    void BlinkDoubleCoin();
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void ButtonLoginFacebook();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();

    // A list answer: no rows keeps the tab's loading text, otherwise the tab's list is replaced.
    void ShowList(ScoreBoard board, const std::vector<RankingRow>& rows);
    // The run's coins are on offer for doubling (once per run).
    bool offerOpen() const { return offerOpen_; }

    // The hero the player plays (Modules::codeHeroUse) among the hero templates, or null.
    static HeroController* CurrentHero();
    // A caption in the current language with the language's font.
    static void SetCaption(Text* text, const std::vector<std::string>& table);

    const MethodTable* Methods() const override;

private:
    struct Tab {
        Ref<GameObject>* listTemplate;
        Ref<GameObject>* parent;
        Ref<GameObject>* loading;
        Vector3* point;
        Ref<GameObject>* shown;
        std::vector<std::shared_ptr<Texture>>* avatars;
    };
    Tab TabOf(ScoreBoard board);
    void ShowTab(GameObject* visible);
    void ShowValues();
    void ShowHero();
    void ShowLoadingPanels();
    void SetOffer(bool open);
    void PaintOffer(const Color& button, const Color& text);
    void LeavePage();
    bool IsShown() const;
    ScoreClient* Client() const;
    Routine LoadAvatar(std::string address, Ref<GameObject> row, ScoreBoard board, size_t slot);

    bool offerOpen_ = false;
    bool blinkOn_ = false;
};

}  // namespace kv
