/*
 * Builds plain text fields and buttons and finds the texts inside them again. Field and TextButton
 * make a coloured panel and hang its texts below it; Hint and Caption go the other way, from the
 * finished control to its text. Caption depends on the child name that TextButton gives.
 */
#include "content/scenes/AccountWidgets.h"

#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace kv {

namespace {
const Vector2 kWidgetCentre{0.5f, 0.5f};
}  // namespace

InputField* AccountWidgets::Field(const std::string& name, Transform* parent, const Vector2& position,
                                  const Vector2& size, bool password) {
    GameObject* box = UiKit::Panel(name, parent, kWidgetCentre, position, size, Rgba(255, 255, 255, 235));
    // Leaves 14 units free at each side and 5 above and below, the same for text and hint so that
    // they line up.
    const Vector2 inner{size.x - 28.0f, size.y - 10.0f};
    Text* text = UiKit::Label("Text", box->transform(), kWidgetCentre, {0.0f, 0.0f}, inner, 24, Text::Anchor::MiddleLeft);
    text->color = Rgba(24, 32, 60);
    // Typed angle brackets must show as they are and not act as markup.
    text->richText = false;
    text->raycastTarget = false;
    Text* hint = UiKit::Label("Placeholder", box->transform(), kWidgetCentre, {0.0f, 0.0f}, inner, 22, Text::Anchor::MiddleLeft);
    hint->color = Rgba(24, 32, 60, 120);
    hint->raycastTarget = false;
    InputField* field = box->AddComponent<InputField>();
    field->targetGraphic = box->GetComponent<Image>();
    field->textComponent = text;
    field->placeholder = hint;
    field->characterLimit = password ? 64 : 100;
    if (password) field->contentType = InputField::ContentType::Password;
    return field;
}

// Null for a null field, for one without a placeholder, and for one whose placeholder is not a
// Text.
Text* AccountWidgets::Hint(InputField* field) {
    return field && field->placeholder ? dynamic_cast<Text*>(field->placeholder.get()) : nullptr;
}

Button* AccountWidgets::TextButton(const std::string& name, Transform* parent, const Vector2& position,
                                   const Vector2& size, const Color& color, std::function<void()> onClick) {
    GameObject* go = UiKit::Panel(name, parent, kWidgetCentre, position, size, color);
    Text* caption = UiKit::Label("Text", go->transform(), kWidgetCentre, {0.0f, 0.0f}, {size.x - 16.0f, size.y - 8.0f}, 24);
    caption->raycastTarget = false;
    Button* button = go->AddComponent<Button>();
    button->targetGraphic = go->GetComponent<Image>();
    button->AddListener(std::move(onClick));
    return button;
}

// Null for a null button or one without a child named Text.
Text* AccountWidgets::Caption(Button* button) {
    Transform* text = button ? button->gameObject()->transform()->Find("Text") : nullptr;
    return text ? text->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace kv
