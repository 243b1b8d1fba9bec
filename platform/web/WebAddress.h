#pragma once
#include <string>
#include <string_view>

namespace kv {

// Checks and log forms of request addresses.
class WebAddress {
public:
    // True for a well-formed http:// or https:// address with a host.
    static bool IsHttp(std::string_view url);
    // The address without user name, password, query and fragment, for log lines: queries carry
    // positions and keys.
    static std::string ForLog(std::string_view url);
};

}  // namespace kv
