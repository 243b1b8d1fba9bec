/*
 * Sends or shows one player's live race picture, depending on isWriting. On the sending side a
 * timer runs UpdateSendImage, which fills byteImage and raises statusSend; OnStreamWrite hands
 * those bytes to the network and lowers the flag. On the receiving side OnStreamRead decodes into
 * receiveImage, which is displayed through shown_. CallStart must come first, since it creates the
 * texture and, for a sender, starts the timer.
 */
#include "online/SendViewEnemyNew.h"

#include <string>

#include "online/OnlineNet.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/web/ImageCodec.h"
#include "state/Modules.h"

namespace kv {

void SendViewEnemyNew::CallStart() {
    statusSend = false;
    std::shared_ptr<Texture> texture = Texture::Create(widthImage, heighImage, nullptr);
    // Stops the timer of an earlier CallStart, so two never grab side by side.
    CancelInvoke("UpdateSendImage");
    if (isWriting) {
        sendImage = texture;
        InvokeRepeating("UpdateSendImage", 0.1f, 0.1f);
    } else {
        receiveImage = texture;
        // The sprite is made from the texture once; later pictures only update the texture's
        // pixels.
        shown_ = Sprite::Create(receiveImage);
    }
}

void SendViewEnemyNew::UpdateSendImage() {
    if (!Modules::startViewOnline || OnlineNet::Client().RoundTripTime() > maxPing || !myRender) return;
    // The picture asked for at the last grab is ready by now; reading it never waits for the GPU.
    if (myRender->TakeReadback(&grab_.pixels)) {
        grab_.width = myRender->width();
        grab_.height = myRender->height();
        if (ImageCodec::EncodeJpegInto(grab_, ImageCodec::kDefaultJpegQuality, byteImage)) {
            if (sendImage) sendImage->Update(0, 0, grab_.width, grab_.height, grab_.pixels.data());
            statusSend = true;
        }
    }
    // Asked for on each tick that passes the checks above and collected on a later one, so a
    // picture sent is at least about 0.1 seconds old.
    myRender->BeginReadback();
}

void SendViewEnemyNew::ObserveView(int id) {
    viewId = id;
    if (id > 0) OnlineNet::Client().Observe(id, this);
}

bool SendViewEnemyNew::OnStreamWrite(NetBytes& value) {
    if (!isWriting || !Modules::startViewOnline || !statusSend) return false;
    // An encoded picture is written at most once. If several are encoded between two writes, the
    // newest replaces the others in byteImage.
    statusSend = false;
    value.assign(byteImage.begin(), byteImage.end());
    ++picturesSent;
    return true;
}

void SendViewEnemyNew::OnStreamRead(std::span<const uint8_t> value) {
    if (isWriting || !Modules::startViewOnline || !myImage || !receiveImage) return;
    if (value.size() > kMaxPictureBytes) {
        Debug::Log("Opponent picture dropped: " + std::to_string(value.size()) + " bytes");
        return;
    }
    byteImage.assign(value.begin(), value.end());
    std::string error;
    if (!ImageCodec::DecodeJpegInto(byteImage, decoded_, &error, widthImage, heighImage)) {
        Debug::Log("Opponent picture dropped: " + error);
        return;
    }
    receiveImage->Update(0, 0, decoded_.width, decoded_.height, decoded_.pixels.data());
    // The loading mark is looked up only while the picture is not yet in place, not for each one
    // received.
    if (myImage->sprite != shown_)
        if (Transform* loading = myImage->transform()->Find("ImageLoading")) loading->gameObject()->SetActive(false);
    myImage->sprite = shown_;
    myImage->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    ++picturesShown;
}

void SendViewEnemyNew::OnDestroy() {
    CancelInvoke();
    // Observe was given a bare pointer to this object, so observing has to end before the object
    // goes.
    if (viewId > 0) OnlineNet::Client().StopObserving(viewId);
}

const MethodTable* SendViewEnemyNew::Methods() const {
    static const MethodTable t = MethodTable::Of<SendViewEnemyNew>()
                                     .Add("CallStart", &SendViewEnemyNew::CallStart)
                                     .Add("UpdateSendImage", &SendViewEnemyNew::UpdateSendImage);
    return &t;
}

}  // namespace kv
