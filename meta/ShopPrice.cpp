/*
 * Builds a price digit by digit and refuses other text, so signs, spaces and separators give -1.
 */
#include "meta/ShopPrice.h"

#include <limits>

namespace kv {

int ShopPrice::Read(const std::string& text) {
    if (text.empty() || text.size() > 9) return -1;  // nine digits never overflow
    int price = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        price = price * 10 + (c - '0');
    }
    return price;
}

}  // namespace kv
