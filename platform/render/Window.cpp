/*
 * Opens an SDL window with a GL context and tells GlContext and Device about it. Open starts SDL,
 * sets the context attributes, creates window and context, and then announces them; the destructor
 * undoes this in reverse. In each frame the owner calls PumpEvents, draws, may capture the back
 * buffer with ReadPixels or SaveScreenshot, and then calls Present.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "platform/core/Device.h"
#include "platform/render/GlContext.h"

namespace kv {

// Both pixel buffers are reused from capture to capture, so the reference ReadPixels returns holds
// its frame only until the next call.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<uint8_t> bottomUp, pixels;
};

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    // SDL counts subsystem starts, and the destructor's SDL_QuitSubSystem balances this one. On
    // failure no Window exists yet, so nothing is stopped twice.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either.
    RequestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> w(new Window());
    w->h_ = std::make_unique<Handles>();
    w->h_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     config.width, config.height, flags);
    if (w->h_->window) w->h_->context = SDL_GL_CreateContext(w->h_->window);
    if (!w->h_->context) {
        if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor releases what was made
    }
    SDL_GL_MakeCurrent(w->h_->window, w->h_->context);
    // Adaptive sync first (a late frame tears instead of waiting a whole refresh), then plain.
    if (!config.vsync || config.hidden || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0))
        SDL_GL_SetSwapInterval(0);
    GlContext::Began();
    w->fullscreen_ = config.fullscreen;
    // The real drawable can differ from the configured size, in fullscreen for instance.
    w->UpdateScreenSize();
    return w;
}

Window::~Window() {
    if (h_ && h_->context) {
        // Ended comes before the delete, while GL can still be read: textures whose only copy is
        // there take their pixels back through their BeforeEnd hook.
        GlContext::Ended();
        SDL_GL_DeleteContext(h_->context);
    }
    if (h_ && h_->window) SDL_DestroyWindow(h_->window);
    SDL_QuitSubSystem(kSubsystems);
}

// Empties the whole queue even after a quit event, and closed_ stays set from then on. The sink
// runs last, so it sees the new screen size and fullscreen state; it gets the F11 press too.
bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
        // Key repeats are ignored, or holding F11 would flip the mode back and forth.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen_);
        if (sink_) sink_(e);
    }
    return !closed_;
}

void Window::Present() { SDL_GL_SwapWindow(h_->window); }

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(h_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(h_->window, &w, &h);
    return h;
}

void Window::SetFullscreen(bool on) {
    // The flag changes only when SDL succeeds, so a refused switch leaves it describing the real
    // mode.
    if (SDL_SetWindowFullscreen(h_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    UpdateScreenSize();
}

void Window::UpdateScreenSize() { Device::SetScreenSize(drawableWidth(), drawableHeight()); }

const std::vector<uint8_t>& Window::ReadPixels() {
    const int w = drawableWidth(), h = drawableHeight();
    // At 480 x 800 a row is 1920 bytes and each buffer 1,536,000.
    const size_t row = static_cast<size_t>(w) * 4;
    h_->bottomUp.resize(row * static_cast<size_t>(h));
    h_->pixels.resize(h_->bottomUp.size());
    // Reads the window's own back buffer even if an offscreen framebuffer was bound; framebuffer 0
    // stays bound for reading afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, h_->bottomUp.data());
    // GL's rows run bottom up; pictures' top down.
    for (int y = 0; y < h; ++y)
        std::memcpy(h_->pixels.data() + static_cast<size_t>(y) * row, h_->bottomUp.data() + static_cast<size_t>(h - 1 - y) * row, row);
    return h_->pixels;
}

bool Window::SaveScreenshot(const std::string& pngPath) {
    ReadPixels();
    // The surface borrows h_->pixels without copying, so the buffer must not be resized until the
    // surface is freed. RGBA32 means R, G, B, A in byte order on any machine.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(h_->pixels.data(), drawableWidth(), drawableHeight(), 32,
                                                        drawableWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace kv
