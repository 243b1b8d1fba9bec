// Run bookkeeping and rewards: the edges of a run, continues, power-up durations and timers,
// reward payouts, sounds and the model utilities every page shares.
#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/ItemAddHero.h"
#include "state/Modules.h"
#include "state/RunHooks.h"

namespace kv {
namespace {

// The most a bonus payout may bring each stock to; BonusMissionsChallenge cuts off the rest.
constexpr int kMaxHeadstart = 10;
constexpr int kMaxScorebooster = 7;
constexpr float kTimerRowHeight = 60.0f;

void Show(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Gives null for a null parent or an index past the end, so lookups can be chained and checked
// once at the end. The index must not be negative.
GameObject* Child(GameObject* go, int index) {
    if (!go || index >= go->transform()->childCount()) return nullptr;
    return go->transform()->GetChild(index)->gameObject();
}

GameObject* RunPanelChild(GameObject* go, const std::string& name) {
    Transform* t = go ? go->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetText(GameObject* go, const std::string& text) {
    if (Text* t = go ? go->GetComponent<Text>() : nullptr) t->text = text;
}

void SetFirstFont(GameObject* go) {
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    const auto& fonts = AllLanguages::listFontLangA;
    // A negative language index turns into a huge size_t, fails the range check below and leaves
    // the font as it was.
    const size_t i = static_cast<size_t>(Modules::indexLanguage);
    if (t && i < fonts.size() && fonts[i]) t->font = fonts[i];
}

// The message labels stay white and take their colour from a gradient ending in `end` at the bottom.
void SetGradientEnd(GameObject* go, const Color& end) {
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (!t) return;
    t->color = Color(1.0f);
    Gradient* gradient = go->GetComponent<Gradient>();
    // The component is added on first use and reused afterwards, so repeated messages don't stack
    // gradients.
    if (!gradient) gradient = go->AddComponent<Gradient>();
    gradient->EndColor = end;
}

const std::string& Tr(const std::vector<std::string>& table) {
    // The result is a reference, so the fallback for an empty table has to outlive the call.
    static const std::string empty;
    const size_t i = static_cast<size_t>(std::max(0, Modules::indexLanguage));
    // A language missing from the table falls back to its first entry.
    return i < table.size() ? table[i] : (table.empty() ? empty : table[0]);
}

// Panels animate through their animator's named calls; a panel without one simply shows.
void Fire(GameObject* go, const char* trigger) {
    if (go) go->TrySendMessage("SetTrigger", std::string(trigger));
}

void ResetTrigger(GameObject* go, const char* trigger) {
    if (go) go->TrySendMessage("ResetTrigger", std::string(trigger));
}

// An Animation component plays the clip directly; without one the state name goes out as a "Play"
// message.
void PlayState(GameObject* go, const char* state) {
    if (!go) return;
    if (Animation* clips = go->GetComponent<Animation>())
        clips->Play(state);
    else
        go->TrySendMessage("Play", std::string(state));
}

void DestroyChildren(const Ref<GameObject>& parent) {
    if (!parent) return;
    for (Transform* c : parent->transform()->children()) Destroy(c->gameObject());
}

// Searches every root, inactive trees included: the page and stream objects live in the scene.
template <class T>
T* FindInScene() {
    for (GameObject* root : Engine::Current().Roots())
        for (T* found : root->GetComponentsInChildren<T>(true)) return found;
    return nullptr;
}

GameObject* MainPageCamera(const Ref<GameObject>& page) {
    Transform* t = page ? page->transform()->Find("MainCamera") : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Swaps the run page for another page and then starts that page through its own camera. Anything
// the page reads at its start must be set before this call.
void StartPage(const Ref<GameObject>& show) {
    Show(show, true);
    Show(Modules::containMainGame, false);
    if (GameObject* cam = MainPageCamera(show)) cam->SendMessage("CallStart");
}

// The run page's controllers (the page, the missions and the challenge) sit on the main camera,
// not under the page's root.
GameObject* RunPageCamera() {
    if (GameObject* cam = MainPageCamera(Modules::containMainGame)) return cam;
    Camera* main = Camera::main();
    return main ? main->gameObject() : nullptr;
}

// Called after a payout changes the head start or score booster stock, so the run page's buttons
// are built again from the new counts.
void RebuildItemButtons() {
    if (GameObject* cam = RunPageCamera()) cam->SendMessage("ReCreateButtonItemBuys");
}

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

// Puts the shared run state back to its starting values, loads the mission and challenge numbers,
// hides the overlays and empties the button and timer containers. Stored totals such as totalCoin
// and totalKey are not touched, so a run's earnings must be booked before this clears coinPlayer
// and scorePlayer.
void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1.0f;
    coinPlayer = 0;
    scorePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    // Zero continues used makes the first one cost a single key, see ContinuePrice.
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    // Zero means no coin has sounded yet, so PlayAudioClipFree starts the next one at the lowest
    // pitch.
    oldTime = 0.0f;
    showScorePlay = false;
    runGameOverEffect = false;
    getPointFirst = false;

    // By name on the controllers where the scene has them; the same work without a scene.
    GameObject* cam = RunPageCamera();
    if (!cam || !cam->TrySendMessage("ResetMissions")) ResetMissions();
    if (!cam || !cam->TrySendMessage("ResetChallenge")) ResetChallenge();
    for (const Ref<GameObject>* p : {&panelCrackGlass, &panelHighScoreNow, &panelViewEnemy, &panelBonus,
                                     &panelBGEffectBonus, &panelTextEffectBonus, &panelTextEffectWinLose,
                                     &parentResultOnline})
        Show(*p, false);

    // While the guide is still wanted, it goes back to its first step: all children shown, the
    // arrow unrotated and the item icon switched off.
    if (gameGuide == "YES" && panelGameGuide) {
        stepGuide = 0;
        for (Transform* c : panelGameGuide->transform()->children()) c->gameObject()->SetActive(true);
        SetText(RunPanelChild(panelGameGuide.get(), "TextGuide"), "Swipe left");
        if (GameObject* arrow = RunPanelChild(panelGameGuide.get(), "ArrowGuide"))
            arrow->transform()->SetLocalEulerAngles({0, 0, 0});
        if (GameObject* icon = RunPanelChild(panelGameGuide.get(), "IconItemBuy"))
            if (Image* img = icon->GetComponent<Image>()) img->SetEnabled(false);
    }
    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    if (textXPointPlay) textXPointPlay->text = "x" + std::to_string(xPointPlayer);
    if (poolOthers)
        for (GameObject* high : {poolOthers.get()}) high->SendMessage("ResetAllItems");
    startViewOnline = false;
}

// Writes the stocks of keys, skis, head starts and score boosters. Coins are not included; both
// callers save those themselves.
void Modules::SaveRunPickups() {
    SaveKey();
    SaveSkis();
    SaveHeadStart();
    SaveScoreBooster();
}

// Books a run without opening a result page, unlike HandleGameOver. Both add coinPlayer to the
// total and neither clears it, so a run must go through just one of them, once.
void Modules::BookRunProgress() {
    UpdateIndexRunTerrain();
    // Only a higher score replaces the best; an equal one writes nothing.
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
    }
    totalCoin += coinPlayer;
    SaveCoin();
    SaveRunPickups();
}

// Books the finished run and picks the next page. A new best score comes first, then mystery
// boxes, then the achievement page. Coins and pickups are saved before any page opens, so they are
// stored whichever page follows.
void Modules::HandleGameOver() {
    UpdateIndexRunTerrain();
    showScorePlay = true;
    totalCoin += coinPlayer;
    SaveCoin();
    SaveRunPickups();
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        StartPage(containHighScore);
    } else if (totalMysteryBox >= 1) {
        // Set before StartPage, because the box page gets its CallStart inside that call.
        nextPageOpenBox = "ShowAchievement";
        StartPage(containOpenBox);
    } else {
        StartPage(containAchievement);
    }
}

// The price doubles with each continue in a run: 1, 2, 4, 8 keys for timeSaveMe 0, 1, 2, 3.
int Modules::ContinuePrice() { return static_cast<int>(std::pow(2.0, timeSaveMe)); }

// Pays for a continue and puts the hero back into the run. Returns false with nothing changed when
// there are too few keys. After payment, each scene object is optional: a missing hero, effect or
// chaser only skips its own step.
bool Modules::HandleReborn() {
    // Read before RebornGame raises timeSaveMe, which would double the price.
    const int price = ContinuePrice();
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();

    GameObject* hero = mainCharacter.get();
    RunHeroHook* heroHook = hero ? hero->GetComponent<RunHeroHook>() : nullptr;
    // Runs before RebornGame clears the use flags, so the hero can still see which items were
    // active.
    if (heroHook) heroHook->ResetItemUse();
    RebornGame();
    if (heroHook) heroHook->ReStart();

    if (parReborn) {
        parReborn->SetActive(true);
        parReborn->SendMessage("Play");
    }
    PlayAudioClipFree(audioParReborn, false);

    if (hero && Engine::Exists()) {
        // Clears what is around the hero so that the run doesn't end again at once. The radius
        // grows with speed: a rangeReborn of 20 reaches 15.6 at the starting speed of 0.78 and 30
        // at 1.5.
        for (Collider* c : Physics::OverlapSphere(hero->transform()->position(), rangeReborn * speedGame))
            if (auto* clearable = c->gameObject()->GetComponent<RebornClearable>()) clearable->ClearForReborn();
    }
    if (ChaserHook* chaser = containMainGame ? containMainGame->GetComponentInChildren<ChaserHook>(true) : nullptr)
        chaser->ReStart(false);
    if (heroHook) heroHook->SetStatusHero(1);
    return true;
}

// Resets only what a crash and the active items left behind. Coins, score and speedGame carry on
// from before, unlike in ResetGame.
void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    // Counts this continue, which doubles the price of the next one.
    timeSaveMe += 1;
    Show(panelCrackGlass, false);
    runGameOverEffect = false;
    getPointFirst = false;
}

Vector2 Modules::GetTimeItemUse(TypeItems codeItem) {
    // The skis figures are the starting point, so an item kind without a case of its own uses
    // them.
    Vector2 base = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (codeItem) {
        case TypeItems::sneaker: base = timeUsePower; level = levelUpgradePower; break;
        case TypeItems::magnet: base = timeUseMagnet; level = levelUpgradeMagnet; break;
        case TypeItems::jetpack: base = timeUseRocket; level = levelUpgradeRocket; break;
        case TypeItems::xpoint: base = timeUseXPoint; level = levelUpgradeXPoint; break;
        case TypeItems::hoverbike: base = timeUseCable; level = levelUpgradeCable; break;
        default: break;
    }
    // The upgrade lengthens both parts of the pair equally: level 3 at 0.5 per level turns (10,
    // 12) into (11.5, 13.5).
    const float add = timeAddPerLevel * static_cast<float>(level);
    return base + Vector2(add, add);
}

void Modules::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    // Stored before the container check, so the rule holds even when there are no buttons to
    // update.
    allowUseHoverbike = valueSet;
    if (!containButtonBuy) return;
    for (Transform* c : containButtonBuy->transform()->children()) {
        GameObject* button = c->gameObject();
        const auto* item = button->GetComponent<ItemBuyButtonHook>();
        // Only the head start button shows this lock; other buttons are passed over.
        if (!item || item->CodeItem() != "headStart") continue;
        if (GameObject* lock = RunPanelChild(button, "IconLock")) {
            // The lock is the reverse of the permission: shown while use is not allowed, hidden
            // once it is.
            if (Image* img = lock->GetComponent<Image>()) img->SetEnabled(!valueSet);
            for (Transform* l : lock->transform()->children()) l->gameObject()->SetActive(!valueSet);
        }
    }
}

// Picks the lowest free place for a timer. Even slots form the left column, odd ones the right,
// and slot / 2 is the row. With head starts or score boosters in stock only the right column is
// used. For used slots {0, 1, 3} the result is 2; with such stock, {1, 3} gives 5.
int Modules::ChooseTimerSlot(const std::vector<int>& used) {
    const bool runStartItems = totalHeadStart > 0 || totalScoreBooster > 0;
    const int fallback = runStartItems ? 1 : 0;
    if (used.empty()) return fallback;
    // Two past the highest used slot always takes in a free odd number, so the loop finds a place
    // even when even slots are skipped.
    const int last = *std::max_element(used.begin(), used.end()) + 2;
    for (int s = 0; s <= last; ++s) {
        if (runStartItems && s % 2 == 0) continue;
        if (!Contains(used, s)) return s;
    }
    return fallback;
}

// Shows the running time of an item. An item that already has a timer gets that one restarted;
// otherwise a new timer is made from the left or right template in a free slot.
void Modules::SetPanelShowItem(TypeItems codeItem, std::shared_ptr<Sprite> icon) {
    if (!containMesItems) return;
    std::vector<int> used;
    for (Transform* c : containMesItems->transform()->children()) {
        GameObject* timer = c->gameObject();
        // A destroyed timer can still be among the children until the frame ends; it must not be
        // restarted or hold its slot.
        if (timer->destroyed()) continue;
        auto* panel = timer->GetComponent<ItemTimerHook>();
        if (!panel) continue;
        if (panel->CodeItem() == codeItem) {
            // Both triggers are cleared first, so a close still waiting can't shut the panel that
            // is being reopened.
            ResetTrigger(timer, "TriOpen");
            ResetTrigger(timer, "TriClose");
            Fire(timer, "TriOpen");
            panel->ResetTime(GetTimeItemUse(codeItem));
            return;
        }
        used.push_back(panel->Slot());
    }
    const int slot = ChooseTimerSlot(used);
    // Slot 5, for instance, is odd and takes the right template, in row 5 / 2 = 2, at a height of
    // 120.
    const Ref<GameObject>& tmpl = slot % 2 == 0 ? panelShowEatItemsLeft : panelShowEatItemsRight;
    if (!tmpl) return;
    GameObject* timer = Instantiate(tmpl.get(), containMesItems->transform());
    // The side's template already stands in its column; the slot adds its row.
    timer->transform()->SetLocalPosition({0.0f, static_cast<float>(slot / 2) * kTimerRowHeight, 0.0f});
    timer->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    timer->SetActive(true);
    if (auto* panel = timer->GetComponent<ItemTimerHook>()) panel->Begin(slot, codeItem, GetTimeItemUse(codeItem));
    if (GameObject* ic = RunPanelChild(timer, "Icon"))
        if (Image* img = ic->GetComponent<Image>()) img->sprite = std::move(icon);
    if (GameObject* run = RunPanelChild(timer, "RunTime"))
        if (Image* img = run->GetComponent<Image>()) img->fillAmount = 1.0f;
    // Only the hoverboard shows a count, one less than the stock: 4 when totalSkis is 5. Other
    // items get an empty label, which also clears any text copied from the template.
    SetText(RunPanelChild(timer, "Number"), codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : "");
    Fire(timer, "TriOpen");
}

// Shows a short-lived copy of the point effect. The copy is destroyed after timeDestroy, so the
// caller has nothing to clean up.
void Modules::ShowPanelEffectAddPoint(int pointAdd, const Vector3& location, GameObject* parent, float timeDestroy) {
    if (!panelEffectAddPoint) return;
    GameObject* effect = Instantiate(panelEffectAddPoint.get(), location, Quaternion(1, 0, 0, 0));
    if (parent) effect->transform()->SetParent(parent->transform(), false);
    effect->SetActive(true);
    // A spent stock shows its own sign: "-2", never "+-2".
    SetText(RunPanelChild(effect, "TextXPoint"), (pointAdd < 0 ? "" : "+") + std::to_string(pointAdd));
    Destroy(effect, timeDestroy);
}

void Modules::ShowMessageBonusRoad(int typeMessage) {
    if (!panelTextEffectBonus) return;
    panelTextEffectBonus->SetActive(true);
    // The labels are found by position, not by name: the panel's second child holds them, first
    // "bonus", then "road". Reordering those children would swap the texts.
    GameObject* line = Child(panelTextEffectBonus.get(), 1);
    const Color orange(1.0f, 0.59f, 0.0f, 1.0f);
    GameObject* bonus = Child(line, 0);
    GameObject* road = Child(line, 1);
    SetText(bonus, Tr(AllLanguages::playBonus));
    SetText(road, Tr(AllLanguages::playRoad));
    for (GameObject* t : {bonus, road}) {
        SetFirstFont(t);
        SetGradientEnd(t, orange);
    }
    PlayState(panelTextEffectBonus.get(), "TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

// Shows the result of a match and also pays the coins that go with it. Type 1 is a loss in red and
// type 0 a win in green; any other value leaves the headline's text and colour as they were.
void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    if (!panelTextEffectWinLose) return;
    panelTextEffectWinLose->SetActive(true);
    GameObject* line = Child(panelTextEffectWinLose.get(), 1);
    GameObject* head = Child(line, 0);
    if (typeMessage == 1) {
        SetText(head, Tr(AllLanguages::playYouLose));
        SetGradientEnd(head, Color(1, 0, 0, 1));
    } else if (typeMessage == 0) {
        SetText(head, Tr(AllLanguages::playYouWin));
        SetGradientEnd(head, Color(0, 1, 0, 1));
    }
    SetFirstFont(head);
    GameObject* title = Child(line, 1);
    GameObject* amount = Child(line, 2);
    // Coins need both an amount of at least 1 and a title; without either, nothing is paid and
    // both lines are hidden.
    const bool paid = valueBonus >= 1 && !textTitle.empty();
    for (GameObject* g : {title, amount})
        if (g) g->SetActive(paid);
    if (paid) {
        SetText(title, textTitle);
        SetText(amount, "+" + std::to_string(valueBonus) + " " + Tr(AllLanguages::playCoins));
        SetFirstFont(title);
        SetFirstFont(amount);
        // The payment is made here, so a caller must not add the same amount itself.
        totalCoin += valueBonus;
        SaveCoin();
    }
    PlayState(panelTextEffectWinLose.get(), "TextEffectWinLoseRun");
}

// Raises the amount to at least 100 and rounds it to a multiple of 100: 30 and 149 give 100, 160
// gives 200. Halves go to the even side, so 250 gives 200 and 350 gives 400.
int Modules::CoinBonusAmount(int valueBonus) {
    const int v = std::max(valueBonus, 100);
    return Mathf::RoundToInt(static_cast<double>(v) / 100.0) * 100;
}

// Pays a reward of one of five kinds and then shows it: 0 coins, 1 keys, 2 skis, 3 head starts, 4
// score boosters. The stock is changed and saved before the panel is looked at, so a scene without
// a panel still pays.
void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const Vector3&) {
    int given = valueBonus;
    switch (indexBonus) {
        case 0:
            // Coins are rounded, so the panel must show this figure and not the one passed in: 160
            // is shown as "x200".
            given = CoinBonusAmount(valueBonus);
            totalCoin += given;
            SaveCoin();
            break;
        case 1:
            totalKey += valueBonus;
            SaveKey();
            break;
        case 2:
            // Skis stop at maxHoverboard: with a limit of 99, 98 plus 5 becomes 99.
            totalSkis = std::min(totalSkis + valueBonus, maxHoverboard);
            SaveSkis();
            break;
        case 3:
            totalHeadStart = std::min(totalHeadStart + valueBonus, kMaxHeadstart);
            SaveHeadStart();
            RebuildItemButtons();
            break;
        case 4:
            totalScoreBooster = std::min(totalScoreBooster + valueBonus, kMaxScorebooster);
            SaveScoreBooster();
            RebuildItemButtons();
            break;
        default:
            Debug::Log("Unknown bonus kind " + std::to_string(indexBonus));
            // An unknown kind pays nothing and must not open the panel.
            return;
    }
    if (!panelBonus) return;
    panelBonus->SetActive(true);
    GameObject* line = Child(panelBonus.get(), 1);
    // The switch let only 0 to 4 through, so the index needs checking against the end of the list
    // alone.
    if (GameObject* icon = Child(line, 0))
        if (Image* img = icon->GetComponent<Image>(); img && static_cast<size_t>(indexBonus) < listIconBonus.size())
            img->sprite = listIconBonus[static_cast<size_t>(indexBonus)];
    SetText(Child(line, 1), "x" + std::to_string(given));
    if (GameObject* t = Child(line, 2)) {
        t->SetActive(!title.empty());
        SetText(t, title);
        SetFirstFont(t);
    }
}

// Gives the first-time reward: 5000 coins and a pair of skis. Each call pays the coins again, so
// the caller has to make sure it runs once; bonusFirst is stored as the mark that it was given.
void Modules::ShowBonusFirst() {
    totalCoin += 5000;
    SaveCoin();
    // Skis already owned are not added twice, which would leave a duplicate in the saved list.
    if (!Contains(listSkisUnlock, codeSkisReward)) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    if (bonusFirstBox) {
        bonusFirstBox->SetActive(true);
        Fire(bonusFirstBox.get(), "TriOpen");
    }
}

// Pays two of the item named in itemBonusViewAds. Skis respect their limit, keys have none, and
// any other name pays nothing.
void Modules::RewardKeysSkis() {
    if (itemBonusViewAds == "Skis") {
        totalSkis = std::min(totalSkis + 2, maxHoverboard);
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        totalKey += 2;
        SaveKey();
    }
}

// Copies the position in the terrain from the stream object into the shared fields and saves it.
// Without a stream the earlier position stays.
void Modules::UpdateIndexRunTerrain() {
    const TerrainStreamHook* stream = FindInScene<TerrainStreamHook>();
    if (!stream) return;
    const Vector4 p = stream->GetPointRunTerrain();
    const int index = Mathf::RoundToInt(p.y);
    // A negative index means there is no position to keep. The check comes before the first
    // assignment, so the saved set of five values is never half replaced.
    if (index < 0) return;
    // The stream packs four values in one vector: x is the type, y the index, z the run point and
    // w the hero point. The first two are whole numbers carried as floats, hence the rounding.
    indexTypeTerrain = Mathf::RoundToInt(p.x);
    indexRunTerrain = index;
    pointRunTerrain = p.z;
    pointHeroTerrain = p.w;
    listCodeTerrain = stream->CurrentCodeList();
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

// Plays a one-off sound on a shared source, and lets quickly collected coins climb in pitch. Say
// coins come at 10.0, 10.05 and 10.3 seconds after a long pause: the first plays at minPitchCoin,
// the second is dropped as too close, and the third plays one step higher.
void Modules::PlayAudioClipFree(const std::shared_ptr<AudioClip>& audio, bool typeCoin) {
    if (!audio || volumeAction < 1) return;
    const float t = static_cast<float>(Time::time);
    if (typeCoin) {
        if (t - oldTimePlayCoin < 0.1f) return;
        if (oldTime != 0.0f && t - oldTime < 0.5f)
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        else
            pitchCoin = minPitchCoin;
        // This time drives the pitch, while oldTimePlayCoin drives the 0.1 second gap and moves
        // only when a coin really plays.
        oldTime = t;
    }
    AudioSource* player = nullptr;
    for (const Ref<AudioSource>& s : audioSource) {
        if (!s) continue;
        // The first usable source is the fallback: if all are busy, its sound is cut off for the
        // new one.
        if (!player) player = s.get();
        if (!s->isPlaying()) {
            player = s.get();
            break;
        }
    }
    if (!player) return;
    player->clip = audio;
    player->loop = false;
    // The sources are shared, so other sounds must set the pitch back to 1 or they could inherit a
    // raised coin pitch.
    player->pitch = typeCoin ? pitchCoin : 1.0f;
    if (typeCoin) oldTimePlayCoin = t;
    player->Play();
}

// Loops music on the given object, using its own source and adding one if needed. The volume is
// copied when playback starts, so a later change of volumeBackground doesn't reach a playing
// source from here.
void Modules::PlayAudioClipLoop(const std::shared_ptr<AudioClip>& audio, GameObject* tran) {
    if (!tran) return;
    AudioSource* player = tran->GetComponent<AudioSource>();
    if (!player) {
        player = tran->AddComponent<AudioSource>();
        player->playOnAwake = false;
    }
    player->group = AudioGroup::Music;
    player->clip = audio;
    player->volume = static_cast<float>(volumeBackground);
    player->loop = true;
    player->Play();
}

// Finds a descendant at any depth, unlike RunPanelChild; the bones of a model need this.
GameObject* Modules::GetChildObject(GameObject* obj, const std::string& name) {
    if (!obj) return nullptr;
    Transform* found = obj->transform()->FindDeep(name);
    return found ? found->gameObject() : nullptr;
}

// Attaches a copy of an item to the bone that its setup names for this body. Returns null, with
// nothing created, if the item has no setup, the body has no entry or the model lacks the bone.
GameObject* Modules::SetModelUseItem(GameObject* tran, const std::string& codeBody, GameObject* itemAdd,
                                     const std::string& nameItem, bool autoScale) {
    const ItemAddHero* fit = itemAdd ? itemAdd->GetComponent<ItemAddHero>() : nullptr;
    if (!fit) return nullptr;
    const SetupItemBody* entry = nullptr;
    for (const SetupItemBody& s : fit->setupItem)
        if (s.codeBody == codeBody) {
            entry = &s;
            break;
        }
    if (!entry) return nullptr;
    GameObject* bone = GetChildObject(tran, entry->nameBoneAdd);
    if (!bone) return nullptr;
    GameObject* clone = Instantiate(itemAdd, bone->transform()->position(), Quaternion(1, 0, 0, 0));
    // RemoveModelUseItem and HideModelUseItem find the copy by this name, so they must be given
    // the same one.
    clone->SetName(nameItem);
    // Parented before the local values are set, because the entry's position and angle are
    // relative to the bone.
    clone->transform()->SetParent(bone->transform());
    clone->transform()->SetLocalPosition(entry->localPoint);
    clone->transform()->SetLocalEulerAngles(entry->localAngle);
    // Multiplies the item's own scale rather than replacing it; without autoScale the entry's
    // scale is ignored.
    if (autoScale) clone->transform()->SetLocalScale(clone->transform()->localScale() * entry->localScale);
    clone->SetActive(true);
    return clone;
}

void Modules::RemoveModelUseItem(GameObject* tran, const std::string& nameItem) {
    if (GameObject* item = GetChildObject(tran, nameItem)) Destroy(item);
}

// Hides the item but keeps it, and returns it so the caller can show it again; null if it isn't on
// the model.
GameObject* Modules::HideModelUseItem(GameObject* tran, const std::string& nameItem) {
    GameObject* item = GetChildObject(tran, nameItem);
    if (item) item->SetActive(false);
    return item;
}

void Modules::SetLayer(GameObject* parent, const std::string& layerName, bool includeChildren) {
    const int layer = Layers::NameToLayer(layerName);
    // An unknown layer name gives a negative number, and then nothing is changed.
    if (!parent || layer < 0) return;
    parent->SetLayer(layer);
    if (!includeChildren) return;
    for (Transform* c : parent->transform()->children()) SetLayer(c->gameObject(), layerName, true);
}

// Turns seconds into a number of fixed physics steps, dropping any fraction: 2 seconds at a step
// of 0.02 is 100.
int Modules::SecondsToTimePerFrame(int seconds) {
    return static_cast<int>(static_cast<float>(seconds) / Time::fixedDeltaTime);
}

}  // namespace kv
