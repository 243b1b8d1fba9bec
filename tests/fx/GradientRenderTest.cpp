#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/GlContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

constexpr int kWidth = 480, kHeight = 800;

// A hidden GL window, so the canvas is drawn by the real painter.
class GlWindow {
public:
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("fx", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (context_) GlContext::Began();
        return context_ != nullptr;
    }
    ~GlWindow() {
        GlContext::Ended();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // GL rows, bottom row first.
    std::vector<uint8_t> ReadPixels() const {
        std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Red minus blue, summed over the lit pixels of screen rows [from, to) counted from the bottom.
long RedOverBlue(const std::vector<uint8_t>& rgba, int from, int to) {
    long sum = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            if (p[0] + p[2] > 200) sum += p[0] - p[2];
        }
    return sum;
}

TEST(GradientRender, ALabelIsRedAtTheTopAndBlueAtTheBottom) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    Engine engine;
    Device::SetScreenSize(kWidth, kHeight);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* box = GameObject::Create("Message", canvas->transform());
    box->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {440, 200});
    Text* label = box->AddComponent<Text>();
    label->text = "HHHH";
    label->fontSize = 120;
    auto* gradient = box->AddComponent<Gradient>();
    gradient->StartColor = Rgba(255, 0, 0);
    gradient->EndColor = Rgba(0, 0, 255);

    GlWindow window;
    ASSERT_TRUE(window.Open()) << SDL_GetError();
    CanvasPainter painter;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    painter.Paint(kWidth, kHeight);
    ASSERT_TRUE(painter.ok()) << painter.error();
    const std::vector<uint8_t> pixels = window.ReadPixels();

    const UiRect drawn = label->CanvasRect();
    const float s = Canvas::ScaleFactor();
    const int bottom = static_cast<int>(drawn.y * s), top = static_cast<int>((drawn.y + drawn.height) * s);
    const int third = (top - bottom) / 3;
    EXPECT_GT(RedOverBlue(pixels, top - third, top), 1000) << "the top of the letters is red";
    EXPECT_LT(RedOverBlue(pixels, bottom, bottom + third), -1000) << "the bottom of the letters is blue";
}

}  // namespace
}  // namespace kv
