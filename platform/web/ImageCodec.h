#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/web/PixelImage.h"

namespace kv {

// JPEG and PNG pictures to and from RGBA8 pixels, and the cut that turns a picture into an avatar.
class ImageCodec {
public:
    // Pictures with a side beyond this are refused before any pixel is decoded.
    static constexpr int kMaxSide = 4096;
    static constexpr int kAvatarSide = 128;
    static constexpr int kDefaultJpegQuality = 75;

    // Decodes a JPEG or a PNG, told apart by their signatures. On failure returns nothing and,
    // when given, fills `error`.
    static std::optional<PixelImage> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<PixelImage> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // Decodes into `target`, reusing its pixel buffer: a picture stream decodes every frame.
    // Pictures wider or taller than the bound are refused from their header, before decoding.
    static bool DecodeJpegInto(std::span<const std::uint8_t> bytes, PixelImage& target, std::string* error = nullptr,
                               int maxWidth = kMaxSide, int maxHeight = kMaxSide);
    static std::optional<PixelImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // Quality 1 (smallest) to 100 (best); values outside are clamped. Empty on failure.
    static std::vector<std::uint8_t> EncodeJpeg(const PixelImage& image, int quality = kDefaultJpegQuality);
    // Encodes into `target`, reusing its buffer; false (and `target` emptied) on failure.
    static bool EncodeJpegInto(const PixelImage& image, int quality, std::vector<std::uint8_t>& target);

    // The lower-left min(width, maxWidth) x min(height, maxHeight) pixels: texture coordinates put
    // (0, 0) at the lower left, and rows here run from the top, so these are the last rows.
    static PixelImage CropLowerLeft(const PixelImage& image, int maxWidth, int maxHeight);
    static PixelImage CutAvatar(const PixelImage& image) { return CropLowerLeft(image, kAvatarSide, kAvatarSide); }
};

}  // namespace kv
