#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/NetStreamObserver.h"
#include "platform/web/PixelImage.h"

namespace kv {

class Image;
class RenderTexture;
class Sprite;
class Texture;

// One player's live picture in a race. The sender grabs the race camera's small render texture
// ten times a second as a JPEG and hands the newest bytes to the view's stream; the receiver
// decodes each value it reads into one reused texture shown in the opponent panel.
class SendViewEnemyNew final : public Component, public NetStreamObserver {
    KV_COMPONENT(SendViewEnemyNew)
public:
    // Received pictures beyond this are dropped unread (a 60 x 80 JPEG is 2-4 KiB).
    static constexpr size_t kMaxPictureBytes = 16 * 1024;

    std::shared_ptr<RenderTexture> myRender;
    Ref<Image> myImage;
    int widthImage = 60;
    int heighImage = 80;
    bool isWriting = true;
    int maxPing = 500;
    std::shared_ptr<Texture> sendImage, receiveImage;
    std::vector<uint8_t> byteImage;
    bool statusSend = false;
    // The network view this object was created with; 0 until it is known.
    int viewId = 0;
    // Pictures grabbed, written and shown since CallStart, for the dump and the benchmark.
    int picturesSent = 0, picturesShown = 0;

    void CallStart();
    void UpdateSendImage();
    // Observes the stream of `id`, mirrored here so the object stops observing when it goes.
    void ObserveView(int id);

    bool OnStreamWrite(NetBytes& value) override;
    void OnStreamRead(std::span<const uint8_t> value) override;
    void OnDestroy() override;

    const MethodTable* Methods() const override;

private:
    PixelImage grab_, decoded_;
    std::shared_ptr<Sprite> shown_;
};

}  // namespace kv
