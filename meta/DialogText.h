#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace kv {

class Text;

// Captions in the current language, with the language's first or second font.
class DialogText {
public:
    enum class FontSet { A, B };

    static const std::string& Localized(const std::vector<std::string>& table);
    static void Set(const Ref<Text>& label, const std::vector<std::string>& table, FontSet fonts = FontSet::A);
    // A value label: the given text in the language's font.
    static void SetValue(const Ref<Text>& label, const std::string& value, FontSet fonts = FontSet::A);
};

}  // namespace kv
