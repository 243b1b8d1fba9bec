/*
 * Edits one line of UTF-8 text and mirrors it in a label, a placeholder and a caret bar. A tap
 * gives the field focus; from then on Update takes the frame's presses, typed text, composition
 * and keys in that order, then blinks the caret. Insert and Erase change the text and end in
 * Changed, which refreshes the label before it calls the handlers. The caret position counts
 * characters while the string is cut by bytes, so both convert through Utf8::Offset.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Utf8.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/LabelRasterizer.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kv {

namespace {

constexpr const char* kPasswordDot = "\xe2\x80\xa2";  // U+2022
constexpr float kCaretWidth = 2.0f;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` characters of typed text without control characters (limit < 0: all).
std::string Printable(std::string_view typed, int limit) {
    std::string out;
    // Steps over whole characters, a lead byte with its continuation bytes, so the limit cannot
    // split one. Control characters are dropped without using it up: limit 2 on "a", a tab and
    // "bc" gives "ab".
    for (size_t i = 0; i < typed.size();) {
        size_t end = i + 1;
        while (end < typed.size() && IsContinuation(typed[end])) ++end;
        if (static_cast<unsigned char>(typed[i]) >= 0x20 && typed[i] != 0x7F) {
            if (limit == 0) break;
            out.append(typed.substr(i, end - i));
            if (limit > 0) --limit;
        }
        i = end;
    }
    return out;
}

}  // namespace

void InputField::SetTextWithoutNotify(std::string_view text) {
    // Zero means no limit to the field but no characters to Printable, so it is passed as -1.
    text_ = Printable(text, characterLimit > 0 ? characterLimit : -1);
    caret_ = Utf8::Count(text_);
    ShowText();
}

void InputField::SetText(std::string_view text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    // A handler that sets the text again ends the recursion once the text stops changing.
    if (text_ != before) Call(onChanged_, text_);
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) {
        if (!focused_ || composition_.empty()) return text_;
        std::string shown = text_;
        // The composition goes only into this copy, so text_ and the handlers see nothing of it.
        return shown.insert(Utf8::Offset(shown, caret_), composition_);
    }
    std::string dots;
    for (int i = Utf8::Count(text_); i > 0; --i) dots += kPasswordDot;
    return dots;
}

void InputField::ActivateInputField() {
    // A tap on a field that already has focus leaves its caret where it was.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caret_ = Utf8::Count(text_);
    ShowText();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    ShowText();
}

void InputField::OnPointerUp(const PointerEvent& e, bool cancelled) {
    Selectable::OnPointerUp(e, cancelled);
    if (!cancelled) ActivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Presses come first, so text typed in the frame that ends the editing is not inserted.
    HandlePressesElsewhere();
    if (!focused_) return;
    if (!Input::inputString().empty()) Insert(Input::inputString());
    if (Input::compositionString() != composition_) {
        composition_ = Input::compositionString();
        ShowText();
    }
    HandleKeys();
    ShowCaret();
}

void InputField::HandlePressesElsewhere() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Began) continue;
        if (PointerRouter::TargetAt(Canvas::ScreenToCanvas(t.position)) != this) DeactivateInputField();
    }
}

void InputField::HandleKeys() {
    if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) Erase(caret_ - 1, 1);
    if (Input::GetKeyDown(KeyCode::Delete)) Erase(caret_, 1);
    if (Input::GetKeyDown(KeyCode::LeftArrow) && caret_ > 0) {
        --caret_;
        PlaceCaret();
    }
    if (Input::GetKeyDown(KeyCode::RightArrow) && caret_ < Utf8::Count(text_)) {
        ++caret_;
        PlaceCaret();
    }
    if (Input::GetKeyDown(KeyCode::Return)) Submit();
}

void InputField::Insert(std::string_view typed) {
    // A full field has room 0; with limit 8 and 6 characters held, typing "abc" adds "ab".
    const int room = characterLimit > 0 ? std::max(0, characterLimit - Utf8::Count(text_)) : -1;
    const std::string accepted = Printable(typed, room);
    if (accepted.empty()) return;
    text_.insert(Utf8::Offset(text_, caret_), accepted);
    caret_ += Utf8::Count(accepted);
    Changed();
}

void InputField::Erase(int from, int count) {
    const size_t begin = Utf8::Offset(text_, from), end = Utf8::Offset(text_, from + count);
    // An empty range changes nothing and calls no handler.
    if (begin >= end) return;
    text_.erase(begin, end - begin);
    caret_ = from;
    Changed();
}

void InputField::Changed() {
    ShowText();
    Call(onChanged_, text_);
}

void InputField::Submit() {
    // Focus ends before the handlers run, so one of them can activate the field again.
    DeactivateInputField();
    Call(onSubmit_, text_);
}

void InputField::Call(const std::vector<std::function<void(const std::string&)>>& handlers, const std::string& text) {
    const auto copy = handlers;  // a handler may add or remove handlers
    // The argument refers to text_ itself, which a handler may change through SetText; the copy
    // gives each handler the same value.
    const std::string value = text;
    for (const auto& handler : copy) handler(value);
}

void InputField::ShowText() {
    if (Text* label = textComponent.get()) {
        label->richText = false;  // typed text is never markup
        label->text = DisplayText();
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
    PlaceCaret();
}

void InputField::PlaceCaret() {
    // The blink starts over with caretShown_ false and the bar off. The two must agree, because
    // ShowCaret touches the bar only when the state changes; its next call, near phase 0, turns
    // the bar on at the new place.
    blinkStart_ = Time::unscaledTime;
    caretShown_ = false;
    Text* label = textComponent.get();
    Image* bar = focused_ ? EnsureCaret() : caret.get();
    if (!bar) return;
    bar->SetEnabled(false);
    if (!label || !focused_) return;
    const Font* font = label->font ? label->font.get() : Font::Default().get();
    const LabelBitmap* bitmap = label->Bitmap();
    if (!font || !bitmap) return;
    // Where the caret's character boundary falls in the label, in the label's own units.
    const float ppu = Canvas::ScaleFactor();
    LabelRasterizer::Settings settings;
    // Measured in whole pixels and divided back by the scale below: size 24 at scale 1.5 is
    // measured at 36.
    settings.pixelSize = std::max(1, static_cast<int>(std::lround(label->appliedFontSize() * ppu)));
    const std::string display = DisplayText();
    // The offset is taken in the shown string, not in text_: a password dot is three bytes, so
    // caret 2 cuts after byte 6.
    const std::string before = display.substr(0, Utf8::Offset(display, caret_));
    const float prefix = LabelRasterizer(*font, settings).Measure({{before, Color(1.0f)}}).width / ppu;
    const float width = bitmap->width / ppu;
    const float box = RectTransform::FrameOf(label->gameObject()).local.width;
    const int column = static_cast<int>(label->alignment) % 3;
    auto* rt = bar->gameObject()->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.0f, 0.5f};
    rt->sizeDelta = {kCaretWidth, label->appliedFontSize() * 1.2f};
    // The free width is shared out by column: with box 200, text 80 and prefix 30, the caret
    // stands at 30, 90 or 150 for columns 0, 1 and 2.
    rt->anchoredPosition = {(box - width) * column * 0.5f + prefix, 0.0f};
}

void InputField::ShowCaret() {
    Image* bar = caret.get();
    if (!bar) return;
    // At a rate of 0.5 the phase runs from 0 to 1 second, and the first half shows the bar.
    const double phase = std::fmod(Time::unscaledTime - blinkStart_, 2.0 * caretBlinkRate);
    const bool shown = phase < caretBlinkRate;
    if (shown == caretShown_) return;
    caretShown_ = shown;
    bar->SetEnabled(shown);
}

// Creates the bar at most once while the reference holds, since the new one is stored in caret;
// null without a label to hang it under.
Image* InputField::EnsureCaret() {
    if (Image* bar = caret.get()) return bar;
    Text* label = textComponent.get();
    if (!label) return nullptr;
    GameObject* go = GameObject::Create("Caret", label->transform());
    go->AddComponent<RectTransform>();
    Image* bar = go->AddComponent<Image>();
    bar->color = label->color;
    bar->raycastTarget = false;
    caret = bar;
    return bar;
}

InputField* InputField::FindActive(std::string_view name) {
    if (!Engine::Exists()) return nullptr;
    for (GameObject* root : Engine::Current().Roots())
        for (InputField* field : root->GetComponentsInChildren<InputField>())
            if (field->gameObject()->name() == name && field->IsInteractable()) return field;
    return nullptr;
}

void InputField::DeactivateAll() {
    if (!Engine::Exists()) return;
    // Fields without focus return at once, so only those being edited are refreshed.
    for (GameObject* root : Engine::Current().Roots())
        for (InputField* field : root->GetComponentsInChildren<InputField>()) field->DeactivateInputField();
}

}  // namespace kv
