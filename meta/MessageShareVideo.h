#pragma once
#include "platform/core/Component.h"

namespace kv {

class Image;
class Text;
struct RecordedVideo;

// Our own sharing screen for a recorded run: its first frame, where the file is, and buttons to
// play it, open its folder or copy its path. Closing it after the player did one of those hands
// the video over, as an upload would.
class MessageShareVideo final : public Component {
    KV_COMPONENT(MessageShareVideo)
public:
    Ref<Text> textTitle, textPath, textPlay, textFolder, textCopy;
    Ref<Image> imgThumbnail;
    bool handedOver = false;

    // Makes this the screen the recorder opens to share (a destroyed screen is passed over).
    void Register();

    void ShowVideo(const RecordedVideo& video);
    void ButtonPlayClick();
    void ButtonFolderClick();
    void ButtonCopyClick();
    void ButtonCloseClick();

    const MethodTable* Methods() const override;
};

}  // namespace kv
