#pragma once
#include "UiFixture.h"

#include "platform/input/Input.h"
#include "platform/ui/PointerRouter.h"

namespace kv {

// A UI fixture whose engine routes injected touches like the game does: Input, then the router.
// Points are canvas units (the screen is 480 x 800 at scale 1, origin bottom-left).
class WidgetFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Input::Reset();
        engine_->AddSystem(&input_);
        engine_->AddSystem(&router_);
    }
    void TearDown() override {
        engine_->RemoveSystem(&router_);
        engine_->RemoveSystem(&input_);
        Input::Reset();
        UiFixture::TearDown();
    }

    void Frames(int count = 1) { engine_->RunFrames(count); }
    void Press(Vector2 p) {
        Input::InjectTouch(0, TouchPhase::Began, p.x, p.y);
        Frames();
    }
    void MoveTo(Vector2 p) {
        Input::InjectTouch(0, TouchPhase::Moved, p.x, p.y);
        Frames();
    }
    void Release(Vector2 p) {
        Input::InjectTouch(0, TouchPhase::Ended, p.x, p.y);
        Frames();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    // A press that moves to `to` in `steps` frames and lifts there.
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }

    InputSystem input_;
    PointerRouter router_;
};

}  // namespace kv
