/*
 * Turns submitted form fields into a ScoreRecord or a ListRequest, or refuses them with a reason.
 * Each field passes through Single, which insists on one occurrence, and then through a check of
 * its own. The first failure ends the reading, so reason names one problem; on success it is left
 * untouched. The checks also keep the ranking rows splittable, since a name or avatar holding a
 * row separator is refused.
 */
#include "services/scores/ScoreForm.h"

#include <cctype>

#include "services/common/TextRules.h"

namespace kv::services {

namespace {

constexpr size_t kMaxIdLength = 64;
constexpr size_t kMaxNameCodePoints = 32;
// 32 code points of at most 4 bytes in UTF-8 make 128 bytes, so this bound never refuses a valid
// name that keeps to the code point limit.
constexpr size_t kMaxNameBytes = 128;
constexpr size_t kMaxAvatarBytes = 512;

// The value of a required field sent exactly once.
std::optional<std::string> Single(const FormFields& fields, const std::string& name, std::string* reason) {
    // equal_range spans the values sent under this name; an empty span means the field is missing.
    // A field sent with an empty value passes here and is left to the later checks.
    auto [first, last] = fields.equal_range(name);
    if (first == last) {
        *reason = "missing field " + name;
        return std::nullopt;
    }
    if (std::next(first) != last) {
        *reason = "field " + name + " sent more than once";
        return std::nullopt;
    }
    return first->second;
}

bool CheckId(const std::string& id, std::string* reason) {
    if (id.empty() || id.size() > kMaxIdLength || !TextRules::IsAsciiWordOf(id, "-_.:")) {
        *reason = "idUser must be 1 to 64 letters, digits or -_.:";
        return false;
    }
    return true;
}

// Names are shown in rows joined by ";" and "\n", so neither may appear in one.
bool CheckName(const std::string& name, std::string* reason) {
    // The size test comes first, so the scans run on at most 128 bytes, and the UTF-8 test comes
    // before code points are counted. A newline is caught as a control character.
    if (name.empty() || name.size() > kMaxNameBytes || !TextRules::IsValidUtf8(name) ||
        TextRules::CodePointCount(name) > kMaxNameCodePoints || TextRules::HasControlCharacters(name) ||
        TextRules::HasInvisibleFormatting(name) || name.find(';') != std::string::npos) {
        *reason = "name must be 1 to 32 characters of UTF-8 text without control or direction characters or ';'";
        return false;
    }
    return true;
}

bool CheckAvatar(const std::string& avatar, std::string* reason) {
    // The match is exact, so "null" is checked as an address and refused.
    if (avatar == "Null") return true;
    // The boards send every player to this address: a public https host only, never a private one.
    bool web = TextRules::IsPublicHttpsAddress(avatar);
    bool clean = avatar.size() <= kMaxAvatarBytes && avatar.find_first_of("; ") == std::string::npos &&
                 !TextRules::HasControlCharacters(avatar) && TextRules::IsValidUtf8(avatar);
    if (!web || !clean) {
        *reason = "avatar must be \"Null\" or an https address of a public host, at most 512 bytes, without spaces or ';'";
        return false;
    }
    return true;
}

std::optional<std::string> NormalCountry(const std::string& country, std::string* reason) {
    if (country == "Null") return country;
    // IsAsciiWordOf runs before isdigit, which is undefined for a negative char. "kr" comes out as
    // "KR", so both spellings land in one country list; "k1" and "kor" are refused.
    if (country.size() == 2 && TextRules::IsAsciiWordOf(country, "") && !std::isdigit(country[0]) &&
        !std::isdigit(country[1])) {
        std::string upper = country;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }
    *reason = "country must be a two-letter code or \"Null\"";
    return std::nullopt;
}

// Accepts 0 to high inclusive. If the field is missing or repeated, Single has already written the
// reason, and it is kept.
std::optional<int64_t> Number(const FormFields& fields, const std::string& name, int64_t high, std::string* reason) {
    auto text = Single(fields, name, reason);
    if (!text) return std::nullopt;
    auto value = TextRules::ParseDecimal(*text, 0, high);
    if (!value) *reason = name + " must be a whole number from 0 to " + std::to_string(high);
    return value;
}

bool ReadTableField(const FormFields& fields, std::string* table, std::string* reason) {
    auto value = Single(fields, "table", reason);
    if (!value) return false;
    if (!ScoreForm::IsScoreTable(*value)) {
        *reason = "unknown table";
        return false;
    }
    *table = *value;
    return true;
}

}  // namespace

bool ScoreForm::IsScoreTable(const std::string& table) { return table == "useKarvolin"; }

// The order of the checks decides which reason is given when several fields are bad. The table
// name is checked but not returned, as the record has no place for it; rev stays 0 like bestSeq.
std::optional<ScoreRecord> ScoreForm::ReadPost(const FormFields& fields, std::string* reason) {
    ScoreRecord record;
    std::string table;
    if (!ReadTableField(fields, &table, reason)) return std::nullopt;
    auto id = Single(fields, "idUser", reason);
    if (!id || !CheckId(*id, reason)) return std::nullopt;
    auto name = Single(fields, "name", reason);
    if (!name || !CheckName(*name, reason)) return std::nullopt;
    auto avatar = Single(fields, "avatar", reason);
    if (!avatar || !CheckAvatar(*avatar, reason)) return std::nullopt;
    auto score = Number(fields, "score", kMaxScore, reason);
    if (!score) return std::nullopt;
    auto countryText = Single(fields, "country", reason);
    if (!countryText) return std::nullopt;
    auto country = NormalCountry(*countryText, reason);
    if (!country) return std::nullopt;
    auto win = Number(fields, "win", kMaxCountPerPost, reason);
    if (!win) return std::nullopt;
    auto lose = Number(fields, "lose", kMaxCountPerPost, reason);
    if (!lose) return std::nullopt;
    auto fail = Number(fields, "fail", kMaxCountPerPost, reason);
    if (!fail) return std::nullopt;
    record.idUser = *id;
    record.name = *name;
    record.avatar = *avatar;
    record.score = *score;
    record.country = *country;
    record.win = *win;
    record.lose = *lose;
    record.fail = *fail;
    return record;
}

std::optional<ListRequest> ScoreForm::ReadList(const FormFields& fields, bool withCountry, std::string* reason) {
    ListRequest request;
    if (!ReadTableField(fields, &request.table, reason)) return std::nullopt;
    auto limitText = Single(fields, "limit", reason);
    if (!limitText) return std::nullopt;
    // Larger limits are answered with the longest list there is, so old clients keep working.
    auto limit = TextRules::ParseDecimal(*limitText, 1, 1'000'000);
    if (!limit) {
        *reason = "limit must be a whole number from 1";
        return std::nullopt;
    }
    // The parsed value is at most 1,000,000, so the cast to int loses nothing: 500 becomes 30 and
    // 12 stays 12.
    request.limit = static_cast<int>(std::min<int64_t>(*limit, kMaxLimit));
    // Without this flag request.country stays empty, and a country field that was sent is ignored.
    if (withCountry) {
        auto countryText = Single(fields, "country", reason);
        if (!countryText) return std::nullopt;
        auto country = NormalCountry(*countryText, reason);
        if (!country) return std::nullopt;
        request.country = *country;
    }
    return request;
}

// The accepted name comes from the caller, so this does not go through IsScoreTable.
std::optional<std::string> ScoreForm::ReadTable(const FormFields& fields, const std::string& expected,
                                                std::string* reason) {
    auto table = Single(fields, "table", reason);
    if (!table) return std::nullopt;
    if (*table != expected) {
        *reason = "unknown table";
        return std::nullopt;
    }
    return table;
}

}  // namespace kv::services
