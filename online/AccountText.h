#pragma once
#include <string>
#include <vector>

namespace kv {

class Text;

// Puts a text of the language tables into a label of the account and tournament screens, with the
// language's font.
class AccountText {
public:
    // The menu comes before the loading screen: the tables are read here when nobody has yet.
    static void EnsureTables();
    static const std::string& Get(const std::vector<std::string>& table);
    static void Set(Text* label, const std::vector<std::string>& table);
    // A text that is not in the tables (a service message, a name) with the language's font.
    static void SetPlain(Text* label, const std::string& text);
};

}  // namespace kv
