// The run's framing through the real camera of the real main game scene: the hero stays on the
// screen and clear of the item buttons in every lane, jumping, rolling and on the board, the chaser
// running behind never covers him, and after a crash the chaser stops beside the fallen hero.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/karvolin/GameSystems.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "run/BarrierInformation.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/ItemInformation.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"
#include "tests/support/InProcessGame.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A box on the canvas (units of the 480 x 800 reference, y up).
struct Box {
    Vector2 lo{1e9f}, hi{-1e9f};
    bool inFront = true;
    void Add(const Vector2& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    float Area() const { return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y); }
    float Overlap(const Box& o) const {
        const Vector2 a = glm::max(lo, o.lo), b = glm::min(hi, o.hi);
        return std::max(0.0f, b.x - a.x) * std::max(0.0f, b.y - a.y);
    }
};

// The rectangle on the canvas that a figure's drawn meshes cover, seen through the camera.
Box ProjectFigure(const Camera& camera, GameObject* figure) {
    Box box;
    for (MeshRenderer* r : figure->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->gameObject()->activeInHierarchy() || !r->mesh) continue;
        const Matrix4& toWorld = r->transform()->localToWorldMatrix();
        for (const Vertex& vertex : r->mesh->vertices()) {
            const Vector3 world = Vector3(toWorld * Vector4(vertex.position, 1.0f));
            const Vector3 v = camera.WorldToViewportPoint(world);
            if (v.z <= camera.nearClipPlane) box.inFront = false;
            const Vector2 screen{v.x * static_cast<float>(camera.pixelWidth()), v.y * static_cast<float>(camera.pixelHeight())};
            box.Add(Canvas::ScreenToCanvas(screen));
        }
    }
    return box;
}

class CameraFraming : public test::InProcessGame {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnterMainGame("framing", true));  // input, physics, clips: the game's own
        // Both run-start item buttons show: the framing must keep the hero clear of them.
        Modules::totalHeadStart = 2;
        Modules::totalScoreBooster = 2;
        ASSERT_NO_FATAL_FAILURE(StartRun());
        RunSeconds(1.5f);  // the camera has swung in behind the hero
        hero_ = Modules::mainCharacter->GetComponent<HeroController>();
        ASSERT_TRUE(hero_);
    }

    Box HeroBox() const { return ProjectFigure(*Camera::main(), Modules::mainCharacter.get()); }
    static std::vector<Box> ItemButtons() {
        std::vector<Box> boxes;
        if (!Modules::containButtonBuy) return boxes;
        for (Transform* child : Modules::containButtonBuy->transform()->children()) {
            if (!child->gameObject()->activeInHierarchy()) continue;
            const auto* rect = child->gameObject()->GetComponent<RectTransform>();
            if (!rect) continue;
            const UiRect r = rect->CanvasRect();
            Box b;
            b.Add(r.min());
            b.Add(r.max());
            boxes.push_back(b);
        }
        return boxes;
    }
    EnemyController* Chaser() const {
        auto* page = Camera::main()->gameObject()->GetComponent<PageMainGame>();
        return page && page->createEnemyLeft ? page->createEnemyLeft->GetComponent<EnemyController>() : nullptr;
    }

    // Every frame for a while: the whole hero on the screen, under no item button.
    void ExpectFramedFor(float seconds, const std::string& what) {
        const UiRect screen = Canvas::Bounds();
        const std::vector<Box> buttons = ItemButtons();
        ASSERT_FALSE(buttons.empty()) << "the item buttons show";
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int f = 0; f < frames; ++f) {
            RunSeconds(1.0f / 60.0f);
            const Box hero = HeroBox();
            ASSERT_TRUE(hero.inFront) << what << " frame " << f;
            ASSERT_GE(hero.lo.x, screen.x) << what << " frame " << f;
            ASSERT_LE(hero.hi.x, screen.x + screen.width) << what << " frame " << f;
            ASSERT_GE(hero.lo.y, screen.y) << what << " frame " << f;
            ASSERT_LE(hero.hi.y, screen.y + screen.height) << what << " frame " << f;
            for (const Box& b : buttons) ASSERT_EQ(hero.Overlap(b), 0.0f) << what << " frame " << f << " under an item button";
            if (EnemyController* chaser = Chaser(); chaser && chaser->gameObject()->activeInHierarchy()) {
                const Box c = ProjectFigure(*Camera::main(), chaser->gameObject());
                if (c.Area() > 0.0f) {
                    ASSERT_LT(hero.Overlap(c), kMostCovered * hero.Area()) << what << " frame " << f << " behind the chaser";
                }
            }
            heightsSeen_.push_back(hero.hi.y - hero.lo.y);
        }
    }

    static constexpr float kMostCovered = 0.25f;
    HeroController* hero_ = nullptr;
    std::vector<float> heightsSeen_;
};

// The first run is the tutorial: no barrier stands, and each hint asks for the next move in turn.
TEST_F(CameraFraming, TheHeroStaysInViewAndClearOfTheItemButtonsInEveryLaneAndMove) {
    ExpectFramedFor(0.5f, "middle lane");
    Input::InjectGesture(Gesture::SwipeLeft);
    ExpectFramedFor(1.0f, "to the left lane");
    ASSERT_NEAR(Modules::mainCharacter->transform()->position().x, -5.0f, 0.1f);
    Input::InjectGesture(Gesture::SwipeRight);
    ExpectFramedFor(1.0f, "back to the middle");
    Input::InjectGesture(Gesture::SwipeUp);
    ExpectFramedFor(1.2f, "jumping");
    Input::InjectGesture(Gesture::SwipeDown);
    ExpectFramedFor(1.0f, "rolling");
    Input::InjectGesture(Gesture::DoubleTap);
    ExpectFramedFor(1.0f, "calling the hoverboard");
    ASSERT_TRUE(Modules::useSkis) << "on the board";
    Input::InjectGesture(Gesture::SwipeRight);
    ExpectFramedFor(1.0f, "to the right lane on the board");
    ASSERT_NEAR(Modules::mainCharacter->transform()->position().x, 5.0f, 0.1f);
    Input::InjectGesture(Gesture::SwipeUp);
    ExpectFramedFor(1.2f, "jumping in the right lane on the board");
    Input::InjectGesture(Gesture::SwipeDown);
    ExpectFramedFor(1.0f, "rolling in the right lane on the board");
    // The hero reads at a glance: never shrunk to a speck.
    EXPECT_GT(*std::min_element(heightsSeen_.begin(), heightsSeen_.end()), 45.0f);
}

// A balloon ride holds the score still: it is a breather of about nine seconds, not a wait, and
// the camera keeps the hero in view on the way up, at the top and down again.
TEST_F(CameraFraming, ABalloonRideIsANineSecondBreatherWithTheHeroInView) {
    Modules::gameGuide = "NO";
    GameObject* pickup = GameObject::Create("Balloon");
    pickup->transform()->SetPosition(Modules::mainCharacter->transform()->position());
    auto* record = pickup->AddComponent<ItemInformation>();
    record->typeItem = TypeItems::balloon;
    auto* volume = pickup->AddComponent<SphereCollider>();
    volume->SetTrigger(true);
    hero_->OnTriggerEnter(volume);
    ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
    int frames = 0;
    float highest = 0.0f;
    while (Modules::statusGame == StatusGame::flyScene && frames < 60 * 30) {
        RunSeconds(1.0f / 60.0f);
        ++frames;
        highest = std::max(highest, Modules::mainCharacter->transform()->position().y);
        const Box hero = HeroBox();
        const UiRect screen = Canvas::Bounds();
        ASSERT_TRUE(hero.inFront) << "frame " << frames;
        // The camera tilts up after the rising balloon: the boots may touch the bottom edge.
        constexpr float kEdge = 4.0f;
        ASSERT_TRUE(hero.lo.x >= screen.x && hero.hi.x <= screen.x + screen.width && hero.lo.y >= screen.y - kEdge &&
                    hero.hi.y <= screen.y + screen.height)
            << "frame " << frames << " at height " << Modules::mainCharacter->transform()->position().y << " box " << hero.lo.x << "," << hero.lo.y << " " << hero.hi.x << "," << hero.hi.y;
    }
    const float seconds = static_cast<float>(frames) / 60.0f;
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "the run goes on";
    EXPECT_GT(seconds, 7.0f);
    EXPECT_LT(seconds, 11.0f);
    EXPECT_NEAR(highest, hero_->balloonHeight, 0.5f);
    std::printf("balloon ride: %.2f s in the air, up to %.1f units\n", seconds, highest);
}

class CrashFraming : public CameraFraming, public ::testing::WithParamInterface<TypeFalling> {};

// A crash ends the run: the hero lies on the track, the chaser comes up and stops beside him,
// whether the hero fell forwards, backwards or was caught.
TEST_P(CrashFraming, TheChaserStopsWithoutHidingTheFallenHero) {
    Modules::gameGuide = "NO";
    hero_->ColliderWithBarrier(GetParam());
    ASSERT_EQ(Modules::statusGame, StatusGame::over);
    EnemyController* chaser = Chaser();
    RunSeconds(2.5f);  // the fall is played, the chaser has come up
    ASSERT_TRUE(chaser);
    ASSERT_GT(chaser->transform()->childCount(), 0);
    ASSERT_TRUE(chaser->transform()->GetChild(0)->gameObject()->activeInHierarchy()) << "the chaser shows";
    const Box hero = HeroBox();
    const Box c = ProjectFigure(*Camera::main(), chaser->gameObject());
    ASSERT_GT(hero.Area(), 0.0f);
    ASSERT_GT(c.Area(), 0.0f);
    EXPECT_TRUE(hero.inFront);
    EXPECT_LT(hero.Overlap(c), kMostCovered * hero.Area()) << "the chaser hides the fallen hero";
    const Vector3 h = Modules::mainCharacter->transform()->position();
    const Vector3 p = chaser->transform()->position();
    EXPECT_LT(glm::length(Vector2(p.x - h.x, p.z - h.z)), 6.0f) << "the chaser stands by the hero";
}

INSTANTIATE_TEST_SUITE_P(EveryFall, CrashFraming,
                         ::testing::Values(TypeFalling::front, TypeFalling::back, TypeFalling::policeCatch));

}  // namespace
}  // namespace kv
