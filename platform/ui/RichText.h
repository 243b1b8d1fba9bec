#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace kv {

// The colour markup labels understand: <color=green>Rate</color>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, nested. A tag that does not parse is shown as the text it is.
class RichText {
public:
    struct Run {
        std::string text;
        Color color;
        bool operator==(const Run&) const = default;
    };

    // Splits text into runs of one colour; with markup off the whole text is one run.
    static std::vector<Run> Parse(std::string_view text, const Color& base, bool markup = true);
    // A colour by name ("green", "orange" ...) or as #RRGGBB / #RRGGBBAA.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace kv
