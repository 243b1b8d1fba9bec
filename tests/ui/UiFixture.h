#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kv {

// A headless engine with a 480 x 800 screen and one canvas.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        Device::SetScreenSize(480, 800);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { engine_.reset(); }

    // A child with a rect pinned at an anchor of its parent.
    static GameObject* Box(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->AddComponent<RectTransform>()->Place(anchor, position, size);
        return go;
    }
    static Image* Panel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
        return Box(parent, name, anchor, position, size)->AddComponent<Image>();
    }

    GameObject* canvas = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace kv
