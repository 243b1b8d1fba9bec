#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace kv {

class Texture;

// A region of a texture, optionally with 9-slice borders so panels stretch without blurring
// their corners. Game code shares these as std::shared_ptr<Sprite>.
class Sprite {
public:
    // `region` and `border` are in texture pixels; region (x, y) is its top-left corner, border is
    // (left, bottom, right, top). pixelsPerUnit: texture pixels per canvas unit when drawn.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const UiRect& region,
                                          const Vector4& border = Vector4(0.0f), float pixelsPerUnit = 1.0f);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Vector4& border = Vector4(0.0f),
                                          float pixelsPerUnit = 1.0f);

    Texture* texture() const { return texture_.get(); }
    const UiRect& region() const { return region_; }
    const Vector4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    bool sliced() const { return border_ != Vector4(0.0f); }
    // Region width over height.
    float aspect() const { return region_.height > 0.0f ? region_.width / region_.height : 1.0f; }
    // Texture coordinates of a part of the region given in fractions of it (v down from the top).
    UiRect UvOf(const UiRect& fraction) const;

private:
    std::shared_ptr<Texture> texture_;
    UiRect region_;
    Vector4 border_{0.0f};
    float pixelsPerUnit_ = 1.0f;
};

}  // namespace kv
