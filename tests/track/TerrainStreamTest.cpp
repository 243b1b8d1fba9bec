/*
 * Checks how a pool clones track segments frame by frame and how a stream lays those clones out as
 * a moving queue. The usual path is to describe templates, fill the pool, create the stream and
 * call ResetTerrain, then look at the codes and z positions in the queue. Speed, score, resume
 * point and tutorial flag travel through static fields of Modules, so a test sets them before the
 * call that reads them. Recycling is driven either by running frames or by hand, by dropping the
 * front segment and asking for a new one.
 */
#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/core/Mathf.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"
#include "tests/track/TrackFixture.h"

namespace kv {
namespace {

// Lengths grow by one, so Lettered(3) gives A 10, B 11 and C 12. Unequal lengths expose spacing
// that does not take half of each neighbour.
std::vector<SegmentPlan> Lettered(int count, float length = 10.0f) {
    std::vector<SegmentPlan> plans;
    for (int i = 0; i < count; ++i) plans.push_back({std::string(1, static_cast<char>('A' + i)), length + i});
    return plans;
}

std::vector<std::string> Codes(const std::vector<SegmentPlan>& plans) {
    std::vector<std::string> codes;
    for (const auto& s : plans) codes.push_back(s.code);
    return codes;
}

using TerrainStreamTest = TrackFixture;

TEST_F(TerrainStreamTest, PoolMakesOneInactiveCloneEachStepAndReportsProgress) {
    auto plans = Lettered(3);
    CreatePoolTerrains* pool = MakePool(plans, {{"A", "B", "A"}, {"C", "C"}});
    EXPECT_EQ(pool->GetPercent(), 0.0f);
    pool->CallStart();
    // Three and two codes make five clones from three templates: the total counts occurrences, not
    // templates.
    EXPECT_EQ(pool->totalObject, 5);
    std::vector<float> seen;
    while (!pool->Filled()) {
        Frames(1);
        seen.push_back(pool->GetPercent());
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(pool->GetPercent(), 1.0f);
    ASSERT_EQ(pool->listUseTerrain.size(), 2u);
    const auto& first = pool->listUseTerrain[0].listTerrain;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0].get(), first[2].get());  // every occurrence of a code has its own clone
    for (const auto& scene : pool->listUseTerrain)
        for (const auto& clone : scene.listTerrain) {
            EXPECT_FALSE(clone->activeSelf());
            EXPECT_EQ(clone->transform()->parent(), pool->transform());
        }
    EXPECT_EQ(first[2]->GetComponent<TerrainInformation>()->codeTerrain, "A");
}

TEST_F(TerrainStreamTest, PoolWithNothingToMakeIsDoneAtOnce) {
    CreatePoolTerrains* pool = MakePool({}, {});
    pool->CallStart();
    // No frame runs here: zero of zero clones must already read as complete, or a wait for 1 would
    // not end.
    EXPECT_FLOAT_EQ(pool->GetPercent(), 1.0f);
}

TEST_F(TerrainStreamTest, SegmentsAreLaidEndToEndFromTheResumePoint) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans)}));
    // This becomes the centre of the first segment, so it must be set before ResetTerrain. The
    // four centres come out at 2, 12.5, 24 and 36.5.
    Modules::pointRunTerrain = 2.0f;
    TerrainController* stream = MakeStream({0}, {});
    stream->ResetTerrain();
    EXPECT_EQ(QueueCodes(*stream), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Lengths 10, 11, 12, 13: each next centre is half of both lengths further.
    const auto z = QueueZ(*stream);
    EXPECT_FLOAT_EQ(z[0], 2.0f);
    EXPECT_FLOAT_EQ(z[1], 2.0f + 5.0f + 5.5f);
    EXPECT_FLOAT_EQ(z[2], z[1] + 5.5f + 6.0f);
    EXPECT_FLOAT_EQ(z[3], z[2] + 6.0f + 6.5f);
    EXPECT_EQ(stream->runCodeTerrain, 4);
}

// With six codes and a window of four, normal play goes from index 5 back to 0, so the seventh
// segment is A again. The tutorial goes back after index 3, so its fifth segment is already A.
TEST_F(TerrainStreamTest, CodesWrapAtTheEndAndTheTutorialLoopsOverTheFirstWindow) {
    struct Case { const char* guide; std::vector<std::string> expected; };
    const std::vector<Case> cases = {
        {"NO", {"A", "B", "C", "D", "E", "F", "A", "B", "C", "D"}},
        {"YES", {"A", "B", "C", "D", "A", "B", "C", "D", "A", "B"}},
    };
    for (const Case& c : cases) {
        auto plans = Lettered(6);
        FillPool(MakePool(plans, {Codes(plans)}));
        Modules::gameGuide = c.guide;
        TerrainController* stream = MakeStream({0}, {});
        stream->ResetTerrain();
        std::vector<std::string> placed = QueueCodes(*stream);
        // Clones leave the queue before they are needed again, as recycling does.
        while (placed.size() < c.expected.size()) {
            stream->listShowTerrain.front()->SetActive(false);
            stream->listShowTerrain.erase(stream->listShowTerrain.begin());
            stream->AddNewTerrain(false);
            placed.push_back(QueueCodes(*stream).back());
        }
        EXPECT_EQ(placed, c.expected) << "tutorial " << c.guide;
        engine_->DestroyAll();
    }
}

TEST_F(TerrainStreamTest, TheFirstSegmentIsRecycledExactlyAtTheMargin) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans)}));
    TerrainController* stream = MakeStream({0}, {});
    stream->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    GameObject* first = stream->listShowTerrain.front().get();
    // At -0.5 * 10 - 15 = -20 the first segment goes this frame.
    for (const auto& s : stream->listShowTerrain) s->transform()->Translate({0.0f, 0.0f, -20.0f + 1e-4f}, Space::World);
    // At zero speed the frames do not move the track, so the two Translate calls alone decide
    // where the segment lies: first 0.0001 above -20, then on it.
    Modules::speedGame = 0.0f;
    Frames(1);
    EXPECT_EQ(stream->listShowTerrain.front().get(), first);
    for (const auto& s : stream->listShowTerrain) s->transform()->Translate({0.0f, 0.0f, -1e-4f}, Space::World);
    Frames(1);
    EXPECT_NE(stream->listShowTerrain.front().get(), first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(QueueCodes(*stream), (std::vector<std::string>{"B", "C", "D", "E"}));
}

TEST_F(TerrainStreamTest, AlternativesReplaceOnlyWithAnIdleCloneOutsideTheWindow) {
    // Scene: A(alt X) B C D E X. The X clone at index 5 lies outside window 0..3.
    std::vector<SegmentPlan> plans = {{"A", 10, {"X"}, 100}, {"B"}, {"C"}, {"D"}, {"E"}, {"X"}};
    struct Case { int percent; std::vector<std::string> scene; const char* firstCode; };
    const std::vector<Case> cases = {
        {0, {"A", "B", "C", "D", "E", "X"}, "A"},    // never tried
        {100, {"A", "B", "C", "D", "E", "X"}, "X"},  // found beyond the window
        {100, {"A", "B", "X", "C", "D", "E"}, "A"},  // the only X is inside the window
    };
    for (const Case& c : cases) {
        // 0 and 100 take chance out of the choice. The value must change before MakePool, which
        // copies it into the template.
        plans[0].percentRan = c.percent;
        CreatePoolTerrains* pool = MakePool(plans, {c.scene});
        FillPool(pool);
        TerrainController* stream = MakeStream({0}, {});
        stream->ResetTerrain();
        EXPECT_EQ(QueueCodes(*stream)[0], c.firstCode) << c.percent;
        EXPECT_EQ(stream->runCodeTerrain, 4);  // the code index advances also after a replacement
        engine_->DestroyAll();
    }
}

TEST_F(TerrainStreamTest, SavedCodesReplayTheAlternativesThatWereShown) {
    std::vector<SegmentPlan> plans = {{"A", 10, {"Y", "X"}, 0}, {"B"}, {"C"}, {"D"}, {"E"}, {"X"}, {"Y"}};
    FillPool(MakePool(plans, {{"A", "B", "C", "D", "E", "X", "Y"}}));
    // Codes are matched by position. X is an alternative of A and is shown although percentRan is
    // 0; Q is no alternative of C, so C stays.
    Modules::listCodeTerrain = "X;B;Q;D";
    TerrainController* stream = MakeStream({0}, {});
    stream->ResetTerrain();
    EXPECT_EQ(QueueCodes(*stream), (std::vector<std::string>{"X", "B", "C", "D"}));
    EXPECT_EQ(stream->listCodeTerrain, "");
}

TEST_F(TerrainStreamTest, ResumePointRestoresTheSamePlaceAndCodes) {
    std::vector<SegmentPlan> plans = {{"A"}, {"B", 10, {"Z"}, 100}, {"C"}, {"D"}, {"E"}, {"F"}, {"Z"}};
    FillPool(MakePool(plans, {{"A", "B", "C", "D", "E", "F", "Z"}}));
    TerrainController* stream = MakeStream({0}, {});
    stream->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.5f;
    // B is always replaced by Z, the clone beyond the window.
    for (int guard = 0; guard < 5000 && QueueCodes(*stream)[0] != "Z"; ++guard) Frames(1);
    // Z reaches the front once A has been recycled, and by then E has joined the end. If the guard
    // ran out first, the test stops here.
    ASSERT_EQ(QueueCodes(*stream)[0], "Z");
    const std::vector<std::string> codes = QueueCodes(*stream);
    const float firstZ = QueueZ(*stream)[0];
    // Index 1 is the place of B in the scene; the saved list records that Z stood there instead.
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 1);
    EXPECT_EQ(Modules::listCodeTerrain, "Z;C;D;E");
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, firstZ);
    Modules::statusGame = StatusGame::menu;
    // The queue is built anew from the saved index, codes and point, so equal codes and z show
    // that these three are enough.
    stream->ResetTerrain();
    EXPECT_EQ(QueueCodes(*stream), codes);
    EXPECT_FLOAT_EQ(QueueZ(*stream)[0], firstZ);
}

TEST_F(TerrainStreamTest, ResumePointCases) {
    auto plans = Lettered(6);
    plans[0].supportMenu = false;
    plans[1].supportMenu = false;
    FillPool(MakePool(plans, {Codes(plans), Codes(plans)}));
    TerrainController* stream = MakeStream({0}, {1});
    Modules::indexRunTerrain = 0;
    stream->ResetTerrain();
    // The window starts at A, which like B does not support the menu, so y is -1 instead of a code
    // index. Starting at C, below, y is 2.
    const Vector4 nowhere = stream->GetPointRunTerrain();
    EXPECT_EQ(nowhere.y, -1.0f);  // neither the first segment nor any earlier clone may show behind the menu
    Modules::indexRunTerrain = 2;
    stream->ResetTerrain();
    const Vector4 here = stream->GetPointRunTerrain();
    EXPECT_EQ(here, Vector4(0.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_EQ(stream->listCodeTerrain, "C;D;E;F");
    stream->indexScenesNow = 1;  // a bonus scene is never a place to resume
    EXPECT_EQ(stream->GetPointRunTerrain(), Vector4(0.0f));
}

TEST_F(TerrainStreamTest, BonusSceneIsLaidInReverseThenTurnsRound) {
    auto normal = Lettered(6);
    std::vector<SegmentPlan> bonus = {{"P", 12}, {"Q", 12}, {"R", 12}, {"S", 12}, {"T", 12}, {"U", 12}, {"V", 12}};
    auto all = normal;
    all.insert(all.end(), bonus.begin(), bonus.end());
    FillPool(MakePool(all, {Codes(normal), Codes(bonus)}));
    TerrainController* stream = MakeStream({0}, {1});
    stream->ResetTerrain();
    Modules::speedGame = 1.2f;
    stream->SetBonusScene();
    // The bonus scene is laid from its last code back towards its first, along negative z. All
    // lengths are 12, so the centres lie 12 apart.
    EXPECT_EQ(QueueCodes(*stream), (std::vector<std::string>{"V", "U", "T", "S", "R"}));
    EXPECT_EQ(QueueZ(*stream), (std::vector<float>{0.0f, -12.0f, -24.0f, -36.0f, -48.0f}));
    EXPECT_EQ(Modules::speedGame, 0.0f);
    EXPECT_EQ(stream->runFront, -1);
    Modules::useBonus = true;
    // Repeats by hand what a frame does at the margin. The front clone is switched off before a
    // segment is added because it may be needed at once: the third call removes T and lays T
    // again.
    const auto recycle = [stream] {
        stream->listShowTerrain.front()->SetActive(false);
        stream->listShowTerrain.erase(stream->listShowTerrain.begin());
        stream->AddNewTerrain(true);
    };
    recycle();
    recycle();
    EXPECT_EQ(QueueCodes(*stream), (std::vector<std::string>{"T", "S", "R", "Q", "P"}));
    EXPECT_EQ(stream->runFront, -1);
    recycle();  // the codes are used up: the queue turns round and runs forward from index 4
    EXPECT_EQ(stream->runFront, 1);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    // T has left, the remaining S, R, Q, P are turned to P, Q, R, S, and index 4 is laid after
    // them.
    EXPECT_EQ(QueueCodes(*stream), (std::vector<std::string>{"P", "Q", "R", "S", "T"}));
    EXPECT_FLOAT_EQ(QueueZ(*stream).back(), QueueZ(*stream)[3] + 12.0f);
    recycle();
    recycle();
    EXPECT_EQ(QueueCodes(*stream).back(), "V");
    recycle();  // with the bonus road on, the scene ends with its last code
    EXPECT_EQ(QueueCodes(*stream).back(), "V");
    EXPECT_EQ(stream->listShowTerrain.size(), 4u);
    stream->SetNewScene(-1);
    EXPECT_EQ(stream->indexScenesNow, 0);  // back to the scene before the bonus
}

TEST_F(TerrainStreamTest, SpeedBackClimbsInQuarterSecondsToTenAndAHalf) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans)}));
    TerrainController* stream = MakeStream({0}, {});
    Modules::speedGame = 0.0f;
    int calls = 0;
    // The method schedules its own next call. Cancelling that and calling directly avoids waiting
    // for frames, and IsInvoking then tells whether another step was wanted. Nothing is pending
    // before the first pass, hence calls == 0.
    while (calls < 20 && (calls == 0 || stream->IsInvoking("UpdateSpeedBack"))) {
        stream->CancelInvoke("UpdateSpeedBack");
        stream->UpdateSpeedBack();
        ++calls;
    }
    // From 0 to 10.5 in fourteen calls is 0.75 a call on average.
    EXPECT_EQ(calls, 14);
    EXPECT_FLOAT_EQ(Modules::speedGame, 10.5f);
}

TEST_F(TerrainStreamTest, NextNormalSceneIsAnotherOneOrTheOnlyOne) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans), Codes(plans), Codes(plans)}));
    TerrainController* single = MakeStream({0}, {});
    single->ResetTerrain();
    // The pool holds three scenes but this stream lists just scene 0, so it must be able to choose
    // the same one again.
    single->SetNewScene(-1);
    EXPECT_EQ(single->indexScenesNow, 0);
    EXPECT_EQ(single->listShowTerrain.size(), 4u);
    TerrainController* many = MakeStream({0, 2}, {});
    // With two scenes, a random pick that allowed repeats would pass twenty rounds about once in a
    // million runs (1 in 2^20).
    for (int k = 0; k < 20; ++k) {
        const int before = many->indexScenesNow;
        many->SetNewScene(-1);
        EXPECT_NE(many->indexScenesNow, before);
    }
}

TEST_F(TerrainStreamTest, DistanceScoreAndSpeedGrowInPlay) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans)}));
    TerrainController* stream = MakeStream({0}, {});
    stream->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::xPointPlayer = 2;
    // The score below is compared with this starting speed although the speed grows a little; the
    // tolerance of 0.1 leaves room for that.
    const float speed = Modules::speedGame;
    Frames(60 * 10);
    // Two speed steps by 6 s (after 3 s and 6 s), three by 9 s.
    EXPECT_NEAR(Modules::speedGame, speed + 3 * stream->stepSpeedMove, 1e-5f);
    // 0.75 x speed x 2 points per second, for ten seconds.
    EXPECT_NEAR(Modules::scorePlayer, 0.75f * speed * 2.0f * 10.0f, 0.1f);
    Modules::gameGuide = "YES";
    const float before = Modules::scorePlayer;
    Frames(10);
    EXPECT_EQ(Modules::scorePlayer, before);  // the tutorial scores nothing
}

TEST_F(TerrainStreamTest, SpeedStopsAtItsMaximum) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans)}));
    TerrainController* stream = MakeStream({0}, {});
    Modules::statusGame = StatusGame::play;
    // Starting slightly past the maximum shows that the step brings the value back to it and does
    // not merely stop adding.
    Modules::speedGame = Modules::maxSpeedGame + 0.0005f;
    stream->UpdateSpeedMap();
    EXPECT_FLOAT_EQ(Modules::speedGame, Modules::maxSpeedGame);
    EXPECT_FALSE(stream->IsInvoking("UpdateSpeedMap"));
}

TEST_F(TerrainStreamTest, PassingTheLastFriendShowsTheMarkerAndHidesThePanel) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans)}));
    TerrainController* stream = MakeStream({0}, {});
    GameObject* marker = GameObject::Create("EffectAvatar");
    // The marker serves as a template and stays off; the copy that is shown appears under
    // containEffectAvatar.
    marker->SetActive(false);
    GameObject::Create("Avatar", marker->transform())->AddComponent<Image>();
    GameObject::Create("TextHighScore", marker->transform())->AddComponent<Text>();
    stream->effectAvatar = marker;
    stream->containEffectAvatar = GameObject::Create("Markers");
    GameObject* panel = GameObject::Create("PanelHighScore");
    GameObject::Create("Avatar", panel->transform())->AddComponent<Image>();
    auto* label = GameObject::Create("TextHighScore", panel->transform())->AddComponent<Text>();
    label->text = "ANNA";
    Modules::panelHighScoreNow = panel;
    Modules::textHighScore = label;
    Modules::totalScoreNow = 20.0f;
    // The three lists run in parallel, one entry per friend, and must lose that entry together.
    Modules::fbHighScore = {20.0f};
    Modules::fbNameEnemy = {"Anna"};
    Modules::fbAvatarEnemy = {"Null"};
    stream->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.0f;
    Frames(60);
    EXPECT_EQ(label->text, std::to_string(Mathf::RoundToInt(20.0f - Modules::scorePlayer)));
    // The countdown of missing points has overwritten the name, so it is put back before the
    // friend is passed.
    label->text = "ANNA";
    // This is the friend's own score, so one more frame is enough to pass.
    Modules::scorePlayer = 20.0f;
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Modules::fbHighScore.empty() && Modules::fbNameEnemy.empty() && Modules::fbAvatarEnemy.empty());
    ASSERT_EQ(stream->containEffectAvatar->transform()->childCount(), 1);
    Transform* shown = stream->containEffectAvatar->transform()->GetChild(0);
    EXPECT_EQ(shown->Find("TextHighScore")->gameObject()->GetComponent<Text>()->text, "ANNA");
    // Sixty frames make a second, so seventy leave a margin of ten.
    Frames(70);  // the marker lives one second
    EXPECT_EQ(stream->containEffectAvatar->transform()->childCount(), 0);
}

// Seven digits is a minimum width, so 12345678 keeps all eight; it lies below 2^24, where a float
// still holds whole numbers exactly. 2.5 and 3.5 go to their even neighbours 2 and 4, while
// rounding halves up would give 3 for the first.
TEST(TerrainScoreText, PadsToSevenDigitsRoundingHalvesToEven) {
    EXPECT_EQ(TerrainController::FormatScore(42.0f), "0000042");
    EXPECT_EQ(TerrainController::FormatScore(12345678.0f), "12345678");
    EXPECT_EQ(TerrainController::FormatScore(2.5f), "0000002");
    EXPECT_EQ(TerrainController::FormatScore(3.5f), "0000004");
}

TEST_F(TerrainStreamTest, GameOverSlidesTheTrackBackAQuarterUnitPerFrame) {
    auto plans = Lettered(6);
    FillPool(MakePool(plans, {Codes(plans)}));
    TerrainController* stream = MakeStream({0}, {});
    stream->ResetTerrain();
    Modules::statusGame = StatusGame::over;
    const float start = QueueZ(*stream)[0];
    int frames = 0;
    // A quarter has an exact binary form, so twelve steps add up to 3.0 without drift and the
    // thirteenth, at 3.25, is the first past the limit. The limit of 100 ends the loop if the flag
    // is not set.
    while (!Modules::runGameOverEffect && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 13);  // 12 x 0.25 = 3.0 is not more than 3
    EXPECT_FLOAT_EQ(QueueZ(*stream)[0], start + 13 * 0.25f);
    Frames(5);
    EXPECT_FLOAT_EQ(QueueZ(*stream)[0], start + 13 * 0.25f);
}

}  // namespace
}  // namespace kv
