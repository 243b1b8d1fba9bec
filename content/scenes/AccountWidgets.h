#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace kv {

class Button;
class InputField;
class Text;
class Transform;

// Pieces of the account, e-mail and leaderboard screens: a one-line text field with its hint, and
// a button with a caption only.
class AccountWidgets {
public:
    static InputField* Field(const std::string& name, Transform* parent, const Vector2& position, const Vector2& size,
                             bool password);
    // The hint shown while the field is empty.
    static Text* Hint(InputField* field);
    static Button* TextButton(const std::string& name, Transform* parent, const Vector2& position, const Vector2& size,
                              const Color& color, std::function<void()> onClick);
    static Text* Caption(Button* button);
};

}  // namespace kv
