#include "state/Modules.h"

namespace kv {

int Modules::IntParseFast(const std::string& value) {
    // Unsigned arithmetic wraps like the 32-bit integer it stands for, without undefined overflow.
    uint32_t n = 0;
    for (char c : value) n = n * 10u + static_cast<uint32_t>(static_cast<int>(c) - '0');
    return static_cast<int>(n);
}

void Modules::ResetToDefaults() {
#define KV_MODULES_RESET_FIELD(type, name, value) name = value;
#define KV_MODULES_RESET_REFERENCE(type, name) name = type{};
    KV_MODULES_PLAIN_FIELDS(KV_MODULES_RESET_FIELD)
    KV_MODULES_SCENE_REFERENCES(KV_MODULES_RESET_REFERENCE)
    KV_MODULES_ASSETS(KV_MODULES_RESET_REFERENCE)
#undef KV_MODULES_RESET_FIELD
#undef KV_MODULES_RESET_REFERENCE
}

}  // namespace kv
