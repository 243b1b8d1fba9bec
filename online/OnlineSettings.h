#pragma once
#include <string_view>

namespace kv {

// Score service: the game's table and the length of every ranking list it asks for.
constexpr std::string_view kScoreTable = "useKarvolin";
constexpr int kScoreListLimit = 30;

// Key of the hash that turns the device identifier into the record's "idUser": the identifier is
// the player's back-end credential and never leaves the device. Changing it gives every player a
// new record. 16 to 64 bytes.
constexpr std::string_view kScoreIdentitySalt = "karvolin-score-identity-v1";

// The reverse-geocoding service asked for the player's country ("latlng" and "sensor" are added
// as the query). Empty: no service, the country stays the one of the device language.
constexpr std::string_view kReverseGeocodingAddress = "";

}  // namespace kv
