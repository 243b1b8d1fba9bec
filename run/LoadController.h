#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class Image;

// The loading screen: fills the terrain pool while its progress bar runs, then loads the game.
class LoadController final : public Component {
    KV_COMPONENT(LoadController)
public:
    std::string nameSceneLoad = "MainGame";
    Ref<GameObject> poolTerrains, poolOthers;
    Ref<Image> imgProgress;
    Color colorStart{1.0f, 0.35f, 0.2f, 1.0f};
    Color colorEnd{0.3f, 0.9f, 0.35f, 1.0f};
    Ref<GameObject> effectPanel;

    void Start() override { CallStart(); }

    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();
    // The pool's fill fraction; a full pool when there is nothing to fill.
    float Progress() const;

    const MethodTable* Methods() const override;
};

}  // namespace kv
