#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class Animator;
class AudioClip;
class GameObject;
class Image;
class Text;

// The opponent panel of the play screen: the opponent's avatar and live picture during a race,
// then the win or lose effect (once per race), the win milestones, and the hand-over to the
// result screen.
class RunEffectViewEnemy final : public Component {
    KV_COMPONENT(RunEffectViewEnemy)
public:
    // How long the win or lose effect plays before the result screen takes over.
    static constexpr float kEffectSeconds = 2.0f;
    static constexpr int kMaxCountedWins = 100;

    // What a win pays by the wins counted so far (after this one) and the milestones already paid.
    struct Milestone {
        int coins = 0;
        int bonusWinAfter = 0;
        int number = 0;  // put into the title; 0 for no reward
    };
    static Milestone MilestoneFor(int totalWin, int bonusWin);

    Ref<Text> textMessage;
    Color colorWin{0.2f, 0.85f, 0.3f, 1.0f};
    Color colorLose{0.95f, 0.2f, 0.2f, 1.0f};
    std::shared_ptr<AudioClip> audioEffect;
    Ref<Image> avatarEnemy, imageCheck;
    Ref<GameObject> imageLoading;
    Ref<Animator> myAni;
    bool statusRun = false;
    Ref<GameObject> modelResultOnline;
    // The online result's backdrop (with ColorBGWinLose).
    Ref<GameObject> backgroundResult;
    bool mesWin = true;
    std::string stringTitle;
    int bonusCoins = 0;

    void ResetView();
    void StartView(bool gameWin);
    void HideEffect();

    const MethodTable* Methods() const override;

private:
    void PlaceResultModel(const Ref<GameObject>& model);
};

}  // namespace kv
