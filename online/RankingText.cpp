/*
 * Reads the score service's ranking answer into rows. Parse cuts the text into lines and ReadRow
 * cuts each line into parts, both through Split, and IsScore decides whether a row counts. The
 * pieces are views into the answer until ReadRow copies them into strings, so the rows may outlive
 * it.
 */
#include "online/RankingText.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace kv {
namespace {

// Empty pieces are kept: "a;;5" gives "a", "" and "5", and an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

std::optional<RankingRow> ReadRow(std::string_view line, int rank) {
    const std::vector<std::string_view> parts = Split(line, ';');
    if (parts.size() < 3 || !RankingText::IsScore(parts[2])) return std::nullopt;
    return RankingRow{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]), rank};
}

}  // namespace

bool RankingText::IsScore(std::string_view text) {
    // 18 digits fit a signed 64-bit integer, whose largest value has 19.
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::vector<RankingRow> RankingText::Parse(std::string_view answer) {
    std::vector<RankingRow> rows;
    if (answer == "null") return rows;
    const std::vector<std::string_view> lines = Split(answer, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        if (auto row = ReadRow(lines[i], static_cast<int>(i) + 1)) rows.push_back(std::move(*row));
    }
    return rows;
}

}  // namespace kv
