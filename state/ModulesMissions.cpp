// The mission and challenge operations of Modules: loading the active record's numbers for a run
// and filling the in-run progress panels.
#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"
#include "state/OfferRecords.h"

namespace kv {
namespace {

// The step between neighbouring letter centres, and also what each letter adds to the panel's
// width, so the two stay in line.
constexpr float kLetterWidth = 30.0f;
constexpr float kChallengePanelMargin = 64.0f;  // the flag and the rounded ends
constexpr float kChallengePanelMinWidth = 120.0f;
const Color kLetterCollected = Rgba(255, 235, 4);
const Color kLetterMissing = Rgba(0, 40, 70);

GameObject* NamedChild(GameObject* go, const std::string& name) {
    Transform* t = go ? go->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

int NumberOf(const std::string& field) { return OfferRecords::Number(field).value_or(0); }

// A stored record that fails its check is no record: dropped, so it can never be paid or shown.
bool KeepValid(std::string& record, bool (*valid)(const std::string&), void (*save)(), const char* what) {
    // An empty record simply means nothing is active, so it is neither logged nor saved.
    if (record.empty()) return false;
    if (valid(record)) return true;
    Debug::Log(std::string("Dropped a bad ") + what + " record: " + record);
    // The record is cleared before the save because save() takes no argument and writes the field
    // that this reference points to.
    record.clear();
    save();
    return false;
}

void PlaceLetter(GameObject* letter, int index, int count) {
    auto* rect = letter->GetComponent<RectTransform>();
    if (!rect) return;
    // Centres the row on x = 0: three letters land at -30, 0 and 30, two at -15 and 15.
    const float x = (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * kLetterWidth;
    rect->anchoredPosition = Vector2(x, rect->anchoredPosition.y);
}

}  // namespace

void Modules::ResetMissions() {
    if (!KeepValid(dataMissionsUse, OfferRecords::IsMission, SaveDataMissions, "mission")) return;
    // The fields are read by fixed position below, so only a record that has passed its check may
    // get this far.
    const std::vector<std::string> f = OfferRecords::Fields(dataMissionsUse);
    indexItemMissions = NumberOf(f[2]);
    totalItemMissions = NumberOf(f[3]);
    indexBonusMissions = NumberOf(f[4]);
    totalBonusMissions = NumberOf(f[5]);
    runItemMissions = 0;
}

void Modules::UpdateValueMissions() {
    GameObject* panel = panelMissions.get();
    if (!panel) return;
    // The index comes from a stored record, so it is checked against the list before an icon is
    // taken.
    if (GameObject* icon = NamedChild(panel, "IconMissions"))
        if (Image* image = icon->GetComponent<Image>();
            image && indexItemMissions >= 0 && static_cast<size_t>(indexItemMissions) < listMissions.size()) {
            image->sprite = listMissions[static_cast<size_t>(indexItemMissions)].icon;
            image->color = Color(1.0f);
        }
    // The label sits inside a child of the same name, hence the two lookups.
    if (GameObject* outer = NamedChild(panel, "TextMissions"))
        if (GameObject* inner = NamedChild(outer, "TextMissions"))
            if (Text* text = inner->GetComponent<Text>())
                text->text = std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions);
}

void Modules::ResetChallenge() {
    if (!KeepValid(dataChallengeUse, OfferRecords::IsChallenge, SaveDataChallenge, "challenge")) return;
    listTextRequire.clear();
    listTextColect.clear();
    const std::vector<std::string> f = OfferRecords::Fields(dataChallengeUse);
    listTextRequire = OfferRecords::Characters(f[2]);
    indexBonusChallenge = NumberOf(f[3]);
    // The field holds "low,high" or one number. Without a comma, find gives npos, and npos + 1
    // wraps to 0, so both halves are the whole text: "500" becomes Range(500, 500).
    const size_t comma = f[4].find(',');
    totalBonusChallenge = Random::Range(NumberOf(f[4].substr(0, comma)), NumberOf(f[4].substr(comma + 1)));
}

// The word's characters are Latin capitals and digits, drawn in the label's own font in every
// language (a language's font may draw them small).
void Modules::UpdateValueChallenge() {
    // NamedChild passes null along, so a missing panel, content or template all end at the one
    // check on first.
    GameObject* content = NamedChild(panelChallenge.get(), "Content");
    GameObject* first = NamedChild(content, "Text");
    if (!first) return;
    // Only the template is named "Text"; the copies from an earlier refresh are removed before new
    // ones are made.
    for (Transform* child : content->transform()->children())
        if (child->gameObject()->name() != "Text") {
            child->gameObject()->SetActive(false);  // gone at the end of the frame; not drawn meanwhile
            Destroy(child->gameObject());
        }
    const int count = static_cast<int>(listTextRequire.size());
    for (int i = 0; i < count; ++i) {
        GameObject* letter = i == 0 ? first : Instantiate(first, content->transform());
        // A copy needs its own name, or the next refresh would keep it as if it were the template.
        if (i > 0) letter->SetName("Text" + std::to_string(i));
        letter->SetActive(true);
        PlaceLetter(letter, i, count);
        if (Text* text = letter->GetComponent<Text>()) {
            text->text = listTextRequire[static_cast<size_t>(i)];
            // Only the number collected matters: with two collected out of five, the first two
            // letters are yellow.
            text->color = static_cast<size_t>(i) < listTextColect.size() ? kLetterCollected : kLetterMissing;
        }
    }
    // With no word the loop never runs, so the template is hidden here.
    first->SetActive(count > 0);
    // Five letters give 64 + 150 = 214; one gives 94 and is raised to 120. The panel can't be null
    // here, as the template was found through it.
    if (auto* rect = panelChallenge->GetComponent<RectTransform>())
        rect->sizeDelta.x = std::max(kChallengePanelMinWidth, kChallengePanelMargin + kLetterWidth * static_cast<float>(count));
}

}  // namespace kv
