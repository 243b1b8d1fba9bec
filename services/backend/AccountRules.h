// The rules on what players send the back-end: each check throws ApiError with a readable message.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kv::services::AccountRules {

constexpr size_t kMinPasswordLength = 6;
constexpr size_t kMaxPasswordBytes = 1024;
constexpr size_t kMinDisplayName = 3;
constexpr size_t kMaxDisplayName = 25;

// The address in the form it is stored and compared: lower case.
std::string CheckEmail(const std::string& email);
void CheckPassword(const std::string& password);
void CheckDisplayName(const std::string& name);
void CheckCustomId(const std::string& customId);
// Keys of user data and names of statistics.
void CheckKey(const std::string& key, const char* what);

// Body fields: a missing or mistyped field is an InvalidRequest naming it.
std::string Text(const nlohmann::json& body, const char* field);
bool Flag(const nlohmann::json& body, const char* field, bool fallback);
int64_t Integer(const nlohmann::json& body, const char* field, int64_t low, int64_t high);

}  // namespace kv::services::AccountRules
