#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/web/ImageCodec.h"
#include "platform/web/PictureDecoder.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

// A decoder that hangs on the bytes "stuck" until the test lets go, and decodes anything else.
// The gate is shared with the workers, which may still be leaving it when the test ends.
class HangingDecode {
public:
    ~HangingDecode() { Release(); }
    PictureDecoder::Decode Function() {
        return [gate = gate_](std::span<const std::uint8_t> bytes, std::string* error) -> std::optional<PixelImage> {
            if (std::string(bytes.begin(), bytes.end()) == "stuck") {
                std::unique_lock lock(gate->mutex);
                gate->released.wait(lock, [&] { return gate->free; });
                return PixelImage{1, 1, {1, 2, 3, 4}};
            }
            return ImageCodec::Decode(bytes, error);
        };
    }
    void Release() {
        std::lock_guard lock(gate_->mutex);
        gate_->free = true;
        gate_->released.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable released;
        bool free = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Asks as the frame loop does, once a "frame", until the answer is there. The limit only keeps a
// broken test from hanging.
PictureDecoder::Result Await(PictureDecoder& decoder, PictureDecoder::Ticket ticket) {
    PictureDecoder::Result result;
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!decoder.Take(ticket, &result)) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "no answer";
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    return result;
}

std::string SmallJpeg() {
    PixelImage image{8, 6, std::vector<std::uint8_t>(8 * 6 * 4, 200)};
    const std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(image);
    return std::string(jpeg.begin(), jpeg.end());
}

TEST(PictureDecoderTest, DecodesOffTheCallerAndReportsRefusals) {
    PictureDecoder decoder;
    const auto good = decoder.Submit(SmallJpeg());
    const auto bad = decoder.Submit("<html>");
    const PictureDecoder::Result picture = Await(decoder, good);
    ASSERT_TRUE(picture.image) << picture.error;
    EXPECT_EQ(picture.image->width, 8);
    const PictureDecoder::Result refused = Await(decoder, bad);
    EXPECT_FALSE(refused.image);
    EXPECT_EQ(refused.error, "not a JPEG or PNG picture");
}

// A picture that never finishes fails once its budget is spent; a fresh worker decodes the next
// one, and after kMaxGivenUp stuck workers pictures fail at once instead of queueing for ever.
TEST(PictureDecoderTest, APictureThatNeverFinishesFailsAndTheNextOneStillDecodes) {
    HangingDecode hanging;
    PictureDecoder decoder(50ms, hanging.Function());
    const auto stuck = decoder.Submit("stuck");
    const auto after = decoder.Submit(SmallJpeg());
    PictureDecoder::Result result;
    EXPECT_FALSE(decoder.Take(stuck, &result)) << "Take never waits for the worker";
    result = Await(decoder, stuck);
    EXPECT_FALSE(result.image);
    EXPECT_EQ(result.error, "picture took longer than 50 ms to decode");
    const PictureDecoder::Result next = Await(decoder, after);
    ASSERT_TRUE(next.image) << next.error;
    EXPECT_EQ(decoder.givenUpWorkers(), 1);

    for (int i = 1; i < PictureDecoder::kMaxGivenUp; ++i) Await(decoder, decoder.Submit("stuck"));
    EXPECT_EQ(decoder.givenUpWorkers(), PictureDecoder::kMaxGivenUp);
    const PictureDecoder::Result refused = Await(decoder, decoder.Submit(SmallJpeg()));
    EXPECT_FALSE(refused.image);
    EXPECT_EQ(refused.error, "picture not decoded: earlier pictures never finished decoding");
}

// Pictures queue behind one that hangs only up to the byte budget; cancelling frees it again.
TEST(PictureDecoderTest, TheQueueHoldsAtMostItsByteBudget) {
    HangingDecode hanging;
    PictureDecoder decoder(10s, hanging.Function());
    decoder.Submit("stuck");
    const auto big = decoder.Submit(std::string(PictureDecoder::kMaxQueuedBytes - 10, 'x'));
    const PictureDecoder::Result over = Await(decoder, decoder.Submit(std::string(11, 'y')));
    EXPECT_EQ(over.error, "picture not decoded: too many pictures are waiting");
    decoder.Cancel(big);
    const auto fits = decoder.Submit(SmallJpeg());
    hanging.Release();
    EXPECT_TRUE(Await(decoder, fits).image);
}

TEST(PictureDecoderTest, ACancelledPictureIsForgotten) {
    HangingDecode hanging;
    PictureDecoder decoder(10s, hanging.Function());
    const auto stuck = decoder.Submit("stuck");
    const auto queued = decoder.Submit(SmallJpeg());
    decoder.Cancel(queued);
    decoder.Cancel(stuck);
    hanging.Release();
    const auto next = decoder.Submit(SmallJpeg());
    EXPECT_TRUE(Await(decoder, next).image);
    PictureDecoder::Result result;
    EXPECT_FALSE(decoder.Take(queued, &result));
    EXPECT_FALSE(decoder.Take(stuck, &result));
    EXPECT_EQ(decoder.givenUpWorkers(), 0);
}

}  // namespace
}  // namespace kv
