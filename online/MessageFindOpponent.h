#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class Image;
class Text;

// The quick-match dialog: connects, joins a random room or makes one for two, shows both
// avatars, counts 3-2-1-0 once the room is full and then starts the race.
class MessageFindOpponent final : public Component {
    KV_COMPONENT(MessageFindOpponent)
public:
    Ref<Image> myAvatar, enemyAvatar;
    Ref<GameObject> iconLoading, numLoading;
    Ref<Text> textCount;
    // Says the relay is still being reached; hidden once connected.
    Ref<Text> textStatus;
    bool randomRoom = false;
    int countTime = 3;
    bool isClose = false;
    // The room browser, opened from this dialog's rooms button.
    Ref<GameObject> roomBrowser;
    // A quick-match search owns the room requests (false once the room browser makes its own).
    bool searching = false;

    void CallStart();
    void CheckRooms();
    void RunCountTime();
    void UpdateAvatarEnemy();
    void ButtonCloseBox();
    void StopSearch() { searching = false; }
    void ButtonOpenRooms();

    const MethodTable* Methods() const override;

private:
    void ShowStatus(bool connecting);
};

}  // namespace kv
