/*
 * Paints the notification icon pixel by pixel and stores it as a PNG. Ensure calls Paint only when
 * the folder has no such file. Paint measures each pixel's distance to a few rounded boxes, and
 * Coverage turns those distances into soft-edged blends.
 */
#include "platform/notify/AppIcon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {
namespace {

constexpr int kSize = 128;

// Signed distance to a rounded box centred at the origin.
float RoundedBox(float x, float y, float hw, float hh, float r) {
    // On the tile's edge at (60, 0), qx is 24 and qy is -36, so the result is 24 + 0 - 24 = 0.
    // Inside is negative.
    const float qx = std::abs(x) - hw + r, qy = std::abs(y) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A pixel centred on the edge gets 0.5; half a pixel inwards it is already 1.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

std::vector<uint8_t> Paint() {
    std::vector<uint8_t> px(kSize * kSize * 4);
    const float c = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = x + 0.5f - c, fy = y + 0.5f - c;
            const float tile = Coverage(RoundedBox(fx, fy, 60.0f, 60.0f, 24.0f));
            // Red at the top warming to orange at the bottom.
            const float t = (y + 0.5f) / kSize;
            float r = 255.0f, g = 68.0f + 70.0f * t, b = 68.0f - 40.0f * t;
            // The board: a tilted capsule; the streak: three bars behind it.
            const float a = 0.35f, ca = std::cos(a), sa = std::sin(a);
            // Rotates about (6, 6). As y grows downwards, the board's right end points up.
            const float bx = (fx - 6.0f) * ca - (fy - 6.0f) * sa, by = (fx - 6.0f) * sa + (fy - 6.0f) * ca;
            float white = Coverage(RoundedBox(bx, by, 40.0f, 8.0f, 8.0f));
            // The bars are centred on (-30, 2), (-26, 14) and (-22, 26), with half-widths 14, 12
            // and 10. Taking the maximum keeps overlapping shapes from adding up beyond 1.
            for (int i = 0; i < 3; ++i)
                white = std::max(white, Coverage(RoundedBox(fx + 30.0f - i * 4.0f, fy - 2.0f - i * 12.0f,
                                                            14.0f - i * 2.0f, 3.0f, 3.0f)));
            r += (255.0f - r) * white;
            g += (255.0f - g) * white;
            b += (255.0f - b) * white;
            uint8_t* p = &px[(y * kSize + x) * 4];
            p[0] = static_cast<uint8_t>(r);
            p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(b);
            p[3] = static_cast<uint8_t>(255.0f * tile);
        }
    return px;
}

}  // namespace

std::filesystem::path AppIcon::Ensure(const std::filesystem::path& folder, std::string* error) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    std::vector<uint8_t> pixels = Paint();
    // The surface borrows the vector's memory, so pixels has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    const bool ok = surface && IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        *error = "cannot write " + file.string();
        return {};
    }
    return file;
}

}  // namespace kv
