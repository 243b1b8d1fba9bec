#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "state/GameSettings.h"
#include "state/ListChallengeClass.h"
#include "state/ListMissionsClass.h"
#include "state/ModulesFields.h"

namespace kv {

class GameObject;
class Text;
class AudioSource;
class AudioClip;
class Sprite;
class Font;
class Texture;

// Phase of the game; every per-frame handler consults Modules::statusGame.
enum class StatusGame : int32_t {
    menu = 0,
    start = 1,
    play = 2,
    pause = 3,
    flyScene = 4,
    over = 5,
    bonusEffect = 6,
    stop = 7,
};

// Kind of a pickup, power-up or special track object.
enum class TypeItems : int32_t {
    coin = 0,
    key = 1,
    sneaker = 2,
    magnet = 3,
    jetpack = 4,
    trampoline = 5,
    xpoint = 6,
    hoverboard = 7,
    scoreBooster = 8,
    headStart = 9,
    mysteryBox = 10,
    hoverbike = 11,
    balloon = 12,
    missions = 13,
    challenge = 14,
    nextGate = 15,
    roadBonus = 16,
    boxBonus = 17,
    startTunner = 18,
    endTunner = 19,
};

// The game's single global state: saved progress, settings, the current run, tuning and the scene
// references every page reaches. Never instantiated. Each saved value has its own save operation,
// called at once whenever the value changes; there is no bulk save.
class Modules {
public:
    Modules() = delete;

#define KV_MODULES_DECLARE_FIELD(type, name, value) static inline type name = value;
#define KV_MODULES_DECLARE_REFERENCE(type, name) static inline type name{};
    KV_MODULES_PLAIN_FIELDS(KV_MODULES_DECLARE_FIELD)
    KV_MODULES_SCENE_REFERENCES(KV_MODULES_DECLARE_REFERENCE)
    KV_MODULES_ASSETS(KV_MODULES_DECLARE_REFERENCE)
#undef KV_MODULES_DECLARE_FIELD
#undef KV_MODULES_DECLARE_REFERENCE
    // One entry per mission token kind and per character a challenge word may hold; built once by
    // the content and kept for the whole process.
    static inline std::vector<ListMissionsClass> listMissions{};
    static inline std::vector<ListChallengeClass> listChallenge{};

    // Start-up: binds the scrambler key to the device, reads every saved value (falling back to
    // its default), detects the language and rolls the daily state.
    static void LoadDataSave();

    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveCheckLanguage();
    static void SaveSettingValue();
    static void SaveRateGame();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    // The active mission's and challenge's numbers for a new run (progress back to none), and
    // their in-run panels.
    static void ResetMissions();
    static void UpdateValueMissions();
    static void ResetChallenge();
    static void UpdateValueChallenge();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveBonusWinFirst();

    // The local date and time as six plain integers under prefix + "Year" ... "Second".
    static void SaveNewDateTime(const std::string& firstSave);
    // What SaveNewDateTime stored; a part never saved reads as the current one.
    static DateTime LoadOldDateTime(const std::string& firstSave);

    // Decimal digits to a number, without sign or validation ("" is 0); callers strip a minus.
    static int IntParseFast(const std::string& value);

    // Every field back to its static default (a fresh process, for tests).
    static void ResetToDefaults();

    // --- Run bookkeeping and rewards (ModulesRun.cpp) ---------------------------------------
    static void ResetGame();
    // A run left before its game over (pause, an online result): coins, best score, resume point and
    // the pickups are saved.
    static void BookRunProgress();
    static void HandleGameOver();
    static bool HandleReborn();
    static void RebornGame();
    // Keys, hoverboards, head starts and score boosters picked up in the run are saved when the
    // run is booked, so leaving a run never loses them.
    static void SaveRunPickups();
    // Keys the next continue costs: 1, 2, 4, 8, ...
    static int ContinuePrice();
    static Vector2 GetTimeItemUse(TypeItems codeItem);
    static void SetAllowHoverbike(bool valueSet);
    static void SetPanelShowItem(TypeItems codeItem, std::shared_ptr<Sprite> icon);
    // The timer slot a new power-up takes, from the slots already shown.
    static int ChooseTimerSlot(const std::vector<int>& usedSlots);
    static void ShowPanelEffectAddPoint(int pointAdd, const Vector3& location, GameObject* parent, float timeDestroy);
    static void ShowMessageBonusRoad(int typeMessage);
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const Vector3& pointShow);
    // What a coin bonus of `valueBonus` pays: at least 100, rounded to the nearest hundred.
    static int CoinBonusAmount(int valueBonus);
    static void ShowBonusFirst();
    static void RewardKeysSkis();
    static void UpdateIndexRunTerrain();
    static void PlayAudioClipFree(const std::shared_ptr<AudioClip>& audio, bool typeCoin);
    static void PlayAudioClipLoop(const std::shared_ptr<AudioClip>& audio, GameObject* tran);
    static GameObject* GetChildObject(GameObject* obj, const std::string& name);
    // A share-video button is usable only while the recorder has a video to share.
    static void SetStatusButShareVideo(GameObject* objButton);
    static GameObject* SetModelUseItem(GameObject* tran, const std::string& codeBody, GameObject* itemAdd,
                                       const std::string& nameItem, bool autoScale);
    static void RemoveModelUseItem(GameObject* tran, const std::string& nameItem);
    static GameObject* HideModelUseItem(GameObject* tran, const std::string& nameItem);
    static void SetLayer(GameObject* parent, const std::string& layerName, bool includeChildren);
    static int SecondsToTimePerFrame(int seconds);
};

}  // namespace kv
