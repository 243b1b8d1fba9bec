/*
 * Times the JPEG encode and decode of a small stream frame, the cutting of an avatar and the idle
 * request poll. The inputs are generated in memory and prepared outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include "platform/web/ImageCodec.h"
#include "platform/web/WebRequests.h"

namespace kv {
namespace {

// The opponent-view stream: a 60 x 80 grab, ten times a second.
PixelImage StreamFrame() {
    PixelImage image{60, 80, std::vector<std::uint8_t>(60 * 80 * 4)};
    // Mixes a fast ramp with a slow one, so the picture is repeatable without being one flat
    // colour.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 5));
    return image;
}

void BM_EncodeStreamFrame(benchmark::State& state) {
    const PixelImage frame = StreamFrame();
    // Declared outside the loop so that its storage can be reused; afterwards it holds the last
    // result, whose size is reported.
    std::vector<std::uint8_t> jpeg;
    for (auto _ : state) {
        ImageCodec::EncodeJpegInto(frame, ImageCodec::kDefaultJpegQuality, jpeg);
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_EncodeStreamFrame);

void BM_DecodeStreamFrame(benchmark::State& state) {
    // Encoded once before timing, so the loop measures decoding alone.
    const std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(StreamFrame());
    PixelImage target;
    for (auto _ : state) {
        ImageCodec::DecodeJpegInto(jpeg, target);
        benchmark::DoNotOptimize(target.pixels.data());
    }
}
BENCHMARK(BM_DecodeStreamFrame);

void BM_AvatarCut(benchmark::State& state) {
    const PixelImage picture{256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 90)};
    for (auto _ : state) benchmark::DoNotOptimize(ImageCodec::CutAvatar(picture).pixels.data());
}
BENCHMARK(BM_AvatarCut);

// What every frame pays when no request is in flight.
void BM_IdlePoll(benchmark::State& state) {
    for (auto _ : state) WebRequests::Poll();
}
BENCHMARK(BM_IdlePoll);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
