/*
 * Assembles screen elements from game objects in layers: Node places a rectangle, Panel, Label and
 * Icon add a graphic to one, and the button, counter and dialog combine those. Sprites come from
 * IconPainter by name. Most builders return the component a caller is likely to change next, so
 * texts such as button captions and counter values are filled in afterwards.
 */
#include "content/ui/UiKit.h"

#include "content/ui/IconPainter.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kv {
namespace {
constexpr float kCounterWidth = 120.0f;
constexpr float kCounterHeight = 44.0f;
const Vector2 kCentre{0.5f, 0.5f};
}  // namespace

GameObject* UiKit::Canvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    // The kv:: prefix is needed because this method's own name hides the component type here.
    go->AddComponent<kv::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

GameObject* UiKit::Root(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

GameObject* UiKit::Node(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                        const Vector2& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, size);
    return go;
}

GameObject* UiKit::Panel(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                         const Vector2& size, const Color& color) {
    GameObject* go = Node(name, parent, anchor, position, size);
    Image* image = go->AddComponent<Image>();
    image->sprite = IconPainter::Get("round");
    image->type = Image::Type::Sliced;
    image->color = color;
    return go;
}

Text* UiKit::Label(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                   const Vector2& size, int fontSize, Text::Anchor alignment) {
    Text* text = Node(name, parent, anchor, position, size)->AddComponent<Text>();
    text->fontSize = fontSize;
    // The requested size is also the upper limit for best fit.
    text->maxSize = fontSize;
    text->bestFit = true;
    text->alignment = alignment;
    text->color = Palette::ink;
    return text;
}

Image* UiKit::Icon(const std::string& name, Transform* parent, const std::string& icon, const Vector2& anchor,
                   const Vector2& position, const Vector2& size, const Color& tint) {
    Image* image = Node(name, parent, anchor, position, size)->AddComponent<Image>();
    image->sprite = IconPainter::Get(icon);
    image->preserveAspect = true;
    image->color = tint;
    // Leaves pointer hits to whatever lies beneath, such as the button panel the icon decorates.
    image->raycastTarget = false;
    return image;
}

Button* UiKit::IconButton(const std::string& name, Transform* parent, const std::string& icon, const Vector2& anchor,
                          const Vector2& position, const Vector2& size, const Color& color,
                          std::function<void()> onClick) {
    GameObject* go = Panel(name, parent, anchor, position, size, color);
    // Sized from the shorter side so wide buttons keep a square icon: a 48 x 48 button gets 24 x
    // 24.
    const float iconSize = std::min(size.x, size.y) * 0.5f;
    Icon("Icon", go->transform(), icon, {0.5f, 1.0f}, {0.0f, -size.y * 0.38f}, {iconSize, iconSize}, Palette::ink);
    Label("Text", go->transform(), {0.5f, 0.0f}, {0.0f, size.y * 0.18f}, {size.x - 8.0f, size.y * 0.3f}, 16);
    Button* button = go->AddComponent<Button>();
    // Panel has already added this Image; the button uses the background as its graphic, not the
    // child icon.
    button->targetGraphic = go->GetComponent<Image>();
    button->AddListener(std::move(onClick));
    return button;
}

Text* UiKit::Counter(const std::string& name, Transform* parent, const std::string& icon, const Color& iconTint,
                     const Vector2& anchor, const Vector2& position) {
    GameObject* pill = Panel(name, parent, anchor, position, {kCounterWidth, kCounterHeight}, Palette::shadow);
    Icon("Icon", pill->transform(), icon, {0.0f, 0.5f}, {24.0f, 0.0f}, {34.0f, 34.0f}, iconTint);
    return Label("Value", pill->transform(), {0.0f, 0.5f}, {76.0f, 0.0f}, {76.0f, 36.0f}, 24,
                 Text::Anchor::MiddleLeft);
}

GameObject* UiKit::Dialog(const std::string& name, Transform* parent, const std::string& title) {
    GameObject* root = Root(name, parent);
    // The dimming image sits on the stretched root, so it covers the whole parent and shows and
    // hides with the card. Alpha 140 of 255 is about 55 percent black.
    Image* dim = root->AddComponent<Image>();
    dim->color = Rgba(0, 0, 0, 140);
    GameObject* card = Panel("Card", root->transform(), kCentre, {0.0f, 0.0f}, {400.0f, 360.0f}, Palette::card);
    Label("Title", card->transform(), {0.5f, 1.0f}, {0.0f, -40.0f}, {320.0f, 48.0f}, 30)->text = title;
    // The click handler outlives this call, so it captures a Ref and tests it before use.
    Ref<GameObject> self = root;
    // Offsets run inward from the top right corner: on the 400 x 360 card this lands at (370, 330)
    // from the lower left. The caption stays unset.
    IconButton("ButtonClose", card->transform(), "close", {1.0f, 1.0f}, {-30.0f, -30.0f}, {48.0f, 48.0f},
               Palette::accent, [self] {
                   if (self) self->SetActive(false);
               });
    // Hidden only once everything is built; callers open the dialog by activating the returned
    // root, and the close button merely deactivates it, so it can be reopened.
    root->SetActive(false);
    return root;
}

}  // namespace kv
