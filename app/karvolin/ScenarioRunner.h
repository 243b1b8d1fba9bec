#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/karvolin/ScenarioScript.h"

namespace kv {

// How the runner reaches the game's input; the program wires these to the input and UI layers.
struct ScenarioInput {
    enum class TouchPhase { Began, Moved, Ended };
    // Clicks the active, interactable button whose object has this name; false when there is none.
    std::function<bool(const std::string& name)> tapButton;
    // A touch at a point in 480 x 800 reference units.
    std::function<void(TouchPhase, float x, float y)> touch;
    std::function<void()> back;
    // Replaces the text of the active text field of this name; false when there is none.
    std::function<bool(const std::string& name, const std::string& text)> typeInto;
    // Saves a picture of the window; absent in a headless run.
    std::function<bool(const std::string& pngFile)> screenshot;
};

// Plays a script at a fixed 60 Hz frame time. Each input takes the frames a finger would: a tap is
// a press and a release on the next frame, a swipe a short drag.
class ScenarioRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // `frame` runs one frame of kFrameTime (headless: the engine alone; with a window: events,
    // the engine and the picture).
    ScenarioRunner(std::function<void()> frame, ScenarioInput input, std::function<bool(const std::string& file)> dump);
    // Runs every step; false (with *error naming the line) when a step could not be carried out.
    bool Run(const std::vector<ScenarioStep>& steps, std::string* error);
    void Frames(int count);

private:
    void Touch(ScenarioInput::TouchPhase phase, float x, float y);
    void TapAt(float x, float y);
    void Swipe(const std::string& direction);

    std::function<void()> frame_;
    ScenarioInput input_;
    std::function<bool(const std::string&)> dump_;
};

}  // namespace kv
