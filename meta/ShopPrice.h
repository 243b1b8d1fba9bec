#pragma once
#include <string>

namespace kv {

// A price as the shop's labels show it: decimal digits only.
class ShopPrice {
public:
    // The price, or -1 when the text is not a whole number of coins (nothing may then be bought).
    static int Read(const std::string& text);
};

}  // namespace kv
