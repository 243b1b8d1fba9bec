// A JSON file a test's program wrote: null when it is missing, discarded when it does not parse.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace kv::test {

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

}  // namespace kv::test
