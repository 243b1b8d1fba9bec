#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;

// The menu scene's panels: the tournament panel starts hidden; a button opens the scene of
// build index sceneIndex.
class UIManager final : public Component {
    KV_COMPONENT(UIManager)
public:
    Ref<GameObject> TournamentPannel;
    int sceneIndex = 0;

    void Start() override;
    void Tournament();
    void ImproveYourGameplay();

    const MethodTable* Methods() const override;
};

}  // namespace kv
