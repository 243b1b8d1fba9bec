/*
 * Supplies the building blocks that dialogs are assembled from. Box makes the hidden root with its
 * dimmer and animator, Card adds the framed panel inside it, and the remaining helpers place
 * wells, icons, labels and buttons on that card. Depth comes from stacking: darker panels are made
 * first and slightly lower, then lighter ones over them. Node names matter, because TitleOf and
 * some callers find nodes by name.
 */
#include "content/dialogs/DialogFrame.h"

#include <algorithm>

#include "content/dialogs/DialogIcons.h"
#include "content/ui/UiKit.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "run/DeactiveMessageBox.h"

namespace kv {
namespace {
constexpr float kHeaderHeight = 64.0f;
constexpr float kEdge = 5.0f;
constexpr float kLip = 6.0f;

// The dim reaches far past the screen so the pop's shrunken first frames still cover it.
constexpr float kDimOverhang = 420.0f;

// Scales the colour channels only and keeps alpha, so a lip is exactly as opaque as the face it
// belongs to.
Color Darker(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }
}  // namespace

GameObject* DialogFrame::Box(const std::string& name, Transform* canvas) {
    GameObject* box = UiKit::Root(name, canvas);
    box->SetActive(false);
    GameObject* dim = GameObject::Create("PanelOutside", box->transform());
    // The negative inset pushes all four edges outwards, beyond the box.
    dim->AddComponent<RectTransform>()->Stretch(-kDimOverhang);
    dim->AddComponent<Image>()->color = Palette::dim;
    Animator* animator = box->AddComponent<Animator>();
    animator->controller = AnimatorController::DialogPop({{0.0f, "PlayAudioShow"}});
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    box->AddComponent<DeactiveMessageBox>();
    return box;
}

GameObject* DialogFrame::Card(GameObject* box, const Vector2& size, const Color& header) {
    // Made before the edge so that it lies beneath it; being 8 units lower, only its bottom strip
    // shows.
    UiKit::Panel("CardShadow", box->transform(), kCentre, {0.0f, -8.0f}, size, Rgba(0, 0, 0, 110));
    GameObject* edge = UiKit::Panel("CardEdge", box->transform(), kCentre, {0.0f, 0.0f}, size, Palette::edge);
    GameObject* card = UiKit::Panel("Card", edge->transform(), kCentre, {0.0f, 0.0f},
                                    {size.x - 2.0f * kEdge, size.y - 2.0f * kEdge}, Palette::card);
    // Takes off both edges and a 10 unit margin per side: a 400 wide card gets a 370 wide header.
    const float width = size.x - 2.0f * kEdge - 20.0f;
    // Same size as the header but centred 3 units lower, so a 3 unit dark strip is left visible
    // once the header covers it.
    UiKit::Panel("HeaderLip", card->transform(), kTop, {0.0f, -12.0f - kHeaderHeight * 0.5f - kLip * 0.5f},
                 {width, kHeaderHeight}, Darker(header, 0.72f));
    GameObject* band = UiKit::Panel("Header", card->transform(), kTop, {0.0f, -12.0f - kHeaderHeight * 0.5f},
                                    {width, kHeaderHeight}, header);
    // Being 110 narrower than the header, the centred title keeps 55 units free at each end, which
    // leaves room for the close button on the right.
    Text* title = Label("Title", band->transform(), kCentre, {0.0f, 0.0f}, {width - 110.0f, kHeaderHeight - 12.0f}, 32);
    title->color = Palette::ink;
    return card;
}

// Works only on an object returned by Card, whose "Header" and "Title" children it follows by
// name.
Text* DialogFrame::TitleOf(GameObject* card) {
    Transform* title = card->transform()->Find("Header")->Find("Title");
    return title->gameObject()->GetComponent<Text>();
}

Button* DialogFrame::CloseButton(GameObject* card, Component* target, const std::string& method) {
    Made close = BigButton("ButtonClose", card->transform(), "close", {1.0f, 1.0f}, {-14.0f, -14.0f}, {58.0f, 58.0f},
                           Palette::red, target, method, false);
    return close.button;
}

// Builds lip, face, shine, icon and caption in that order, back to front, and puts the Button on
// their common root. The returned caption stays null when withCaption is false.
DialogFrame::Made DialogFrame::BigButton(const std::string& name, Transform* parent, const std::string& icon,
                                         const Vector2& anchor, const Vector2& position, const Vector2& size,
                                         const Color& color, Component* target, const std::string& method,
                                         bool withCaption) {
    GameObject* root = UiKit::Node(name, parent, anchor, position, size);
    // The lip keeps the full height and sits 3 units low, while the face is 6 shorter and 3 high.
    // On a 76 unit button that leaves 9 units of lip below the face.
    UiKit::Panel("Lip", root->transform(), kCentre, {0.0f, -kLip * 0.5f}, {size.x, size.y}, Darker(color, 0.66f));
    GameObject* face = UiKit::Panel("Face", root->transform(), kCentre, {0.0f, kLip * 0.5f}, {size.x, size.y - kLip}, color);
    // The gloss covers part of the face, so it is left out of raycasts and cannot catch a press
    // meant for the button.
    UiKit::Panel("Shine", face->transform(), kTop, {0.0f, -size.y * 0.2f}, {size.x - 16.0f, size.y * 0.3f},
                 Color(1.0f, 1.0f, 1.0f, 0.16f))->GetComponent<Image>()->raycastTarget = false;
    // Picks readable ink from red plus green: gold gives about 1.83 and takes dark ink, while
    // green gives about 1.02 and takes white.
    const bool light = color.r + color.g > 1.6f;
    const Color ink = light ? Palette::darkInk : Palette::ink;
    Made made;
    const bool hasIcon = !icon.empty();
    // Beside a caption the icon is capped at 44 and keeps 18 units of height free; alone it takes
    // 0.55 of the shorter side, so a 58 unit close button gets about 32.
    const float iconSize = withCaption ? std::min(size.y - 18.0f, 44.0f) : std::min(size.x, size.y) * 0.55f;
    if (hasIcon) {
        const Vector2 at = withCaption ? Vector2(0.0f, 0.5f) : kCentre;
        Icon("Icon", face->transform(), icon, at, {withCaption ? 14.0f + iconSize * 0.5f : 0.0f, 0.0f}, iconSize, ink);
    }
    if (withCaption) {
        // Reserves the icon's space. For a 240 wide button with a 44 unit icon, the caption is 156
        // wide and shifted right by 28, which leaves 12 units after the icon and 14 at the right
        // end.
        const float room = hasIcon ? iconSize + 40.0f : 16.0f;
        made.caption = Label("Text", face->transform(), kCentre, {hasIcon ? iconSize * 0.5f + 6.0f : 0.0f, 0.0f},
                             {size.x - room, size.y - 16.0f}, 26);
        made.caption->color = ink;
    }
    made.button = root->AddComponent<Button>();
    made.button->targetGraphic = face->GetComponent<Image>();
    // An empty method name adds no listener, so `target` goes unused in that case.
    if (!method.empty()) made.button->AddListener(Ref<Component>(target), method);
    return made;
}

Image* DialogFrame::Icon(const std::string& name, Transform* parent, const std::string& icon, const Vector2& anchor,
                         const Vector2& position, float size, const Color& tint) {
    Image* image = UiKit::Icon(name, parent, icon, anchor, position, {size, size}, tint);
    // Replaces the sprite from UiKit::Icon with the dialog set's own drawing of the same icon
    // name.
    image->sprite = DialogIcons::Get(icon);
    return image;
}

GameObject* DialogFrame::Well(const std::string& name, Transform* parent, const Vector2& anchor,
                              const Vector2& position, const Vector2& size) {
    return UiKit::Panel(name, parent, anchor, position, size, Palette::well);
}

Text* DialogFrame::Label(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                         const Vector2& size, int fontSize, Text::Anchor alignment) {
    Text* text = UiKit::Label(name, parent, anchor, position, size, fontSize, alignment);
    // The lower size limit is half the nominal size but at least 10: 52 gives 26, while 16 gives
    // 10 and not 8.
    text->minSize = std::max(10, fontSize / 2);
    return text;
}

}  // namespace kv
