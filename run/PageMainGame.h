#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class Text;
class Sprite;
class Image;
class HeroCommands;
class ChaserCommands;

// The controller of the main page, on the main camera: menu state, tap to play, the start
// sequence, going live, touch input turned into hero commands, and the menu buttons.
class PageMainGame final : public Component {
    KV_COMPONENT(PageMainGame)
public:
    // Page roots.
    Ref<GameObject> containMainGame, containHeroConstruct, containAchievement, containShopItem,
        containHighScore, containOpenBox, containUIMenu, containUIPlay;
    // Menu counters.
    Ref<Text> textTotalSkis, textTotalKeys, textSkis, textKey, textNeedKeys, textTotalKeySave;
    Ref<GameObject> parentSkis, parentKey;
    // Run texts and panels.
    Ref<Text> textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
    Ref<GameObject> containMesItems, containButtonBuy, containEffectAddPoint, panelShowEatItemsLeft,
        panelShowEatItemsRight, panelEffectAddPoint, panelHighScoreNow, panelViewEnemy, panelGameGuide,
        panelMissions, panelChallenge, panelBonus, panelCrackGlass, panelFakeCity, panelBGEffectBonus,
        panelTextEffectBonus, panelTextEffectWinLose, parentResultOnline;
    // Templates.
    Ref<GameObject> panelShowBuyItems, enemyLeft, policeCar;
    // Positions; the height of the last run is added to theirs.
    Vector3 pointStartEnemyLeft{0.0f}, pointStartEnemyRight{0.0f}, pointPoliceCar{0.0f};
    // Models the hero wears.
    Ref<GameObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
    // Dialogs.
    Ref<GameObject> mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting, getSkisBox,
        getKeysBox, missionsBox, challengeBox, listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox,
        roomBox, bonusFirstBox, findOpponentsBox, resultOnlineBox;
    // Effects and camera rig.
    Ref<GameObject> parSpeedFly, parReborn, parSkisCollider, parentCam;
    Ref<GameObject> buttonPause, butShareVideo;
    // Gameplay recording: 0 not recording, 1 recording, 2 paused; the record button's icon is
    // tinted by it.
    int statusRecord = 0;
    Ref<Image> imgRecordIcon;
    Color colorRecordStart = Rgba(255, 60, 60);
    Color colorRecordStop{1.0f};
    // Made at run time.
    Ref<GameObject> createEnemyLeft, carPolice;

    // Swipe state, in screen pixels (y up).
    Vector2 startPos{0.0f};
    Vector2 oldTap{-1000.0f, -1000.0f};
    float minSwipeDistY = 50.0f, minSwipeDistX = 50.0f;
    float originSwipeDistY = 50.0f, originSwipeDistX = 50.0f;
    bool firstSwipe = false;
    std::string oldSwipe;

    // Start sequence.
    bool mesAniStart = false;
    float timeAniStart = 1.0f;
    float runTimeAniStart = 0.0f;
    Vector3 pointHeroTarget{0.0f}, pointEnemyLeftTarget{0.0f};
    // How long the page's play transition runs before the run starts.
    float timePlayTransition = 0.5f;

    int oldValueSkis = 0, oldValueKeys = 0;
    int maxTime = 5;
    int Runtime = 0;

    bool _isTournament = false;
    Ref<GameObject> tournamentStart;

    // Labels set from the language tables.
    Ref<Text> textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop,
        textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst,
        textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;

    std::string shareText;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ResetGame();
    void CheckTapNow();
    void ClickPlayGame(bool playAudio);
    void StartMainGame();
    void ChangeAllLanguage();
    // The sensitivity setting changed: thresholds = authored + round((50 - s) / 5).
    void UpdateValueSensitivity();

    // Touch area of the run screen; positions in screen pixels, y up.
    void InputButtonDown(const Vector2& position);
    void InputButtonStay(const Vector2& position);
    void InputButtonUp();
    void ResetDoubleTap();

    void ButtonPauseGameClick();
    void ButtonSettingClick();
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ShareGameLink();
    void ShowRateBox();
    void ButtonRateClick();
    bool CheckNoMessageShow() const;

    void CreateButtonItemBuys();
    void ReCreateButtonItemBuys();
    void CallButtonItemBuy(float pointX, float pointY, std::shared_ptr<Sprite> iconButton, int totalTime,
                           const std::string& codeItem);
    void CreateCharacters();
    void SetupCharacterStart();
    void SetupCharacterPlay();
    void HideCarPolice();
    void ShowMissionsChallenge();
    void AudoHideChallenge();
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    void UpdateKeys();
    void UpdateNeedKeys(int total);
    void ButtonStopRecord();
    void ButtonRecord();
    void ButtonUploadVideo(GameObject* myButton);

    const MethodTable* Methods() const override;

private:
    HeroCommands* Hero() const;
    ChaserCommands* Chaser() const;
    void HandOverReferences() const;
    void ShowMenuState();
    void ResetMainCamera();
    void PlaceHero();
    void PlacePoliceCar();
    void PlaceChaser();
    void StepStartSequence();
    void GoLive();
    void StartTutorial();
    void OpenPage(const Ref<GameObject>& page);
    void Swipe(const std::string& direction);
    static void SendSwipe(HeroCommands* hero, const std::string& direction, bool first);
    void ReadGestures();
    bool TimeStopped() const;
};

}  // namespace kv
