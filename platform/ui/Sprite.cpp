/*
 * Builds sprites over a shared texture and maps parts of a sprite's region to texture coordinates.
 * The whole-texture overload forwards to the region one, and both return null for a null texture.
 */
#include "platform/ui/Sprite.h"

#include "platform/render/Texture.h"

namespace kv {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const UiRect& region, const Vector4& border,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->region_ = region;
    sprite->border_ = border;
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Vector4& border, float pixelsPerUnit) {
    if (!texture) return nullptr;
    // The size is read before the move below, which leaves texture empty.
    const UiRect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, border, pixelsPerUnit);
}

UiRect Sprite::UvOf(const UiRect& fraction) const {
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    // In a 128-wide texture with a region at x 64, 32 wide, the right half starts at (64 + 16) /
    // 128 = 0.625 and is 0.125 wide.
    return {(region_.x + fraction.x * region_.width) / tw, (region_.y + fraction.y * region_.height) / th,
            fraction.width * region_.width / tw, fraction.height * region_.height / th};
}

}  // namespace kv
