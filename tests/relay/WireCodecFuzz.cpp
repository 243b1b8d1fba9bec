// libFuzzer entry for the relay's message decoder: whatever decodes must encode back to the
// very same bytes, and nothing may crash or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::relay::WireMessage message;
    std::string error;
    std::span<const uint8_t> input(data, size);
    if (!kv::relay::WireCodec::Decode(input, &message, &error)) return 0;
    std::vector<uint8_t> again;
    if (!kv::relay::WireCodec::Encode(message, &again)) std::abort();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
