/*
 * Converts between encoded pictures and packed RGBA8 pixels, using TurboJPEG for JPEG and
 * SDL_image with zlib for PNG. Decode picks the format from the leading bytes, and both paths
 * refuse oversized pictures from their header before a pixel buffer is allocated. PNG data is then
 * walked chunk by chunk before SDL_image sees it. The JPEG functions that return a value wrap the
 * Into variants, which write into the caller's buffer and reuse one TurboJPEG handle per thread.
 */
#include "platform/web/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kv {
namespace {
constexpr std::uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The PNG header chunk follows the signature: length, "IHDR", then width and height.
constexpr size_t kPngWidthOffset = 16;
// Signature 8, chunk length and type 8, width 4 and height 4 add up to 24, the least DecodePng
// needs before it reads either side.
constexpr size_t kPngHeaderBytes = 24;

template <size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::uint8_t (&signature)[N]) {
    return bytes.size() >= N && std::equal(signature, signature + N, bytes.begin());
}

// The constant false lets a caller store the reason and leave in one statement; a null error drops
// the text.
bool Refuse(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::optional<PixelImage> Fail(std::string* error, std::string text) {
    Refuse(error, std::move(text));
    return std::nullopt;
}

// Taking long long lets the unsigned 32-bit sides of a PNG arrive without turning negative; 4096
// passes, 0 and 4097 do not.
bool SideAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= ImageCodec::kMaxSide && height <= ImageCodec::kMaxSide;
}

struct TurboDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboDeleter>;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The caller must make sure four bytes exist at that offset. The bytes 00 00 01 02 give 256 + 2 =
// 258.
std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes, size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

PixelImage CopyRgbaSurface(const SDL_Surface& surface) {
    PixelImage image{surface.w, surface.h, {}};
    image.pixels.resize(image.RowBytes() * surface.h);
    const auto* source = static_cast<const std::uint8_t*>(surface.pixels);
    // SDL may pad surface rows, so the source advances by pitch and the target by RowBytes; a
    // single block copy would skew a padded picture.
    for (int row = 0; row < surface.h; ++row)
        std::memcpy(image.pixels.data() + row * image.RowBytes(), source + row * surface.pitch, image.RowBytes());
    return image;
}

bool IsChunkLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The PNG decoder reads past the end of a chunk that claims more bytes than the file holds and
// never gives up, so the chunks are walked first: each inside the file, named in letters, with a
// matching CRC, IHDR first and IEND closing. What passes cannot make the decoder run off the end.
std::string PngChunkFault(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
    constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC
    bool first = true;
    for (std::size_t at = sizeof kPngSignature;;) {
        constexpr std::size_t kChunkHead = 8;  // length and type
        // The offset never passes the end, because DecodePng has checked for 24 bytes and each
        // earlier chunk was found to fit, so the subtraction cannot wrap.
        if (bytes.size() - at < kChunkHead) return "the file ends before its IEND chunk";
        const std::uint32_t length = ReadBigEndian32(bytes, at);
        const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (!std::all_of(bytes.begin() + at + 4, bytes.begin() + at + 8, IsChunkLetter))
            return "a chunk type is not four letters";
        const std::size_t left = bytes.size() - at;
        // The overhead test must precede the subtraction, which would wrap otherwise. With 25
        // bytes left, the longest chunk that fits holds 25 - 12 = 13 data bytes.
        if (length > kMaxChunkLength || left < kChunkOverhead || length > left - kChunkOverhead)
            return "chunk " + type + " runs past the end of the file";
        if (first && (type != "IHDR" || length != 13)) return "the first chunk is not a 13-byte IHDR";
        const auto* checked = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        // The CRC covers type and data but not the length field, hence length + 4 bytes; the
        // stored value follows directly behind the data.
        if (crc32(0L, checked, static_cast<uInt>(length + 4)) != ReadBigEndian32(bytes, at + 8 + length))
            return "chunk " + type + " fails its CRC";
        if (type == "IEND") return {};
        first = false;
        // An IHDR at offset 8 with 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
        at += kChunkOverhead + length;
    }
}

void EnsurePngLoader() {
    static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)ready;
}
}  // namespace

std::optional<PixelImage> ImageCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (StartsWith(bytes, kJpegSignature)) return DecodeJpeg(bytes, error);
    if (StartsWith(bytes, kPngSignature)) return DecodePng(bytes, error);
    return Fail(error, "not a JPEG or PNG picture");
}

std::optional<PixelImage> ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes, std::string* error) {
    PixelImage image;
    if (!DecodeJpegInto(bytes, image, error)) return std::nullopt;
    return image;
}

bool ImageCodec::DecodeJpegInto(std::span<const std::uint8_t> bytes, PixelImage& target, std::string* error,
                                int maxWidth, int maxHeight) {
    // Each thread creates its decompressor on first use and keeps it, so concurrent calls share no
    // TurboJPEG state.
    thread_local TurboHandle decoder(tjInitDecompress());
    if (!decoder) return Refuse(error, "JPEG decoder unavailable");
    auto* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling, &colorspace) != 0)
        return Refuse(error, std::string("bad JPEG: ") + tjGetErrorStr2(decoder.get()));
    if (!SideAllowed(width, height) || width > maxWidth || height > maxHeight)
        return Refuse(error, "JPEG too large: " + std::to_string(width) + " x " + std::to_string(height));
    // Refusals before this point leave the target untouched; from here on it is resized, so its
    // pixels count only when the result is true.
    target.width = width;
    target.height = height;
    target.pixels.resize(target.RowBytes() * height);
    const int result = tjDecompress2(decoder.get(), data, size, target.pixels.data(), width, 0, height, TJPF_RGBA, 0);
    // A warning (for example a truncated tail) still leaves a usable picture.
    if (result != 0 && tjGetErrorCode(decoder.get()) == TJERR_FATAL)
        return Refuse(error, std::string("bad JPEG: ") + tjGetErrorStr2(decoder.get()));
    return true;
}

std::optional<PixelImage> ImageCodec::DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    if (!StartsWith(bytes, kPngSignature) || bytes.size() < kPngHeaderBytes) return Fail(error, "bad PNG: no header");
    if (!SideAllowed(ReadBigEndian32(bytes, kPngWidthOffset), ReadBigEndian32(bytes, kPngWidthOffset + 4)))
        return Fail(error, "PNG too large");
    if (std::string fault = PngChunkFault(bytes); !fault.empty()) return Fail(error, "bad PNG: " + fault);
    EnsurePngLoader();
    // The stream reads the caller's bytes in place, and IMG_LoadPNG_RW leaves it open, so it is
    // closed here whether or not loading worked.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) return Fail(error, std::string("bad PNG: ") + SDL_GetError());
    SurfaceHandle loaded(IMG_LoadPNG_RW(stream));
    SDL_RWclose(stream);
    if (!loaded) return Fail(error, std::string("bad PNG: ") + IMG_GetError());
    // PNGs load in varying layouts, such as palette or RGB; RGBA32 means R, G, B, A in memory
    // order on either endianness, as PixelImage expects.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Fail(error, std::string("bad PNG: ") + SDL_GetError());
    return CopyRgbaSurface(*rgba);
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const PixelImage& image, int quality) {
    std::vector<std::uint8_t> out;
    EncodeJpegInto(image, quality, out);
    return out;
}

bool ImageCodec::EncodeJpegInto(const PixelImage& image, int quality, std::vector<std::uint8_t>& target) {
    target.clear();
    if (image.empty() || image.pixels.size() < image.RowBytes() * image.height) return false;
    thread_local TurboHandle encoder(tjInitCompress());
    if (!encoder) return false;
    // Encoding straight into the caller's buffer, sized for the worst case, avoids a copy.
    target.resize(tjBufSize(image.width, image.height, TJSAMP_420));
    unsigned char* jpeg = target.data();
    unsigned long jpegSize = target.size();
    // TJFLAG_NOREALLOC keeps TurboJPEG from replacing the vector's memory. jpegSize goes in as the
    // capacity and comes back as the bytes written, to which the target is then cut.
    const int result = tjCompress2(encoder.get(), image.pixels.data(), image.width, 0, image.height, TJPF_RGBA, &jpeg,
                                   &jpegSize, TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_NOREALLOC);
    target.resize(result == 0 ? jpegSize : 0);
    return result == 0;
}

PixelImage ImageCodec::CropLowerLeft(const PixelImage& image, int maxWidth, int maxHeight) {
    const int width = std::clamp(maxWidth, 0, std::max(image.width, 0));
    const int height = std::clamp(maxHeight, 0, std::max(image.height, 0));
    PixelImage out{width, height, {}};
    out.pixels.resize(out.RowBytes() * height);
    // A 200 x 300 picture cut to 128 x 128 starts at row 300 - 128 = 172 and keeps the first 128
    // pixels of rows 172 to 299.
    const int firstRow = image.height - height;
    for (int row = 0; row < height; ++row)
        std::memcpy(out.pixels.data() + row * out.RowBytes(), image.pixels.data() + (firstRow + row) * image.RowBytes(),
                    out.RowBytes());
    return out;
}

}  // namespace kv
