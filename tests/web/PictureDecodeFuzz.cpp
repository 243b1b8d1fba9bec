// libFuzzer entry for the picture decoder of downloaded avatars (JPEG and PNG): any bytes decode
// to a picture inside the size limits or fail with a reason; nothing hangs (the run gives each
// input a few seconds), crashes or reads out of bounds.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/web/ImageCodec.h"

namespace {

void PutBigEndian32(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Mutations almost never keep a chunk's CRC right, so without this the PNG decoder behind the
// chunk check would see next to nothing: every chunk that fits gets its CRC recomputed.
std::vector<std::uint8_t> WithRepairedCrcs(const uint8_t* data, size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12) break;
        PutBigEndian32(bytes, at + 8 + length, crc32(0L, bytes.data() + at + 4, length + 4));
        at += 12 + length;
    }
    return bytes;
}

void DecodeOne(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto image = kv::ImageCodec::Decode(bytes, &error);
    if (!image) {
        if (error.empty()) std::abort();
        return;
    }
    if (image->width <= 0 || image->height <= 0 || image->width > kv::ImageCodec::kMaxSide ||
        image->height > kv::ImageCodec::kMaxSide || image->pixels.size() != image->RowBytes() * image->height)
        std::abort();
    const kv::PixelImage avatar = kv::ImageCodec::CutAvatar(*image);
    if (avatar.pixels.size() != avatar.RowBytes() * avatar.height) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeOne(std::span<const std::uint8_t>(data, size));
    if (size > 8 && data[0] == 0x89) DecodeOne(WithRepairedCrcs(data, size));
    return 0;
}
