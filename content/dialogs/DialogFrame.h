#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace kv {

class Button;
class Component;
class GameObject;
class Image;
class Transform;

// The look every dialog shares, on the 480 x 800 reference canvas: a dimmed screen, a rounded
// card with a coloured header, big two-tone buttons and the pop animation.
class DialogFrame {
public:
    struct Palette {
        static inline const Color dim = Rgba(6, 12, 32, 160);
        static inline const Color edge = Rgba(120, 196, 255);
        static inline const Color card = Rgba(30, 54, 116);
        static inline const Color well = Rgba(20, 36, 84);
        static inline const Color row = Rgba(46, 80, 158);
        static inline const Color header = Rgba(255, 178, 36);
        static inline const Color green = Rgba(64, 196, 96);
        static inline const Color red = Rgba(232, 70, 88);
        static inline const Color blue = Rgba(40, 136, 226);
        static inline const Color gold = Rgba(255, 212, 64);
        static inline const Color ink = Rgba(255, 255, 255);
        static inline const Color darkInk = Rgba(70, 44, 6);
    };

    // A button and the label it carries.
    struct Made {
        Button* button = nullptr;
        Text* caption = nullptr;
    };

    // The dialog's root: fills the canvas, dims what is behind ("PanelOutside"), pops open on
    // "TriOpen" and closes on "TriClose" even while the game's time stands still. Hidden.
    static GameObject* Box(const std::string& name, Transform* canvas);
    // A centred card with a header band of `header` colour holding the title label ("Title").
    static GameObject* Card(GameObject* box, const Vector2& size, const Color& header);
    static Text* TitleOf(GameObject* card);
    // The round close button at the card's top right corner, calling `method` of `target`.
    static Button* CloseButton(GameObject* card, Component* target, const std::string& method);
    // A big button with an icon (none for "") and a caption; without a caption the icon is centred.
    static Made BigButton(const std::string& name, Transform* parent, const std::string& icon, const Vector2& anchor,
                          const Vector2& position, const Vector2& size, const Color& color, Component* target,
                          const std::string& method, bool withCaption = true);
    static Image* Icon(const std::string& name, Transform* parent, const std::string& icon, const Vector2& anchor,
                       const Vector2& position, float size, const Color& tint);
    // A darker inset panel for a card's content.
    static GameObject* Well(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                            const Vector2& size);
    static Text* Label(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, int fontSize, Text::Anchor alignment = Text::Anchor::MiddleCenter);

    static inline const Vector2 kCentre{0.5f, 0.5f};
    static inline const Vector2 kTop{0.5f, 1.0f};
    static inline const Vector2 kBottom{0.5f, 0.0f};
};

}  // namespace kv
