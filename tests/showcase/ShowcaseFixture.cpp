/*
 * Brings the game up to a live run in a hidden window, steps it in fixed frames and measures how
 * many pixels a subject adds to the picture. SetUp clicks through the menu into the main scene
 * with drawing off and turns drawing on once the run is under way. Capture then stops scaled time,
 * draws the same moment with and without the subject's meshes, and counts the differences inside
 * the rectangle RegionOf projects. Modules, Time and SceneManager are shared by the whole process,
 * so state is reset around each test.
 */
#include "tests/showcase/ShowcaseFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"

namespace kv::test {

namespace fs = std::filesystem;

namespace {

// Channels may differ this much from frame to frame without the picture having changed.
constexpr int kChannelTolerance = 6;
// Pixels around a projected region: the world bends away from the camera and particles spill.
constexpr int kRegionPad = 16;

// One colour channel over the tolerance is enough: a difference of 6 passes, 7 counts. The fourth
// byte of the pixel is not compared.
bool Differs(const uint8_t* a, const uint8_t* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > kChannelTolerance) return true;
    return false;
}

// Both pictures must have this width and four bytes per pixel, and the rectangle must lie inside
// them; RegionOf clamps it for that. The right and bottom edges are exclusive.
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, const ScreenRect& r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // For example, x 3 and y 2 in a picture 100 wide start at byte (2 * 100 + 3) * 4 =
            // 812.
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            if (Differs(&a[i], &b[i])) ++n;
        }
    return n;
}

// Renderers that are already off are left out, so Capture switches back on just the ones it hid.
std::vector<MeshRenderer*> ShownMeshes(GameObject* subject) {
    std::vector<MeshRenderer*> shown;
    for (MeshRenderer* r : subject->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled() && r->mesh) shown.push_back(r);
    return shown;
}

}  // namespace

void ShowcaseFixture::SetUp() {
    // The skip leaves SetUp before anything is created, but TearDown still runs, hence its checks
    // for a null engine and an empty folder path.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    Modules::ResetToDefaults();
    Time::Reset();
    Debug::SetEcho(false);
    Debug::ClearLines();
    std::string error;
    window_ = Window::Open({.title = "showcase", .hidden = true}, &error);
    ASSERT_TRUE(window_) << error;
    engine_ = std::make_unique<Engine>(EngineConfig{false, 5});
    systems_ = std::make_unique<GameSystems>(*engine_, window_.get());
    ASSERT_TRUE(systems_->ok(&error)) << error;
    systems_->SetDrawing(false);  // the way into the run needs no pictures

    // The process id keeps test processes running side by side out of each other's saves; a
    // leftover folder with the same id is cleared first.
    dir_ = fs::temp_directory_path() / ("karvolin-showcase-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    ASSERT_TRUE(StartupLoad::OpenDataFolder(dir_.string(), &error)) << error;
    SceneManager::Clear();
    RegisterGameScenes();
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
    Seconds(0.5f);
    Button* play = Button::FindClickable("ButtonPlay");
    ASSERT_TRUE(play);
    ASSERT_TRUE(play->Click());
    Seconds(4.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainGame");

    // The saved progress is in by now; the run below is not the player's first.
    Modules::gameGuide = "NO";
    // Written after loading, which would replace these values, and before the tap that starts the
    // run.
    Modules::totalSkis = stockBoards;
    Modules::totalHeadStart = stockHeadStarts;
    Button* tap = Button::FindClickable("ButtonTapToPlay");
    ASSERT_TRUE(tap);
    ASSERT_TRUE(tap->Click());
    Seconds(2.5f);
    ASSERT_EQ(Modules::statusGame, StatusGame::play) << Describe();
    ASSERT_TRUE(hero());
    systems_->SetDrawing(true);
}

// Objects go first, while the engine and its systems still exist. The systems were built on the
// engine and the window, so they are released before both.
void ShowcaseFixture::TearDown() {
    Time::timeScale = 1.0f;
    if (engine_) engine_->DestroyAll();
    SceneManager::Clear();
    systems_.reset();
    engine_.reset();
    window_.reset();
    Modules::ResetToDefaults();
    if (!dir_.empty()) fs::remove_all(dir_);
}

// The picture just drawn stays unpresented until the next call, which lets FrozenFrame read it
// back. The first call has nothing to present.
void ShowcaseFixture::Frame() {
    if (drawn_) window_->Present();
    window_->PumpEvents();
    engine_->Frame(kFrame);
    drawn_ = true;
}

void ShowcaseFixture::Seconds(float s) {
    // Rounds to the nearest frame: 0.1 seconds gives 6 and 2.5 gives 150, while anything under
    // half a frame runs none.
    const int frames = static_cast<int>(s / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
}

HeroController* ShowcaseFixture::hero() const {
    GameObject* go = Modules::mainCharacter.get();
    return go ? go->GetComponent<HeroController>() : nullptr;
}

GameObject* ShowcaseFixture::Worn(const char* name) const {
    Transform* found = Modules::mainCharacter ? Modules::mainCharacter->transform()->FindDeep(name) : nullptr;
    return found && !found->gameObject()->destroyed() ? found->gameObject() : nullptr;
}

// Added to failure messages, so it must also work before a hero exists; then it gives the game
// status alone.
std::string ShowcaseFixture::Describe() const {
    std::ostringstream out;
    out << "statusGame " << static_cast<int>(Modules::statusGame);
    if (const HeroController* h = hero())
        out << ", hero " << ToString(h->statusHero) << " playing " << ToString(h->mesAniRunNow) << " at ("
            << h->transform()->position().x << ", " << h->transform()->position().y << ", "
            << h->transform()->position().z << ")";
    return out.str();
}

std::vector<uint8_t> ShowcaseFixture::FrozenFrame() {
    Frame();
    return window_->ReadPixels();
}

// Puts a cube around each shown mesh's bounding sphere and takes the rectangle around all
// projected corners. With no shown mesh the starting extremes survive and clamp to x0 = w and x1 =
// 0, which is an empty rectangle.
ScreenRect ShowcaseFixture::RegionOf(GameObject* subject) const {
    const Camera* camera = Camera::main();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (MeshRenderer* r : ShownMeshes(subject)) {
        const Matrix4& m = r->transform()->localToWorldMatrix();
        // The lengths of the first three columns are the axis scales. The largest is used so that
        // the sphere still covers a mesh stretched along one axis.
        const float scale = std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
        const Vector3 centre = r->transform()->TransformPoint(r->mesh->boundsCenter());
        const float radius = r->mesh->boundsRadius() * scale;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick the signs: 5 is binary 101, giving +x, -y, +z.
            const Vector3 offset((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                                 (corner & 4) ? radius : -radius);
            const Vector3 v = camera->WorldToViewportPoint(centre + offset);
            x0 = std::min(x0, v.x * w);
            x1 = std::max(x1, v.x * w);
            // Viewport y grows upwards but rows count from the top: 0.75 in a window 720 high
            // becomes row 180.
            y0 = std::min(y0, (1.0f - v.y) * h);
            y1 = std::max(y1, (1.0f - v.y) * h);
        }
    }
    ScreenRect rect;
    rect.x0 = std::clamp(static_cast<int>(x0) - kRegionPad, 0, w);
    rect.x1 = std::clamp(static_cast<int>(x1) + kRegionPad, 0, w);
    rect.y0 = std::clamp(static_cast<int>(y0) - kRegionPad, 0, h);
    rect.y1 = std::clamp(static_cast<int>(y1) + kRegionPad, 0, h);
    return rect;
}

// A missing subject or camera returns an empty Ink, which ExpectDrawn reports as off screen.
Ink ShowcaseFixture::Capture(const std::string& name, GameObject* subject) {
    Ink ink;
    if (!subject || !Camera::main()) return ink;
    // Scaled time stops: the hero, the track and the camera hold still between the frames.
    const float scale = Time::timeScale;
    Time::timeScale = 0.0f;
    // This frame is thrown away, so the compared ones all follow a frame drawn with time already
    // stopped.
    FrozenFrame();
    const std::vector<uint8_t> before = FrozenFrame();
    EXPECT_TRUE(window_->SaveScreenshot("showcase_" + name + ".png"));
    const std::vector<uint8_t> again = FrozenFrame();
    // The list is kept because ShownMeshes skips disabled renderers: asked again after hiding, it
    // would find none to switch back on.
    const std::vector<MeshRenderer*> meshes = ShownMeshes(subject);
    for (MeshRenderer* r : meshes) r->SetEnabled(false);
    const std::vector<uint8_t> hidden = FrozenFrame();
    for (MeshRenderer* r : meshes) r->SetEnabled(true);
    Time::timeScale = scale;

    // Has to come after the meshes are enabled again, or the region would be empty. No frame has
    // run since, so the positions are still those in the pictures.
    ink.region = RegionOf(subject);
    if (ink.region.empty()) return ink;
    const int w = window_->drawableWidth();
    ink.shown = DifferingPixels(before, hidden, w, ink.region);
    ink.control = DifferingPixels(before, again, w, ink.region);
    return ink;
}

}  // namespace kv::test
