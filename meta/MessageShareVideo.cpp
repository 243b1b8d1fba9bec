/*
 * Shows a finished recording and lets the player play it, open its folder or copy its path.
 * Register must run first, since it hands the recorder the callback that opens this box. The three
 * actions gather their success in handedOver, and closing the box reports a share if at least one
 * of them succeeded.
 */
#include "meta/MessageShareVideo.h"

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/video/GameplayRecorder.h"
#include "state/AllLanguages.h"

namespace kv {

void MessageShareVideo::Register() {
    // The callback can be called long after this method returns, so it holds a Ref and tests it
    // each time instead of keeping a bare pointer.
    Ref<MessageShareVideo> self(this);
    GameplayRecorder::SetShareScreen([self](const RecordedVideo& video) {
        if (self) self->ShowVideo(video);
    });
}

void MessageShareVideo::ShowVideo(const RecordedVideo& video) {
    // Each video starts afresh, so an action on the previous one cannot count as a share of this
    // one.
    handedOver = false;
    DialogText::Set(textTitle, AllLanguages::videoShareTitle);
    DialogText::Set(textPlay, AllLanguages::videoPlay);
    DialogText::Set(textFolder, AllLanguages::videoOpenFolder);
    DialogText::Set(textCopy, AllLanguages::videoCopyPath);
    if (Text* path = textPath.get()) path->text = video.file.string();
    // Without a thumbnail the image keeps the sprite it already has.
    if (Image* thumb = imgThumbnail.get(); thumb && !video.thumbnail.empty())
        thumb->sprite = Sprite::Create(Texture::Create(video.thumbnail.width, video.thumbnail.height,
                                                       video.thumbnail.pixels.data()));
    DialogTriggers::Open(gameObject());
}

void MessageShareVideo::ButtonPlayClick() {
    DialogTriggers::ButtonSound();
    // The call stands on the left of the || so that it runs even when handedOver is already true;
    // a later failure does not undo an earlier success.
    handedOver = GameplayRecorder::Play() || handedOver;
}

void MessageShareVideo::ButtonFolderClick() {
    DialogTriggers::ButtonSound();
    handedOver = GameplayRecorder::OpenFolder() || handedOver;
}

void MessageShareVideo::ButtonCopyClick() {
    DialogTriggers::ButtonSound();
    handedOver = GameplayRecorder::CopyPath() || handedOver;
}

void MessageShareVideo::ButtonCloseClick() {
    DialogTriggers::ButtonSound();
    DialogTriggers::Close(gameObject());
    // The report waits for the close, so playing and then copying the same video counts once.
    if (handedOver) GameplayRecorder::ReportShared();
    // Cleared so that a second press while the box is closing does not report again.
    handedOver = false;
}

const MethodTable* MessageShareVideo::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageShareVideo>()
                                     .Add("ButtonPlayClick", &MessageShareVideo::ButtonPlayClick)
                                     .Add("ButtonFolderClick", &MessageShareVideo::ButtonFolderClick)
                                     .Add("ButtonCopyClick", &MessageShareVideo::ButtonCopyClick)
                                     .Add("ButtonCloseClick", &MessageShareVideo::ButtonCloseClick);
    return &t;
}

}  // namespace kv
