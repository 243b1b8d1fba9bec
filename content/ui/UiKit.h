#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace kv {

class Button;
class GameObject;
class Image;
class Transform;

// Building blocks of the game's screens, laid out on the 480 x 800 reference canvas. Positions are
// offsets from an anchor of the parent (fractions, (0, 0) lower left).
class UiKit {
public:
    struct Palette {
        static inline const Color ink = Rgba(255, 255, 255);
        static inline const Color shadow = Rgba(18, 28, 58, 200);
        static inline const Color card = Rgba(28, 44, 92, 235);
        static inline const Color play = Rgba(255, 196, 38);
        static inline const Color menu = Rgba(46, 134, 222);
        static inline const Color accent = Rgba(235, 72, 92);
        static inline const Color gold = Rgba(255, 210, 64);
        static inline const Color green = Rgba(76, 200, 110);
    };

    static GameObject* Canvas(const std::string& name, int sortingOrder);
    // A plain layout node filling its parent.
    static GameObject* Root(const std::string& name, Transform* parent);
    static GameObject* Node(const std::string& name, Transform* parent, const Vector2& anchor,
                            const Vector2& position, const Vector2& size);
    // A rounded, tinted panel.
    static GameObject* Panel(const std::string& name, Transform* parent, const Vector2& anchor,
                             const Vector2& position, const Vector2& size, const Color& color);
    static Text* Label(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, int fontSize, Text::Anchor alignment = Text::Anchor::MiddleCenter);
    static Image* Icon(const std::string& name, Transform* parent, const std::string& icon, const Vector2& anchor,
                       const Vector2& position, const Vector2& size, const Color& tint);
    // A rounded button with an icon above a caption (child "Icon", child "Text").
    static Button* IconButton(const std::string& name, Transform* parent, const std::string& icon,
                              const Vector2& anchor, const Vector2& position, const Vector2& size,
                              const Color& color, std::function<void()> onClick);
    // A pill showing an icon and a number (child "Value").
    static Text* Counter(const std::string& name, Transform* parent, const std::string& icon, const Color& iconTint,
                         const Vector2& anchor, const Vector2& position);
    // A centred card with a title and a close button; hidden until opened.
    static GameObject* Dialog(const std::string& name, Transform* parent, const std::string& title);
};

}  // namespace kv
