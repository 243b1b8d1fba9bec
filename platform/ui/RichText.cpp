/*
 * Splits label text into runs of one colour by scanning for colour tags and keeping a stack of the
 * colours in force. Text between tags is added with the colour on top of the stack; an opening tag
 * pushes a colour and a closing tag pops one. Anything that is not a valid tag stays in the text,
 * so parsing has no failure result.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace kv {

namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// Values are red, green, blue, alpha from the top byte down. Names must be lower case, because the
// lookup lowers the input before comparing.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},     {"black", 0x000000ff},   {"blue", 0x0000ffff},   {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},     {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},     {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff},  {"maroon", 0x800000ff},  {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},   {"purple", 0x800080ff},  {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},     {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color FromRgba(uint32_t v) {
    return Rgba(static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                static_cast<int>(v & 0xff));
}

// The caller admits 6 or 8 digits, which fit in 32 bits; a longer string would push its leading
// digits out. "1f" gives 1 * 16 + 15 = 31.
std::optional<uint32_t> ParseHex(std::string_view digits) {
    uint32_t v = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return v;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters for UTF-8 text: tolower is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void Append(std::vector<RichText::Run>& runs, std::string_view text, const Color& color) {
    if (text.empty()) return;
    // Neighbouring text of equal colour is merged, so a tag that repeats the current colour does
    // not split a run.
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

// The colour an opening tag at the start of `tag` sets, and the tag's length.
std::optional<Color> OpeningTag(std::string_view tag, size_t* length) {
    constexpr std::string_view kOpen = "<color=";
    if (tag.size() < kOpen.size() || Lower(tag.substr(0, kOpen.size())) != kOpen) return std::nullopt;
    const size_t close = tag.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view value = tag.substr(kOpen.size(), close - kOpen.size());
    // Quotes are stripped only as a matching pair; the size check stops a single quote character
    // from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto color = RichText::ParseColor(value);
    // The length is written only on success, so the caller must not rely on it when no colour
    // comes back.
    if (color) *length = close + 1;
    return color;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view digits = value.substr(1);
        if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
        const auto v = ParseHex(digits);
        if (!v) return std::nullopt;
        // Six digits get full alpha: ff8000 becomes 0xff8000ff.
        return FromRgba(digits.size() == 6 ? (*v << 8) | 0xff : *v);
    }
    const std::string name = Lower(value);
    for (const NamedColor& c : kNamedColors)
        if (c.name == name) return FromRgba(c.rgba);
    return std::nullopt;
}

// With a white base, "a<color=red>b</color>c" gives a in white, b in red, c in white: the first
// tag is at 1 and 11 long, so plain text resumes at 12; the second is at 13 and 8 long, so it
// resumes at 21. Empty text gives no runs.
std::vector<RichText::Run> RichText::Parse(std::string_view text, const Color& base, bool markup) {
    std::vector<Run> runs;
    if (!markup) {
        Append(runs, text, base);
        return runs;
    }
    constexpr std::string_view kClose = "</color>";
    std::vector<Color> stack{base};
    size_t plainStart = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        size_t length = 0;
        std::optional<Color> open = OpeningTag(rest, &length);
        // The base colour at the bottom is never popped, so stack.back() stays valid; a closing
        // tag with nothing open is kept as text.
        const bool closes = stack.size() > 1 && rest.size() >= kClose.size() && Lower(rest.substr(0, kClose.size())) == kClose;
        if (!open && !closes) {
            // plainStart stays put, so the '<' and what follows remain part of the pending plain
            // text.
            ++i;
            continue;
        }
        // Pending text must be added before the stack changes, or it would take the new colour.
        Append(runs, text.substr(plainStart, i - plainStart), stack.back());
        if (open) {
            stack.push_back(*open);
        } else {
            stack.pop_back();
            length = kClose.size();
        }
        i += length;
        plainStart = i;
    }
    // Adds the text after the last tag; a colour left open applies to the end.
    Append(runs, text.substr(plainStart), stack.back());
    return runs;
}

}  // namespace kv
