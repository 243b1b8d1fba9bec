/*
 * Plays parsed scenario steps against the game through callbacks, advancing it one frame at a
 * time. Run takes the steps in order, turns each into input calls followed by frames, and stops at
 * the first one that fails. Touch gestures are built from TapAt and Swipe, which run frames
 * between the phases so that the game sees each phase in a frame of its own. Dumps and screenshots
 * run no frame and so capture the state the previous step left.
 */
#include "app/karvolin/ScenarioRunner.h"

#include <cmath>


namespace kv {

ScenarioRunner::ScenarioRunner(std::function<void()> frame, ScenarioInput input,
                               std::function<bool(const std::string&)> dump)
    : frame_(std::move(frame)), input_(std::move(input)), dump_(std::move(dump)) {}

void ScenarioRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) frame_();
}

void ScenarioRunner::Touch(ScenarioInput::TouchPhase phase, float x, float y) {
    // Without a touch callback the gesture still uses up its frames, so the timing of later steps
    // does not change.
    if (input_.touch) input_.touch(phase, x, y);
}

void ScenarioRunner::TapAt(float x, float y) {
    Touch(ScenarioInput::TouchPhase::Began, x, y);
    Frames(1);
    Touch(ScenarioInput::TouchPhase::Ended, x, y);
    Frames(1);
}

// A drag of 160 reference units over four frames from the middle of the screen: well past any
// swipe threshold, as quick as a real flick.
void ScenarioRunner::Swipe(const std::string& direction) {
    // An unknown direction would leave both at 0 and press without moving; ParseScenario lets only
    // these four words through.
    float dx = 0, dy = 0;
    if (direction == "left") dx = -1;
    if (direction == "right") dx = 1;
    if (direction == "up") dy = -1;  // reference y grows downwards
    if (direction == "down") dy = 1;
    const float x0 = 240, y0 = 400, step = 40;
    Touch(ScenarioInput::TouchPhase::Began, x0, y0);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        // For "up" y goes 360, 320, 280, 240 while x stays at 240.
        Touch(ScenarioInput::TouchPhase::Moved, x0 + dx * step * i, y0 + dy * step * i);
        Frames(1);
    }
    // The release repeats the last moved position, so lifting the finger adds no further travel.
    Touch(ScenarioInput::TouchPhase::Ended, x0 + dx * step * 4, y0 + dy * step * 4);
    Frames(1);
}

bool ScenarioRunner::Run(const std::vector<ScenarioStep>& steps, std::string* error) {
    for (const ScenarioStep& s : steps) {
        const std::string where = "script line " + std::to_string(s.line) + ": ";
        switch (s.kind) {
            case ScenarioStep::Kind::Wait:
                // Rounded to the nearest whole frame: 0.5 s gives 30 frames, 0.02 s is 1.2 frames
                // and gives 1, and anything under half a frame gives none.
                Frames(static_cast<int>(std::lround(s.seconds / kFrameTime)));
                break;
            case ScenarioStep::Kind::Tap:
                // A missing callback fails the step just as a missing button does, and no frame is
                // run.
                if (!input_.tapButton || !input_.tapButton(s.text)) {
                    *error = where + "no active, interactable button named '" + s.text + "'";
                    return false;
                }
                Frames(1);
                break;
            case ScenarioStep::Kind::Type:
                if (!input_.typeInto || !input_.typeInto(s.text, s.typed)) {
                    *error = where + "no active text field named '" + s.text + "'";
                    return false;
                }
                Frames(1);
                break;
            case ScenarioStep::Kind::TapScreen:
                TapAt(s.x, s.y);
                break;
            case ScenarioStep::Kind::Swipe:
                Swipe(s.text);
                break;
            case ScenarioStep::Kind::DoubleTap:
                TapAt(240, 400);
                // The second press comes six frames after the first, about 0.1 s: two from the
                // first tap and these four.
                Frames(4);
                TapAt(240, 400);
                break;
            case ScenarioStep::Kind::Back:
                if (input_.back) input_.back();
                Frames(1);
                break;
            case ScenarioStep::Kind::Dump:
                // Called without a test for an empty function, so a script with a dump step needs
                // a real callback from the constructor.
                if (!dump_(s.text)) {
                    *error = where + "could not write " + s.text;
                    return false;
                }
                break;
            case ScenarioStep::Kind::Screenshot:
                if (!input_.screenshot) {
                    *error = where + "a screenshot needs the window (run without --headless)";
                    return false;
                }
                if (!input_.screenshot(s.text)) {
                    *error = where + "could not write " + s.text;
                    return false;
                }
                break;
        }
    }
    return true;
}

}  // namespace kv
