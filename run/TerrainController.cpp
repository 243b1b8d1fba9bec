/*
 * Streams the track as a queue of pooled segments moving past z 0. AddNewTerrain appends segments
 * to listShowTerrain; LateUpdate shifts the queue, recycles its front and then adds the score.
 * runCodeTerrain is the next index in the scene and runFront the direction: 1 forwards, -1 while a
 * bonus scene is laid in reverse. ResetTerrain, SetNewScene and SetBonusScene rebuild the queue,
 * delayed calls change the speed, and GetPointRunTerrain works out a point to resume from.
 */
#include "run/TerrainController.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/web/ImageCodec.h"
#include "platform/web/WebRequests.h"
#include "run/CreatePoolTerrains.h"
#include "run/HeroController.h"
#include "run/TerrainInformation.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

namespace {
constexpr float kSpeedBackStep = 0.75f;
constexpr float kSpeedBackRate = 0.25f;
constexpr float kSpeedBackTop = 10.0f;
constexpr float kMarkerGap = 0.2f;
constexpr float kMarkerLife = 1.0f;
constexpr float kAvatarPoll = 0.1f;

bool TerrainGuideRunning() { return Modules::gameGuide == "YES"; }

std::string TerrainLocalized(const std::vector<std::string>& table) {
    const size_t language = static_cast<size_t>(std::max(0, Modules::indexLanguage));
    return language < table.size() ? table[language] : std::string();
}

bool TerrainShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

// Gives at least one part, so callers may take front(): "" yields one empty code and "a;;b" yields
// three. Joined again by JoinCodes from 0, the parts give the same string.
std::vector<std::string> SplitCodes(const std::string& joined) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = joined.find(';', start);
        parts.push_back(joined.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string JoinCodes(const std::vector<std::string>& parts, size_t from) {
    std::string joined;
    for (size_t i = from; i < parts.size(); ++i) joined += (i > from ? ";" : "") + parts[i];
    return joined;
}

void SetChildText(GameObject* parent, const char* name, const std::string& text) {
    if (Transform* child = parent->transform()->Find(name))
        if (auto* label = child->gameObject()->GetComponent<Text>()) label->text = text;
}

void SetChildSprite(GameObject* parent, const char* name, const std::shared_ptr<Sprite>& sprite) {
    if (Transform* child = parent->transform()->Find(name))
        if (auto* picture = child->gameObject()->GetComponent<Image>()) picture->sprite = sprite;
}
}  // namespace

// --- Lifecycle ------------------------------------------------------------------------------

void TerrainController::Awake() {
    // Without a pool SceneCodes and SceneUses return null and AddNewTerrain places nothing.
    if (Modules::poolTerrains) poolTerrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
    // Kept because SetBonusScene raises both limits by one and a normal scene needs the authored
    // ones back.
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    main_ = this;
}

void TerrainController::OnDestroy() {
    // Clears only its own entry, so a controller that woke later stays the current one.
    if (main_ == this) main_ = nullptr;
}

const RunDifficulty* TerrainController::CurrentDifficulty() {
    const TerrainController* stream = main_.get();
    return stream ? &stream->difficulty : nullptr;
}

const std::vector<Ref<GameObject>>* TerrainController::ShownSegments() {
    const TerrainController* stream = main_.get();
    return stream ? &stream->listShowTerrain : nullptr;
}

// The same product as the step in LateUpdate, without deltaTime; change both together, or this
// figure no longer matches the track's pace.
float TerrainController::StreamSpeedPerSecond() {
    const TerrainController* stream = main_.get();
    return stream ? stream->numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse : 0.0f;
}

GameObject* TerrainController::LastQueuedSegment() {
    TerrainController* stream = main_.get();
    if (!stream || stream->listShowTerrain.empty()) return nullptr;
    return stream->listShowTerrain.back().get();
}

GameObject* TerrainController::FirstShownSegment() const {
    return listShowTerrain.empty() ? nullptr : listShowTerrain.front().get();
}

// --- Scene data -----------------------------------------------------------------------------

const std::vector<std::string>* TerrainController::SceneCodes(int scene) const {
    if (!poolTerrains || scene < 0 || scene >= static_cast<int>(poolTerrains->listSceneTerrain.size())) return nullptr;
    return &poolTerrains->listSceneTerrain[static_cast<size_t>(scene)].listTerrain;
}

const ListUseTerrain* TerrainController::SceneUses(int scene) const {
    if (!poolTerrains || scene < 0 || scene >= static_cast<int>(poolTerrains->listUseTerrain.size())) return nullptr;
    return &poolTerrains->listUseTerrain[static_cast<size_t>(scene)];
}

TerrainInformation* TerrainController::Info(const Ref<GameObject>& segment) {
    return segment ? segment->GetComponent<TerrainInformation>() : nullptr;
}

float TerrainController::SegmentZ(size_t index) const {
    const GameObject* segment = listShowTerrain[index].get();
    return segment ? segment->transform()->localPosition().z : 0.0f;
}

void TerrainController::ClearQueue() {
    for (const Ref<GameObject>& segment : listShowTerrain)
        if (segment) segment->SetActive(false);
    listShowTerrain.clear();
}

// --- Placing segments -------------------------------------------------------------------------

// A bonus scene laid in reverse has used up its codes: it turns round and runs forward.
bool TerrainController::TurnBonusAround(bool handleSafe) {
    if (runCodeTerrain >= 0) return false;
    // The queue holds the scene's first codes, last one first. Reversed, codes 2, 1, 0 become 0,
    // 1, 2, and the queue's size, 3, is the next index to lay ahead.
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    // The pending speed-up is cancelled first, so it cannot raise the restored speed.
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    runFront = 1;
    AddNewTerrain(handleSafe);
    Modules::ShowMessageBonusRoad(2);
    return true;
}

// The position among the candidate's alternatives to use instead of it, or -1.
int TerrainController::ChooseAlternative(const TerrainInformation& candidate) {
    const auto& alternatives = candidate.listTerrainRan;
    // Codes from a saved queue come before chance: each forward placement takes one off the front,
    // so "A;B;C" uses A and leaves "B;C". A code that is not among the alternatives means the
    // candidate itself. Once the list is empty, the random draw takes over.
    if (!listCodeTerrain.empty()) {
        const std::vector<std::string> parts = SplitCodes(listCodeTerrain);
        listCodeTerrain = JoinCodes(parts, 1);
        const auto found = std::find(alternatives.begin(), alternatives.end(), parts.front());
        return found == alternatives.end() ? -1 : static_cast<int>(found - alternatives.begin());
    }
    if (Random::Range(0, 100) < candidate.percentRan && !alternatives.empty())
        return Random::Range(0, static_cast<int>(alternatives.size()));
    return -1;
}

// An idle clone with this code outside the window the stream is about to show.
GameObject* TerrainController::FindReplacement(const ListUseTerrain& uses, int i, const std::string& code) const {
    const auto matches = [&code](const Ref<GameObject>& clone) {
        const TerrainInformation* info = Info(clone);
        return info && info->codeTerrain == code && !clone->activeSelf();
    };
    const auto& clones = uses.listTerrain;
    // Entries i to i + maxShowTerrainFront - 1 are passed over, because the stream will soon need
    // them in their own places: with i 10 and 5 in front, 10 to 14 stay untouched.
    for (int k = 0; k < i; ++k)
        if (matches(clones[static_cast<size_t>(k)])) return clones[static_cast<size_t>(k)].get();
    for (int k = i + maxShowTerrainFront; k < static_cast<int>(clones.size()); ++k)
        if (matches(clones[static_cast<size_t>(k)])) return clones[static_cast<size_t>(k)].get();
    return nullptr;
}

void TerrainController::PlaceSegment(GameObject* segment, bool handleSafe) {
    TerrainInformation* info = segment->GetComponent<TerrainInformation>();
    const float length = info ? info->lengthTerrain : 0.0f;
    // The first segment stands at pointCodeTerrain, a later one edge to edge with the last: after
    // a 20 long segment at 40, a 30 long one goes to 40 + 10 + 15 = 65 forwards, or to 15 in
    // reverse.
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        const TerrainInformation* last = Info(listShowTerrain.back());
        const float lastLength = last ? last->lengthTerrain : 0.0f;
        z = SegmentZ(listShowTerrain.size() - 1) + runFront * 0.5f * lastLength + runFront * 0.5f * length;
    }
    segment->transform()->SetLocalPosition({0.0f, 0.0f, z});
    segment->SetActive(true);
    if (info) info->Restart(handleSafe);
    listShowTerrain.emplace_back(segment);
}

// Lays the next segment at the queue's end. The scene index moves on by runFront even when a
// replacement is used or the entry is null, so the order of the scene is kept.
void TerrainController::AddNewTerrain(bool handleSafe) {
    if (TurnBonusAround(handleSafe)) return;
    const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
    const ListUseTerrain* uses = SceneUses(indexScenesNow);
    if (!codes || !uses || uses->listTerrain.empty()) return;
    const int count = static_cast<int>(uses->listTerrain.size());
    if (runCodeTerrain >= count) {
        // A bonus road does not loop: when its entries are used up nothing is added and the queue
        // runs out. Normal scenes start over.
        if (Modules::useBonus) return;
        runCodeTerrain = 0;
    }
    if (TerrainGuideRunning() && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
    const int i = runCodeTerrain;
    GameObject* segment = uses->listTerrain[static_cast<size_t>(i)].get();
    const TerrainInformation* candidate = Info(uses->listTerrain[static_cast<size_t>(i)]);
    if (candidate && runFront == 1) {
        const int choice = ChooseAlternative(*candidate);
        if (choice >= 0)
            if (GameObject* other = FindReplacement(*uses, i, candidate->listTerrainRan[static_cast<size_t>(choice)]))
                segment = other;
    }
    runCodeTerrain += runFront;
    if (segment) PlaceSegment(segment, handleSafe);
}

// --- Scenes -----------------------------------------------------------------------------------

// Another normal scene than the current one; with a single normal scene it is that one again.
int TerrainController::DrawNormalScene(int current) const {
    std::vector<int> others;
    for (int scene : listIndexScenesNormal)
        if (scene != current) others.push_back(scene);
    const std::vector<int>& pick = others.empty() ? listIndexScenesNormal : others;
    if (pick.empty()) return current;
    return pick[static_cast<size_t>(Random::Range(0, static_cast<int>(pick.size())))];
}

// Rebuilds the queue for a scene. A negative indexScene draws a normal one, but after a bonus
// scene the scene that was left for it is taken back once, whatever was asked. The direction,
// limits and start point must be set before the loop, as AddNewTerrain reads them.
void TerrainController::SetNewScene(int indexScene) {
    if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
    runFront = 1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    ClearQueue();
    const int current = indexScenesNow;
    int scene = indexScene;
    if (oldIndexScenesNow != -1) {
        scene = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    if (scene < 0) scene = DrawNormalScene(current);
    indexScenesNow = scene;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    if (Modules::statusGame == StatusGame::flyScene) SkipCoveredStart();
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(true);
}

// A balloon comes down on the first segment: one under a tunnel roof would catch the hero on the
// roof, so the scene starts at its next open segment and the tunnel is ridden into from its mouth.
void TerrainController::SkipCoveredStart() {
    const ListUseTerrain* uses = SceneUses(indexScenesNow);
    if (!uses || uses->listTerrain.empty()) return;
    const int count = static_cast<int>(uses->listTerrain.size());
    if (runCodeTerrain < 0 || runCodeTerrain >= count) runCodeTerrain = 0;
    // One full round at most: if every entry is covered, the index is back where it started. An
    // entry without information counts as open.
    for (int tried = 0; tried < count; ++tried) {
        const TerrainInformation* info = Info(uses->listTerrain[static_cast<size_t>(runCodeTerrain)]);
        if (!info || info->openAbove) return;
        runCodeTerrain = (runCodeTerrain + 1) % count;
    }
}

// Enters a random bonus scene from its end: the speed is saved and set to 0, the segments are laid
// from the last one back along -z, and after timeShowChest UpdateSpeedBack starts the track
// moving. TurnBonusAround undoes the reversal when the codes run out.
void TerrainController::SetBonusScene() {
    if (listIndexScenesBonus.empty()) return;
    if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0.0f;
    runFront = -1;
    ClearQueue();
    oldIndexScenesNow = indexScenesNow;
    indexScenesNow = listIndexScenesBonus[static_cast<size_t>(Random::Range(0, static_cast<int>(listIndexScenesBonus.size())))];
    const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
    runCodeTerrain = (codes ? static_cast<int>(codes->size()) : 0) - 1;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    for (int k = 0; k < maxShowTerrainBack; ++k) AddNewTerrain(true);
    Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

void TerrainController::ResetTerrain() {
    // Both delayed calls are dropped first; otherwise a restart would leave an old speed chain
    // running beside the new one.
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow = -1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    // The scene, the next index, the z of the first segment and the saved codes come from Modules,
    // so they must be in place before the call.
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    listCodeTerrain = Modules::listCodeTerrain;
    runFront = 1;
    difficulty.distance = 0.0f;
    ClearQueue();
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(k != 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// --- Speed ----------------------------------------------------------------------------------

void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;
        }
        Modules::speedGame += stepSpeedMove;
    }
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::UpdateSpeedBack() {
    // Starting from 0, thirteen calls reach 9.75 and the fourteenth 10.5, the first value not
    // below 10, where the chain ends.
    Modules::speedGame += kSpeedBackStep;
    if (Modules::speedGame < kSpeedBackTop) Invoke("UpdateSpeedBack", kSpeedBackRate);
}

// --- Every frame ----------------------------------------------------------------------------

// The track slides back a little when the run ends; true while that slide is what happens.
bool TerrainController::SlideAtGameOver() {
    if (Modules::statusGame != StatusGame::over || Modules::runGameOverEffect) return false;
    if (listShowTerrain.empty()) return true;
    // The starting z is noted once, so the slide is measured from where the track stood and not
    // from the last frame.
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = SegmentZ(0);
    }
    for (const Ref<GameObject>& segment : listShowTerrain)
        if (segment) segment->transform()->Translate({0.0f, 0.0f, speedEffect}, Space::World);
    // From the next frame on this method returns false and so does StreamMoves while the game is
    // over, so the track rests.
    if (SegmentZ(0) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
    return true;
}

bool TerrainController::StreamMoves() const {
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return false;
    if (TerrainShown(Modules::panelBGEffectBonus) && !Modules::runAffterDownBonus) return false;
    return !listShowTerrain.empty();
}

void TerrainController::MoveQueue(float step) {
    const float dz = -step * static_cast<float>(runFront);
    for (const Ref<GameObject>& segment : listShowTerrain)
        if (segment) segment->transform()->Translate({0.0f, 0.0f, dz}, Space::World);
}

// Takes the front segment off once it is out of the way. Forwards, a 40 long segment with
// destanShowMore 10 goes when its centre is at -30, its far edge 10 behind zero. In reverse the
// last segment decides: a new one is needed once its centre reaches -10. The queue must not be
// empty, which StreamMoves checks.
void TerrainController::RecycleBehind() {
    const TerrainInformation* first = Info(listShowTerrain.front());
    const float firstLength = first ? first->lengthTerrain : 0.0f;
    const bool behind = runFront == 1 ? SegmentZ(0) <= -0.5f * firstLength - destanShowMore
                                      : SegmentZ(listShowTerrain.size() - 1) >= -destanShowMore;
    if (!behind) return;
    // Switched off before AddNewTerrain, so that FindReplacement can pick this clone again.
    if (listShowTerrain.front()) listShowTerrain.front()->SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
}

std::string TerrainController::FormatScore(float score) {
    char digits[32];
    // Pads to seven digits, 1234 as 0001234; longer scores keep all their digits.
    std::snprintf(digits, sizeof digits, "%07d", Mathf::RoundToInt(score));
    return digits;
}

void TerrainController::AddScore(float step) {
    if (TerrainGuideRunning() || runFront != 1) return;
    difficulty.distance += step;
    Modules::scorePlayer += step * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
    if (Modules::textScorePlay) Modules::textScorePlay->text = FormatScore(Modules::scorePlayer);
}

void TerrainController::LateUpdate() {
    if (SlideAtGameOver() || !StreamMoves()) return;
    const float step = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * Time::deltaTime;
    // The order matters: RecycleBehind tests the positions after the move, and the marker compares
    // the score that AddScore has just raised.
    MoveQueue(step);
    RecycleBehind();
    AddScore(step);
    UpdateHighScoreMarker();
}

// --- High-score marker ------------------------------------------------------------------------

void TerrainController::UpdateHighScoreMarker() {
    if (!TerrainShown(Modules::panelHighScoreNow)) return;
    if (Modules::scorePlayer < Modules::totalScoreNow) {
        if (Modules::textHighScore)
            Modules::textHighScore->text = std::to_string(Mathf::RoundToInt(Modules::totalScoreNow - Modules::scorePlayer));
        return;
    }
    PassHighScore();
}

// The three rival lists run in step, with the current target last. The panel shows that last
// entry, so the next one is at remaining - 2: of three, entry 2 is passed and entry 1 comes up.
// With no entries, the marker carries the playHighScore text and the panel closes.
void TerrainController::PassHighScore() {
    GameObject* panel = Modules::panelHighScoreNow.get();
    Transform* avatarChild = panel->transform()->Find("Avatar");
    auto* avatar = avatarChild ? avatarChild->gameObject()->GetComponent<Image>() : nullptr;
    const std::shared_ptr<Sprite> picture = avatar ? avatar->sprite : nullptr;
    auto& scores = Modules::fbHighScore;
    auto& names = Modules::fbNameEnemy;
    auto& avatars = Modules::fbAvatarEnemy;
    const size_t remaining = std::min({scores.size(), names.size(), avatars.size()});
    if (remaining == 0) {
        CreateEffectAvatar(picture, TerrainLocalized(AllLanguages::playHighScore));
        panel->SetActive(false);
        return;
    }
    Transform* textChild = panel->transform()->Find("TextHighScore");
    const auto* label = textChild ? textChild->gameObject()->GetComponent<Text>() : nullptr;
    CreateEffectAvatar(picture, label ? label->text : std::string());
    if (remaining == 1) {
        panel->SetActive(false);
    } else {
        if (avatar) avatar->sprite = Modules::iconAvatarNull;
        const size_t next = remaining - 2;
        LoadImage(avatars[next]);
        std::string upper = names[next];
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        SetChildText(panel, "TextHighScore", upper);
        Modules::totalScoreNow = scores[next];
    }
    scores.pop_back();
    names.pop_back();
    avatars.pop_back();
}

void TerrainController::CreateEffectAvatar(const std::shared_ptr<Sprite>& sprite, const std::string& text) {
    const float now = static_cast<float>(Time::time);
    // A negative oldTimeEffect means no marker yet. A call within 0.2 seconds of the last marker
    // is dropped, not delayed.
    if (oldTimeEffect >= 0.0f && now - oldTimeEffect < kMarkerGap) return;
    if (!effectAvatar) return;
    oldTimeEffect = now;
    GameObject* marker = Instantiate(effectAvatar.get(), Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    if (containEffectAvatar) marker->transform()->SetParent(containEffectAvatar->transform(), false);
    marker->SetActive(true);
    SetChildSprite(marker, "Avatar", sprite);
    SetChildText(marker, "TextHighScore", text);
    Destroy(marker, kMarkerLife);
}

void TerrainController::LoadImage(const std::string& url) {
    const float now = static_cast<float>(Time::time);
    if (oldTimeLoad >= 0.0f && now - oldTimeLoad < kMarkerGap) return;
    oldTimeLoad = now;
    StartCoroutine(DownloadAvatar(url));
}

// The url is taken by value because the coroutine outlives the call that started it, and the list
// entry it came from may be popped while the picture loads.
Routine TerrainController::DownloadAvatar(std::string url) {
    const std::shared_ptr<WebRequest> request = WebRequests::GetPicture(url);
    while (!request->isDone()) co_await WaitForSeconds(kAvatarPoll);
    const PixelImage* image = request->image();
    if (url == "Null" || !image || image->empty() || !Modules::panelHighScoreNow) co_return;
    const PixelImage cut = ImageCodec::CutAvatar(*image);
    auto texture = Texture::Create(cut.width, cut.height, cut.pixels.data());
    SetChildSprite(Modules::panelHighScoreNow.get(), "Avatar", Sprite::Create(texture));
}

// --- Resume point -----------------------------------------------------------------------------

int TerrainController::FirstQueuedCodeIndex() const {
    // Assumes a full queue: next index 7 with 5 in front gives 2. After a wrap, 2 - 5 = -3 is
    // counted from the scene's end, 17 of 20 codes, or in the guide from its short loop, 2 of 5.
    int index = runCodeTerrain - maxShowTerrainFront;
    if (index < 0) {
        const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
        index += TerrainGuideRunning() ? maxShowTerrainFront : (codes ? static_cast<int>(codes->size()) : 0);
    }
    return index;
}

// The second segment either shows behind the menu too, or is still far enough away.
bool TerrainController::FirstStaysForMenu() const {
    const TerrainInformation* second = Info(listShowTerrain[1]);
    if (!second) return false;
    // The second one is far enough when its near edge is at least destanShowMore ahead of zero:
    // with 10 and a length of 40, from z 30 on.
    return second->supportMenu || SegmentZ(1) >= 0.5f * second->lengthTerrain + destanShowMore;
}

float TerrainController::HeroGroundHeight() const {
    const auto* hero = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    return hero ? hero->GetGroundNear() : 0.0f;
}

// Returns the scene, code index, z of the first segment and ground height, all zero outside the
// normal scenes. Though const, it rewrites listCodeTerrain, leaving it empty when it has to fall
// back to an earlier entry.
Vector4 TerrainController::GetPointRunTerrain() const {
    const auto& normal = listIndexScenesNormal;
    if (std::find(normal.begin(), normal.end(), indexScenesNow) == normal.end()) return Vector4(0.0f);
    Vector4 point(static_cast<float>(indexScenesNow), 0.0f, 0.0f, HeroGroundHeight());
    listCodeTerrain.clear();
    const int index = FirstQueuedCodeIndex();
    point.y = static_cast<float>(index);
    const TerrainInformation* first = listShowTerrain.empty() ? nullptr : Info(listShowTerrain.front());
    if (listShowTerrain.size() < 2 || (first && first->supportMenu && FirstStaysForMenu())) {
        point.z = listShowTerrain.empty() ? 0.0f : SegmentZ(0);
        GetListCodeTerrainNow();
        return point;
    }
    // Here the queue cannot stand exactly where it is, so the first segment's z and the ground
    // height go back to zero.
    point.z = 0.0f;
    point.w = 0.0f;
    if (first && first->supportMenu) {
        GetListCodeTerrainNow();
        return point;
    }
    // Falls back to the nearest earlier entry that supports the menu, or -1 if there is none. The
    // search starts one before index and is held to the list's end.
    point.y = -1.0f;
    if (const ListUseTerrain* uses = SceneUses(indexScenesNow))
        for (int k = std::min(index, static_cast<int>(uses->listTerrain.size())) - 1; k >= 0; --k) {
            const TerrainInformation* info = Info(uses->listTerrain[static_cast<size_t>(k)]);
            if (info && info->supportMenu) {
                point.y = static_cast<float>(k);
                break;
            }
        }
    return point;
}

// Writes one code per queued segment, an empty one where the information is missing, so the places
// match what ChooseAlternative takes off one by one.
void TerrainController::GetListCodeTerrainNow() const {
    std::string joined;
    for (size_t k = 0; k < listShowTerrain.size(); ++k) {
        const TerrainInformation* info = Info(listShowTerrain[k]);
        if (k > 0) joined += ";";
        joined += info ? info->codeTerrain : std::string();
    }
    listCodeTerrain = joined;
}

const MethodTable* TerrainController::Methods() const {
    static const MethodTable t = MethodTable::Of<TerrainController>()
                                     .Add("UpdateSpeedMap", &TerrainController::UpdateSpeedMap)
                                     .Add("UpdateSpeedBack", &TerrainController::UpdateSpeedBack);
    return &t;
}

}  // namespace kv
