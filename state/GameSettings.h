#pragma once
#include <string_view>

namespace kv {

// Addresses the game reaches; the defaults are the services the play script starts locally.
constexpr std::string_view kScoreServiceAddress = "http://127.0.0.1:8080";
constexpr std::string_view kStorePageAddress = "http://127.0.0.1:8080/app/";
constexpr std::string_view kApplicationIdentifier = "com.karvolin.runner";

}  // namespace kv
