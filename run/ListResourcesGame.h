#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class AudioClip;
class AudioSource;
class Font;
class Sprite;
class Text;

// The sound clips the resource list hands to Modules, each under the name Modules uses. X(name).
#define KV_RESOURCE_CLIPS(X)                                                                              \
    X(audioBackgrond) X(audioRoadBonus) X(audioButton) X(audioTapPlay) X(audioOpenBox) X(audioSwipeMove)  \
    X(audioSwipeUp) X(audioSwipeDown) X(audioUpSkis) X(audioCollider) X(audioColliderDie) X(audioSurprise) \
    X(audioShowMessage) X(audioRocket) X(audioCable) X(audioTrapoline) X(audioBrokenGlass)                \
    X(audioParReborn) X(audioParColSkis) X(audioBonusText) X(audioEatBonusBox) X(audioPoStart)            \
    X(audioPoNear) X(audioPoFar)

// Hands icons, sounds, sound players and the language resources to Modules and the text tables
// when it starts. It lives on a kept-alive object so its sound players serve the game scene too.
class ListResourcesGame final : public Component {
    KV_COMPONENT(ListResourcesGame)
public:
    std::vector<std::shared_ptr<Sprite>> listIconItem, listIconBonus;
    std::shared_ptr<Sprite> iconHeadStart, iconScoreBooster, iconAvatarNull;
    std::vector<Ref<AudioSource>> audioSource;
#define KV_RESOURCE_CLIP_FIELD(name) std::shared_ptr<AudioClip> name;
    KV_RESOURCE_CLIPS(KV_RESOURCE_CLIP_FIELD)
#undef KV_RESOURCE_CLIP_FIELD
    std::vector<std::shared_ptr<Sprite>> listIconLang;
    std::vector<std::shared_ptr<Font>> listFontLangA, listFontLangB;
    Ref<Text> textWaitAMoment;

    void Start() override;
};

}  // namespace kv
