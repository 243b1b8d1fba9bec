/*
 * Base fixture for the menu tests: it loads the saved state into Modules, fills the menu texts and
 * owns an engine that moves only when a test runs frames. Derived fixtures call its SetUp before
 * building their boxes and its TearDown after their own cleanup.
 */
#pragma once
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/state/SavedStateFixture.h"

namespace kv::test {

// A started game in a headless engine, frames of 1/60 s.
class DialogFixture : public SavedStateFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        SavedStateFixture::SetUp();
        Time::Reset();
        Input::Reset();
        engine.AddSystem(&input);
        Modules::LoadDataSave();
        // Each of the 11 entries holds the same text, so expectations don't depend on which
        // language index is current.
        AllLanguages::menuOn.assign(11, "On");
        AllLanguages::menuOff.assign(11, "Off");
        AllLanguages::menuLow.assign(11, "Low");
        AllLanguages::menuMedium.assign(11, "Medium");
        AllLanguages::menuHigh.assign(11, "High");
        AllLanguages::menuPleaseWait.assign(11, "Please wait");
        AllLanguages::menuClickView.assign(11, "Click to view");
    }
    void TearDown() override {
        // input is declared after engine and so is destroyed first; the engine must not still hold
        // its address then.
        engine.RemoveSystem(&input);
        Time::Reset();
        Input::Reset();
        SavedStateFixture::TearDown();
    }

    // Adding 0.5 rounds to the nearest frame. A product such as 4.9 * 60 may land just under 294
    // in float, and plain truncation would lose a frame.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }

    // A page root with its "MainCamera" child, hidden.
    static GameObject* Page(const char* name) {
        GameObject* page = GameObject::Create(name);
        GameObject::Create("MainCamera", page->transform());
        page->SetActive(false);
        return page;
    }

    Engine engine;
    InputSystem input;
};

}  // namespace kv::test
