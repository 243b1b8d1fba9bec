#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace kv {

struct WindowConfig {
    int width = 480;
    int height = 800;
    std::string title = "Karvolin";
    bool fullscreen = false;
    bool hidden = false;  // drawn and read back but never shown (tests, captures)
    bool vsync = true;    // where the driver offers it; a hidden window never waits for one
};

// The game's window with its OpenGL 3.3 core context (vertical sync where offered; FrameClock
// paces the frames either way). Its events go to the sink its owner sets; F11 toggles fullscreen.
class Window {
public:
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Where every event the window takes in goes next (the game routes them to input).
    void SetEventSink(std::function<void(const SDL_Event&)> sink) { sink_ = std::move(sink); }
    // Handles pending events; false once the user closed the window.
    bool PumpEvents();
    void Present();
    int drawableWidth() const;
    int drawableHeight() const;
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // The frame drawn since the last Present, RGBA rows from the top; call it before Present.
    const std::vector<uint8_t>& ReadPixels();
    // Writes that frame as a PNG.
    bool SaveScreenshot(const std::string& pngPath);

private:
    Window() = default;
    void UpdateScreenSize();

    struct Handles;
    std::unique_ptr<Handles> h_;
    std::function<void(const SDL_Event&)> sink_;
    bool closed_ = false;
    bool fullscreen_ = false;
};

}  // namespace kv
