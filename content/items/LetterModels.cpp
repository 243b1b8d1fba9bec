/*
 * Builds letters and digits as block characters on a bordered plate with a halo. kGlyphs is the
 * single source: Characters lists what it holds, Find looks a character up in it, and GlyphParts
 * turns its rows into boxes. Register builds one hidden template per glyph and fills
 * Modules::listChallenge, so a glyph added to the table reaches that list with no further change.
 */
#include "content/items/LetterModels.h"

#include <array>
#include <vector>

#include "content/items/ItemParts.h"
#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr int kColumns = 5, kRows = 7;
// At 0.14 a block, the 5 x 7 grid measures 0.7 by 0.98 and fits the 1.0 by 1.24 plate with a
// margin.
constexpr float kPixel = 0.14f;
constexpr float kDepth = 0.3f;  // through the plate, so the letter stands out on both faces
const Color kPlate = Rgba(255, 140, 20), kRing = Rgba(255, 205, 60), kInk = Rgba(255, 255, 255);

// A 5 x 7 block font, top row first, '1' marks a block.
struct Glyph {
    char character;
    // Each string must hold kColumns characters, because GlyphParts reads that many from every
    // row.
    std::array<const char*, kRows> rows;
};

// The order here is also the order of Characters() and of listChallenge. The count of 36 has to
// grow with each new entry.
const std::array<Glyph, 36> kGlyphs = {{
    {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'B', {"11110", "10001", "10001", "11110", "10001", "10001", "11110"}},
    {'C', {"01110", "10001", "10000", "10000", "10000", "10001", "01110"}},
    {'D', {"11110", "10001", "10001", "10001", "10001", "10001", "11110"}},
    {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
    {'F', {"11111", "10000", "10000", "11110", "10000", "10000", "10000"}},
    {'G', {"01110", "10001", "10000", "10111", "10001", "10001", "01111"}},
    {'H', {"10001", "10001", "10001", "11111", "10001", "10001", "10001"}},
    {'I', {"01110", "00100", "00100", "00100", "00100", "00100", "01110"}},
    {'J', {"00111", "00010", "00010", "00010", "00010", "10010", "01100"}},
    {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
    {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
    {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
    {'N', {"10001", "10001", "11001", "10101", "10011", "10001", "10001"}},
    {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'P', {"11110", "10001", "10001", "11110", "10000", "10000", "10000"}},
    {'Q', {"01110", "10001", "10001", "10001", "10101", "10010", "01101"}},
    {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
    {'S', {"01111", "10000", "10000", "01110", "00001", "00001", "11110"}},
    {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
    {'U', {"10001", "10001", "10001", "10001", "10001", "10001", "01110"}},
    {'V', {"10001", "10001", "10001", "10001", "10001", "01010", "00100"}},
    {'W', {"10001", "10001", "10001", "10101", "10101", "10101", "01010"}},
    {'X', {"10001", "10001", "01010", "00100", "01010", "10001", "10001"}},
    {'Y', {"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},
    {'Z', {"11111", "00001", "00010", "00100", "01000", "10000", "11111"}},
    {'0', {"01110", "10001", "10011", "10101", "11001", "10001", "01110"}},
    {'1', {"00100", "01100", "00100", "00100", "00100", "00100", "01110"}},
    {'2', {"01110", "10001", "00001", "00010", "00100", "01000", "11111"}},
    {'3', {"11111", "00010", "00100", "00010", "00001", "10001", "01110"}},
    {'4', {"00010", "00110", "01010", "10010", "11111", "00010", "00010"}},
    {'5', {"11111", "10000", "11110", "00001", "00001", "10001", "01110"}},
    {'6', {"00110", "01000", "10000", "11110", "10001", "10001", "01110"}},
    {'7', {"11111", "00001", "00010", "00100", "01000", "01000", "01000"}},
    {'8', {"01110", "10001", "10001", "01110", "10001", "10001", "01110"}},
    {'9', {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}},
}};

// The match is exact and the table holds capitals and digits, so 'a' gives null. The pointer
// refers to the static table and stays valid.
const Glyph* Find(char character) {
    for (const Glyph& g : kGlyphs)
        if (g.character == character) return &g;
    return nullptr;
}

// One box per run of blocks in a row keeps the mesh small.
std::vector<ItemParts::Part> GlyphParts(const Glyph& glyph) {
    // The ring is larger than the plate by 0.05 on each side but thinner, 0.12 against 0.16, so it
    // shows just as a border.
    std::vector<ItemParts::Part> parts = {
        {MeshBuilder::RoundedBox({1.0f, 1.24f, 0.16f}, 0.08f, 2), ItemParts::At(Vector3(0.0f)), kPlate},
        {MeshBuilder::RoundedBox({1.1f, 1.34f, 0.12f}, 0.1f, 2), ItemParts::At(Vector3(0.0f)), kRing}};
    for (int row = 0; row < kRows; ++row) {
        const char* bits = glyph.rows[static_cast<size_t>(row)];
        // The header has no step: a blank moves start on by one, and a run moves it to the run's
        // end.
        for (int start = 0; start < kColumns;) {
            if (bits[start] != '1') {
                ++start;
                continue;
            }
            int end = start;
            while (end < kColumns && bits[end] == '1') ++end;
            // The run covers start up to but not including end. Row "01110" gives 1 and 4: width
            // 0.42, centred at (2.5 - 2.5) * 0.14 = 0. Row "10001" gives two boxes, at x -0.28 and
            // 0.28.
            const float width = kPixel * static_cast<float>(end - start);
            const float x = (static_cast<float>(start + end) * 0.5f - 0.5f * kColumns) * kPixel;
            // Row 0 is the top: it lands at y 0.42, row 3 at 0 and row 6 at -0.42.
            const float y = (0.5f * (kRows - 1) - static_cast<float>(row)) * kPixel;
            parts.push_back({MeshBuilder::Box({width, kPixel, kDepth}), ItemParts::At({x, y, 0.0f}), kInk});
            start = end;
        }
    }
    return parts;
}

}  // namespace

const std::string& LetterModels::Characters() {
    static const std::string all = [] {
        std::string s;
        for (const Glyph& g : kGlyphs) s += g.character;
        return s;
    }();
    return all;
}

GameObject* LetterModels::Build(char character, Transform* parent) {
    const Glyph* glyph = Find(character);
    // Checked before anything is created, so an unknown character leaves no object under the
    // parent.
    if (!glyph) return nullptr;
    GameObject* model = ItemParts::Model(std::string("Letter") + character, parent, GlyphParts(*glyph));
    // The radius of 0.95 encloses the whole ring, whose corners lie about 0.87 from the centre.
    ItemParts::Glow("Halo", model->transform(),
                    {{MeshBuilder::Sphere(0.95f, 12, 8), ItemParts::At(Vector3(0.0f)), Color(1.0f)}}, Rgba(255, 200, 90, 80));
    return model;
}

void LetterModels::Register() {
    if (!Modules::listChallenge.empty()) return;  // built once per process
    GameObject* root = GameObject::Create("ListChallenge");
    root->SetActive(false);  // templates stay inactive
    DontDestroyOnLoad(root);
    // The characters come from the glyph table itself, so Build finds a glyph for each and doesn't
    // return null here.
    for (char c : Characters()) Modules::listChallenge.emplace_back(std::string(1, c), Build(c, root->transform()));
}

}  // namespace kv
