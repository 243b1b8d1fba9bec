#pragma once
#include <memory>
#include <string>
#include <vector>

namespace kv {

class Sprite;

// Small flag pictures drawn in code, one per language code of the text tables ("EN", "JP", ...),
// for the language list and the settings. An unknown code gets a plain white flag.
class LanguageFlags {
public:
    static std::vector<std::shared_ptr<Sprite>> For(const std::vector<std::string>& codes);
};

}  // namespace kv
