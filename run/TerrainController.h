#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "run/RunDifficulty.h"
#include "run/TerrainCommands.h"
#include "state/RunHooks.h"

namespace kv {

class CreatePoolTerrains;
class Sprite;
class TerrainInformation;
struct ListUseTerrain;

// The track stream on the main camera: a short queue of pooled segments moved towards the hero,
// recycled behind it and refilled at the far end, scene by scene; bonus scenes run in reverse.
// It also speeds the game up, counts the distance score, drives the high-score marker and works
// out where the run can be resumed from the menu.
class TerrainController final : public Component, public TerrainCommands, public TerrainStreamHook {
    KV_COMPONENT(TerrainController)
public:
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4;
    int originMaxShowBack = 4;
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;
    Ref<GameObject> effectAvatar;
    Ref<GameObject> containEffectAvatar;
    float distanEffect = 3.0f;
    float speedEffect = 0.25f;
    // Barrier density and kinds by distance run; authored on the scene.
    RunDifficulty difficulty;

    int indexScenesNow = 0;
    int oldIndexScenesNow = -1;
    int runFront = 1;
    std::vector<Ref<GameObject>> listShowTerrain;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0.0f;
    mutable std::string listCodeTerrain;  // the resume-point query rewrites it
    Ref<CreatePoolTerrains> poolTerrains;
    float oldSpeedGame = 1.0f;
    float pointFirst = 0.0f;
    float oldTimeEffect = -1.0f;
    float oldTimeLoad = -1.0f;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void ResetTerrain() override;
    GameObject* FirstShownSegment() const override;
    void AddNewTerrain(bool handleSafe);
    void SetNewScene(int indexScene);
    void SetBonusScene();
    Vector4 GetPointRunTerrain() const override;
    std::string CurrentCodeList() const override { return listCodeTerrain; }
    void GetListCodeTerrainNow() const;
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    void CreateEffectAvatar(const std::shared_ptr<Sprite>& sprite, const std::string& text);
    void LoadImage(const std::string& url);

    // The far end of the queue of the stream in play, where air pickups are attached.
    static GameObject* LastQueuedSegment();
    // The difficulty of the stream in play; null when there is none.
    static const RunDifficulty* CurrentDifficulty();
    // The queued segments of the stream in play, nearest first; null when there is none.
    static const std::vector<Ref<GameObject>>* ShownSegments();
    // How far the stream in play moves towards the hero per second; 0 when there is none.
    static float StreamSpeedPerSecond();
    // Seven digits at least, rounded halves to even: 42 reads "0000042".
    static std::string FormatScore(float score);

    const MethodTable* Methods() const override;

private:
    const std::vector<std::string>* SceneCodes(int scene) const;
    const ListUseTerrain* SceneUses(int scene) const;
    static TerrainInformation* Info(const Ref<GameObject>& segment);
    float SegmentZ(size_t index) const;
    void ClearQueue();
    bool TurnBonusAround(bool handleSafe);
    int ChooseAlternative(const TerrainInformation& candidate);
    GameObject* FindReplacement(const ListUseTerrain& uses, int i, const std::string& code) const;
    void PlaceSegment(GameObject* segment, bool handleSafe);
    int DrawNormalScene(int current) const;
    void SkipCoveredStart();
    bool SlideAtGameOver();
    bool StreamMoves() const;
    void MoveQueue(float step);
    void RecycleBehind();
    void AddScore(float step);
    void UpdateHighScoreMarker();
    void PassHighScore();
    int FirstQueuedCodeIndex() const;
    bool FirstStaysForMenu() const;
    float HeroGroundHeight() const;
    Routine DownloadAvatar(std::string url);

    static inline Ref<TerrainController> main_;
};

}  // namespace kv
