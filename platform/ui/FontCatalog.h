#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The two installed fonts of each game language: A for most labels, B for some titles and notes.
// Faces are found through the system font configuration by family, style and language.
class FontCatalog {
public:
    enum class Slot { A, B };

    struct Request {
        std::string family;
        std::string style;
        std::string lang;  // a language tag the font must cover, e.g. "ja"
    };

    struct Face {
        std::string path;
        int index = 0;  // face inside a collection file
    };

    // The family, style and language tag of a language's slot; false for an unknown code.
    static bool RequestFor(std::string_view langShort, Slot slot, Request& request);
    // Returns "" and fills face, or an error that names the family.
    static std::string Locate(const Request& request, Face& face);
    // RequestFor then Locate.
    static std::string Find(std::string_view langShort, Slot slot, Face& face);
    // The characters of a UTF-8 text that the face has no glyph for, in text order; line breaks
    // and other control characters are not drawn and never count as missing.
    static std::vector<char32_t> MissingCharacters(const Face& face, std::string_view utf8);
};

}  // namespace kv
