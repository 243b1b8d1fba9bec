/*
 * Runs made-up pictures through the codec and compares what comes back. Gradient gives each pixel
 * a value known from its position. The JPEG tests encode and decode it with ImageCodec and either
 * allow small colour errors or compare two codec calls with each other, while the PNG round trip
 * takes its input from SDL_image and demands equal bytes. Hand-built and damaged byte strings then
 * show that Decode refuses bad input and gives a reason, and the last tests pin down which part of
 * a picture CutAvatar keeps.
 */
#include "platform/web/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

namespace kv {
namespace {

// A smooth gradient (JPEG keeps smooth pictures close) with a known colour per pixel.
PixelImage Gradient(int width, int height) {
    PixelImage image{width, height, {}};
    image.pixels.resize(image.RowBytes() * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.pixels[(y * width + x) * 4];
            // Red grows to the right and green downwards, so a flipped, mirrored or shifted
            // picture shows up as wrong values. Both sides must be at least 2, because the steps
            // divide by width - 1 and height - 1. In a 5 by 3 picture, x = 1 gives red 255 / 4 =
            // 63 and y = 1 gives green 255 / 2 = 127.
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = 128;
            p[3] = 255;
        }
    return image;
}

const std::uint8_t* PixelAt(const PixelImage& image, int x, int y) { return &image.pixels[(y * image.width + x) * 4]; }

std::vector<std::uint8_t> EncodePngWithSdl(const PixelImage& image) {
    // The surface borrows the image's pixels without copying them, so the image must outlive it,
    // and SDL_FreeSurface leaves them alone. SDL takes a non-const pointer, hence the cast; saving
    // only reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                              image.width, image.height, 32,
                                                              static_cast<int>(image.RowBytes()), SDL_PIXELFORMAT_RGBA32);
    // A memory stream cannot grow, so this 1 MiB is the upper limit for a test PNG.
    std::vector<std::uint8_t> out(1 << 20);
    SDL_RWops* stream = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The last argument keeps the stream open after saving, so that its position can still be read
    // as the length of the PNG. A failed save yields an empty vector.
    const bool saved = surface && stream && IMG_SavePNG_RW(surface, stream, 0) == 0;
    out.resize(saved ? static_cast<size_t>(SDL_RWtell(stream)) : 0);
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return out;
}

TEST(ImageCodecTest, JpegRoundTripKeepsSizeAndColours) {
    const PixelImage original = Gradient(60, 80);
    const std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(original, 90);
    ASSERT_FALSE(jpeg.empty());
    std::string error;
    const std::optional<PixelImage> decoded = ImageCodec::Decode(jpeg, &error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->width, 60);
    ASSERT_EQ(decoded->height, 80);
    ASSERT_EQ(decoded->pixels.size(), 60u * 80u * 4u);
    // Four corners and a middle point, where red and green are both 129. The first entry names the
    // pair type so that the others can be plain braces. A tolerance of 12 per channel leaves room
    // for JPEG loss.
    for (auto [x, y] : {std::pair{0, 0}, {59, 0}, {0, 79}, {59, 79}, {30, 40}})
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(PixelAt(*decoded, x, y)[c], PixelAt(original, x, y)[c], 12) << x << "," << y << " c" << c;
}

TEST(ImageCodecTest, LowerJpegQualityGivesSmallerFiles) {
    const PixelImage original = Gradient(60, 80);
    EXPECT_LT(ImageCodec::EncodeJpeg(original, 10).size(), ImageCodec::EncodeJpeg(original, 95).size());
    EXPECT_FALSE(ImageCodec::EncodeJpeg(original, 500).empty()) << "quality is clamped";
    EXPECT_TRUE(ImageCodec::EncodeJpeg(PixelImage{}, 80).empty());
}

TEST(ImageCodecTest, StreamCodecReusesBuffersAndMatchesTheOneShotCalls) {
    const PixelImage frame = Gradient(60, 80);
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(ImageCodec::EncodeJpegInto(frame, ImageCodec::kDefaultJpegQuality, jpeg));
    EXPECT_EQ(jpeg, ImageCodec::EncodeJpeg(frame));
    // The target starts with 200 * 150 * 4 = 120000 bytes and must end with exactly 60 * 80 * 4 =
    // 19200, with no old pixels left behind the new ones.
    PixelImage target = Gradient(200, 150);  // an older, larger picture in the receiver
    ASSERT_TRUE(ImageCodec::DecodeJpegInto(jpeg, target));
    EXPECT_EQ(target.width, 60);
    EXPECT_EQ(target.height, 80);
    EXPECT_EQ(target.pixels, ImageCodec::DecodeJpeg(jpeg)->pixels);
    std::string error;
    EXPECT_FALSE(ImageCodec::DecodeJpegInto(std::vector<std::uint8_t>{1, 2, 3}, target, &error));
    EXPECT_FALSE(error.empty());
    // The buffer still holds the good JPEG here, so a failed encode has to clear it, or a caller
    // could send the previous picture again.
    EXPECT_FALSE(ImageCodec::EncodeJpegInto(PixelImage{}, 75, jpeg));
    EXPECT_TRUE(jpeg.empty());
}

TEST(ImageCodecTest, PngDecodesExactlyWithRowZeroAtTheTop) {
    PixelImage original = Gradient(5, 3);
    // Byte 3 is the alpha of pixel (0, 0), whose blue is 128. A decoder that multiplied colour by
    // alpha would return blue 3 instead, and the exact comparison below would fail.
    original.pixels[3] = 7;  // a translucent top-left pixel
    const std::vector<std::uint8_t> png = EncodePngWithSdl(original);
    ASSERT_FALSE(png.empty()) << IMG_GetError();
    std::string error;
    const std::optional<PixelImage> decoded = ImageCodec::Decode(png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->pixels, original.pixels);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. PrintTo keeps the raw bytes out of failure messages.
struct BadPicture {
    const char* name;
    std::vector<std::uint8_t> bytes;
    friend void PrintTo(const BadPicture& c, std::ostream* os) { *os << c.name; }
};

class ImageCodecRefusalTest : public testing::TestWithParam<BadPicture> {};

TEST_P(ImageCodecRefusalTest, FailsWithAReason) {
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(GetParam().bytes, &error));
    EXPECT_FALSE(error.empty());
}

// Builds the start of a PNG: signature, IHDR length and type, then width and height in big-endian
// order. 100000 becomes 00 01 86 A0.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    // Of these 17 zeros, 5 complete the 13 data bytes of IHDR, 4 stand in the CRC field, and 8
    // follow the chunk.
    bytes.resize(bytes.size() + 17, 0);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCodecRefusalTest,
    testing::Values(BadPicture{"empty", {}}, BadPicture{"text", {'<', 'h', 't', 'm', 'l', '>'}},
                    BadPicture{"truncatedJpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}},
                    BadPicture{"hugePng", PngHeader(100000, 100000)}, BadPicture{"zeroPng", PngHeader(0, 10)},
                    BadPicture{"brokenPng", PngHeader(4, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    // Two digits make one byte, so "1f" gives 31; an odd last digit is dropped. std::stoi throws
    // when a pair does not start with a hex digit, and for the constant below that would end the
    // program before any test runs.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// 44 bytes whose tEXt chunk claims 0x174 bytes: the PNG decoder spins on it for ever.
const std::vector<std::uint8_t> kEndlessPng =
    FromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c48927000001744558746b0076");

// Every chunk of a PNG is checked before the decoder sees it; each fault is named.
TEST(ImageCodecTest, PngChunkFaultsAreRefusedBeforeDecoding) {
    const std::vector<std::uint8_t> good = EncodePngWithSdl(Gradient(5, 3));
    // Signature, IHDR and IEND take 8 + 25 + 12 = 45 bytes, so a longer file has another chunk in
    // between, which the cases below damage.
    ASSERT_GT(good.size(), 45u);
    ASSERT_TRUE(ImageCodec::Decode(good));
    auto withByte = [&](size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Offset 33 is where the length of the second chunk starts: after the signature, the 12 bytes
    // of length, type and CRC around IHDR, and its 13 data bytes.
    const size_t secondChunk = 8 + 12 + 13;
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {kEndlessPng, "bad PNG: chunk tEXt runs past the end of the file"},
        {std::vector<std::uint8_t>(good.begin(), good.end() - 12), "bad PNG: the file ends before its IEND chunk"},
        {std::vector<std::uint8_t>(good.begin(), good.end() - 1), "bad PNG: chunk IEND runs past the end of the file"},
        {withByte(secondChunk, 0x80), "runs past the end of the file"},
        {withByte(secondChunk + 4, '1'), "bad PNG: a chunk type is not four letters"},
        {withByte(good.size() - 1, good.back() ^ 1), "bad PNG: chunk IEND fails its CRC"},
        {withByte(8 + 8 + 12, 0x77), "bad PNG: chunk IHDR fails its CRC"},
    };
    // Each reason is searched for as a part of the message, so the case with the oversized length
    // need not say which chunk type SDL_image wrote second. Changing a type letter also spoils
    // that chunk's CRC, so the type must be reported first.
    for (const auto& [bytes, reason] : cases) {
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(bytes, &error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << reason << " / " << error;
    }
}

// Neighbouring rows and columns of this gradient differ, so a cut that is off by one fails: row 21
// has green 35, row 22 has 37.
TEST(ImageCodecTest, AvatarCutKeepsTheLowerLeftCorner) {
    const PixelImage big = Gradient(200, 150);
    const PixelImage avatar = ImageCodec::CutAvatar(big);
    ASSERT_EQ(avatar.width, 128);
    ASSERT_EQ(avatar.height, 128);
    ASSERT_EQ(avatar.pixels.size(), 128u * 128u * 4u);
    // Top-left of the cut is row 150 - 128 of the picture; its last row is the picture's last row.
    EXPECT_EQ(0, std::memcmp(PixelAt(avatar, 0, 0), PixelAt(big, 0, 22), 4));
    EXPECT_EQ(0, std::memcmp(PixelAt(avatar, 127, 127), PixelAt(big, 127, 149), 4));
}

TEST(ImageCodecTest, AvatarCutLeavesSmallPicturesWhole) {
    const PixelImage small = Gradient(60, 80);
    const PixelImage avatar = ImageCodec::CutAvatar(small);
    EXPECT_EQ(avatar.width, 60);
    EXPECT_EQ(avatar.height, 80);
    EXPECT_EQ(avatar.pixels, small.pixels);

    // Each side is limited on its own: the width is cut to 128 while the height of 40 stays, with
    // no scaling or padding.
    const PixelImage wide = ImageCodec::CutAvatar(Gradient(300, 40));
    EXPECT_EQ(wide.width, 128);
    EXPECT_EQ(wide.height, 40);
}

}  // namespace
}  // namespace kv
