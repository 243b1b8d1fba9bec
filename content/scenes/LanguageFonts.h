#pragma once
#include <memory>

#include "platform/ui/FontCatalog.h"

namespace kv {

class Font;

// The fonts of a language of the text tables: the resource list's once the game has loaded, found
// on the system before that (the screens shown ahead of the loading screen).
class LanguageFonts {
public:
    // Reads the text tables when nobody has yet.
    static void LoadTables();
    // Null when the language has no font on this system: the default font draws.
    static std::shared_ptr<Font> Of(int language, FontCatalog::Slot slot);
};

}  // namespace kv
