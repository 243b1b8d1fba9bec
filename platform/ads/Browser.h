#pragma once
#include <string>

namespace kv {

// Opens an address in the desktop's browser. Headless engines only log it, so tests and scripts
// never start programs.
class Browser {
public:
    static void Open(const std::string& address);
    // The last address asked for ("" when none).
    static const std::string& lastAddress();
};

}  // namespace kv
