#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Selectable.h"

namespace kv {

class Image;
class Text;

// A one-line text box. A tap focuses it; typed text (Input's typed text of each frame) goes in at
// the caret, Backspace and Delete remove, the arrows move the caret, Return submits and ends the
// editing, and a press anywhere else ends it too. Passwords show as dots.
class InputField final : public Selectable {
    KV_COMPONENT(InputField)
public:
    enum class ContentType { Standard, Password };

    Ref<Text> textComponent;   // shows the text; the caret is drawn over it
    Ref<Graphic> placeholder;  // shown while the field is empty and not being edited
    Ref<Image> caret;          // made under textComponent on first focus when not given
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters, not bytes; 0 has no limit
    float caretBlinkRate = 0.5f;  // seconds shown, then as long hidden

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) and tells the changed handlers if it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    // Characters before the caret.
    int caretPosition() const { return caret_; }
    // What the label shows: the text with what an input method is composing at the caret, or a
    // dot per character for passwords.
    std::string DisplayText() const;

    bool isFocused() const { return focused_; }
    // The active, interactable field whose object has this name, or null (scripts and tests).
    static InputField* FindActive(std::string_view name);
    // Ends the editing of every field, as a press on another one would.
    static void DeactivateAll();
    void ActivateInputField();
    void DeactivateInputField();

    void AddChangedListener(std::function<void(const std::string&)> handler) { onChanged_.push_back(std::move(handler)); }
    void AddSubmitListener(std::function<void(const std::string&)> handler) { onSubmit_.push_back(std::move(handler)); }
    void RemoveAllListeners() {
        onChanged_.clear();
        onSubmit_.clear();
    }

    void OnPointerUp(const PointerEvent& e, bool cancelled) override;
    void OnEnable() override { ShowText(); }
    void OnDisable() override { DeactivateInputField(); }
    void Update() override;

private:
    void HandlePressesElsewhere();
    void HandleKeys();
    void Insert(std::string_view typed);
    void Erase(int from, int count);
    void Changed();
    void Submit();
    void ShowText();
    void PlaceCaret();
    void ShowCaret();
    Image* EnsureCaret();
    static void Call(const std::vector<std::function<void(const std::string&)>>& handlers, const std::string& text);

    std::string text_;
    std::string composition_;
    int caret_ = 0;
    bool focused_ = false;
    bool caretShown_ = false;
    double blinkStart_ = 0.0;
    std::vector<std::function<void(const std::string&)>> onChanged_;
    std::vector<std::function<void(const std::string&)>> onSubmit_;
};

}  // namespace kv
