/*
 * Checks values that players send before they reach storage, and reads typed fields out of JSON
 * bodies. The checks return quietly, or in the e-mail's case with the normalised value, and
 * otherwise throw ApiError. Text, Flag and Integer do the same for fields and name the bad one in
 * the message.
 */
#include "services/backend/AccountRules.h"

#include <nlohmann/json.hpp>

#include "services/backend/ApiError.h"
#include "services/common/TextRules.h"

namespace kv::services::AccountRules {

namespace {

constexpr size_t kMaxEmail = 254;
constexpr size_t kMaxCustomId = 128;
constexpr size_t kMaxKey = 64;

[[noreturn]] void Invalid(const std::string& message) { throw ApiError("InvalidRequest", message); }

}  // namespace

std::string CheckEmail(const std::string& email) {
    auto at = email.find('@');
    bool shaped = !email.empty() && email.size() <= kMaxEmail && at != std::string::npos && at > 0 &&
                  email.find('@', at + 1) == std::string::npos && email.find('.', at + 2) != std::string::npos &&
                  email.back() != '.';
    // Only characters that cannot break a mail header or an SMTP command.
    if (!shaped || !TextRules::IsAsciiWordOf(email, "@.!#$%&'*+/=?^_`{|}~-"))
        throw ApiError("InvalidEmail", "The e-mail address is not valid");
    std::string lower = email;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void CheckPassword(const std::string& password) {
    // The minimum counts code points and the maximum counts bytes, so six two-byte letters are
    // long enough. Validity is tested first because counting code points only makes sense on
    // well-formed UTF-8.
    if (!TextRules::IsValidUtf8(password) || TextRules::CodePointCount(password) < kMinPasswordLength)
        throw ApiError("InvalidPassword", "Password must be 6 characters or longer");
    if (password.size() > kMaxPasswordBytes) throw ApiError("InvalidPassword", "Password is too long");
}

void CheckDisplayName(const std::string& name) {
    // Length is in bytes, which equals characters once the ASCII check below has passed. The
    // minimum also guarantees that front() and back() have something to read.
    if (name.size() < kMinDisplayName || name.size() > kMaxDisplayName)
        throw ApiError("InvalidDisplayName", "Display name must be 3 to 25 characters long");
    if (!TextRules::IsAsciiWordOf(name, " -_."))
        throw ApiError("InvalidDisplayName",
                       "Display name may only contain letters, digits, spaces and the characters - _ .");
    if (name.front() == ' ' || name.back() == ' ')
        throw ApiError("InvalidDisplayName", "Display name must not start or end with a space");
}

void CheckCustomId(const std::string& customId) {
    if (customId.empty() || customId.size() > kMaxCustomId || TextRules::HasControlCharacters(customId) ||
        !TextRules::IsValidUtf8(customId))
        Invalid("customId must be 1 to 128 characters without control characters");
}

void CheckKey(const std::string& key, const char* what) {
    if (key.empty() || key.size() > kMaxKey || !TextRules::IsAsciiWordOf(key, "-_."))
        Invalid(std::string(what) + " must be 1 to 64 letters, digits or -_.");
}

std::string Text(const nlohmann::json& body, const char* field) {
    auto found = body.find(field);
    if (found == body.end() || !found->is_string()) Invalid(std::string(field) + " must be a string");
    return found->get<std::string>();
}

bool Flag(const nlohmann::json& body, const char* field, bool fallback) {
    auto found = body.find(field);
    // Null counts as missing and gives the fallback, but a string such as "true" is refused rather
    // than converted.
    if (found == body.end() || found->is_null()) return fallback;
    if (!found->is_boolean()) Invalid(std::string(field) + " must be true or false");
    return found->get<bool>();
}

// Both bounds are inclusive, and 5.0 is refused because JSON holds it as a float. `high` must not
// be negative, as it is cast to unsigned below. Without that comparison 18446744073709551615 would
// turn into -1 and pass a range that reaches below zero.
int64_t Integer(const nlohmann::json& body, const char* field, int64_t low, int64_t high) {
    auto found = body.find(field);
    if (found == body.end() || !found->is_number_integer())
        Invalid(std::string(field) + " must be a whole number");
    // Unsigned values beyond the signed range are refused rather than wrapped.
    if (found->is_number_unsigned() && found->get<uint64_t>() > static_cast<uint64_t>(high))
        Invalid(std::string(field) + " must be from " + std::to_string(low) + " to " + std::to_string(high));
    int64_t value = found->get<int64_t>();
    if (value < low || value > high)
        Invalid(std::string(field) + " must be from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

}  // namespace kv::services::AccountRules
