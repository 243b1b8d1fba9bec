/*
 * Settles which country code is stored for the player. Start first makes sure some code exists,
 * taken from the device language, and then, if location is allowed, starts LookUpCountry. That
 * coroutine waits for a position and hands it to RequestCountry, which overwrites the stored code
 * only with a valid answer. A failure at any step of the lookup therefore leaves the earlier code
 * in place.
 */
#include "online/GetCountryPlayer.h"

#include <charconv>

#include "online/OnlineSettings.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/geo/LocationService.h"
#include "platform/geo/ReverseGeocodeAnswer.h"
#include "platform/web/WebAddress.h"
#include "platform/web/WebRequests.h"
#include "state/CountryCodes.h"
#include "state/SaveLoadData.h"

namespace kv {
namespace {

// std::to_chars writes a point as the decimal separator whatever the locale, which keeps the comma
// free to part latitude from longitude. The shortest form of a double fits in 32 characters.
std::string Decimal(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

GetCountryPlayer::GetCountryPlayer() : geocodingAddress(kReverseGeocodingAddress) {}

std::string GetCountryPlayer::ToCountryCode(const std::string& language) {
    return CountryCodes::ToCountryCode(language);
}

// Reads the default key, so it sees what Start saved only while nameVarCodeCountry keeps its
// default.
std::string GetCountryPlayer::SavedCode() {
    const std::string code = SaveLoadData::LoadData(kCodeCountryKey, true);
    return code.empty() ? "Null" : code;
}

bool GetCountryPlayer::IsCountryCode(std::string_view code) {
    return code.size() == 2 && IsAsciiLetter(code[0]) && IsAsciiLetter(code[1]);
}

std::string GetCountryPlayer::GeocodingUrl(const std::string& address, const GeoPosition& position) {
    // An address without a query gets "?latlng=..."; one that already has "?key=..." gets
    // "&latlng=...".
    const char joint = address.find('?') == std::string::npos ? '?' : '&';
    return address + joint + "latlng=" + Decimal(position.latitude) + "," + Decimal(position.longitude) +
           "&sensor=true";
}

void GetCountryPlayer::Start() {
    const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry, true);
    // "Null" counts as nothing stored, so a language outside the table is tried again at the next
    // start.
    if (stored.empty() || stored == "Null")
        SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(Device::SystemLanguage()), true);
    if (LocationService::IsEnabledByUser()) StartCoroutine(LookUpCountry());
}

Routine GetCountryPlayer::LookUpCountry() {
    LocationService::Start();
    // One wait lasts a second, so a service stuck in initializing is given up after about 20
    // seconds.
    int waitsLeft = kMaxLocationWaits;
    while (LocationService::Status() == LocationStatus::Initializing && waitsLeft > 0) {
        co_await WaitForSeconds(1.0f);
        --waitsLeft;
    }
    if (LocationService::Status() != LocationStatus::Running) {
        LocationService::Stop();
        co_return;
    }
    // The position is copied before the service is stopped; the failing branch above stops it too.
    const GeoPosition position = LocationService::LastPosition();
    LocationService::Stop();
    Routine request = RequestCountry(position);
    co_await request;
}

Routine GetCountryPlayer::RequestCountry(GeoPosition position) {
    if (geocodingAddress.empty()) {
        Debug::Log("No reverse-geocoding address is set: the country stays the language's");
        co_return;
    }
    const std::string url = GeocodingUrl(geocodingAddress, position);
    // The query holds the position and any access key, so only the address part is logged.
    Debug::Log(WebAddress::ForLog(url));
    // This shared pointer lives in the coroutine's frame and keeps the request alive while the
    // wait below polls it through a raw pointer.
    const std::shared_ptr<WebRequest> request = WebRequests::Get(url);
    // A named awaiter: this compiler destroys a temporary one twice.
    const WebRequest* pending = request.get();
    WaitUntil finished([pending] { return pending->isDone(); });
    co_await finished;
    if (!request->succeeded()) co_return;
    const std::optional<std::string> code = ReverseGeocodeAnswer::CountryCode(request->text());
    // A code the score service would refuse would make every later post fail.
    if (code && IsCountryCode(*code)) SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
}

}  // namespace kv
