/*
 * Runs the opening of mystery boxes as a loop of taps. CallStart lays out a fresh closed box,
 * TapScene opens it through OpenBox, and two delayed calls then create the reward and let taps
 * through again. openDone and allowTap carry the state between these steps: a tap is dropped while
 * allowTap is false, and openDone decides whether it opens the box or moves on. The reward is
 * rolled, booked and counted off in CreateItemBonus, so the totals change there and not at the
 * tap.
 */
#include "meta/PageOpenMysteryBox.h"

#include <algorithm>

#include "meta/DialogText.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "run/ItemBonusInformation.h"
#include "run/NamedCall.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

using FontSet = DialogText::FontSet;

// Shorter than the default timeCreateItem of 0.5 s, so the box is gone before the reward appears.
constexpr float kRemoveBoxDelay = 0.4f;
// Must stay longer than timeCreateItem: a tap let through before the reward exists would find
// openDone still false and run OpenBox again for the same box.
constexpr float kTapGuardSeconds = 1.0f;
constexpr float kExplosionLifetime = 1.2f;

// Totals are digits, drawn in the page's own font whatever the language.
void SetNumber(const Ref<Text>& label, const std::string& value) {
    if (label) label->text = value;
}

void ShowBoxPart(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Fire(GameObject* object, const std::string& trigger) {
    if (auto* animator = object ? object->GetComponent<Animator>() : nullptr) animator->SetTrigger(trigger);
}

// A row outside the table gives an empty text instead of a bad read. The fallback is static
// because the function returns a reference.
const std::string& Nested(const std::vector<std::vector<std::string>>& table, int row) {
    static const std::string empty;
    if (row < 0 || static_cast<size_t>(row) >= table.size()) return empty;
    return DialogText::Localized(table[static_cast<size_t>(row)]);
}

}  // namespace

// The bounds are running totals: of the 100 rolls, 40 give coins, 20 keys, 15 hoverboards, 15 head
// starts and 10 score boosters. A roll of 60 is the first to give hoverboards.
PageOpenMysteryBox::Kind PageOpenMysteryBox::KindForRoll(int r) {
    if (r < 40) return kCoins;
    if (r < 60) return kKeys;
    if (r < 75) return kHoverboards;
    if (r < 90) return kHeadStarts;
    return kScoreBoosters;
}

// An amount of 250 becomes 2.5, rounds to the even 2 and gives 200, while 350 gives 400; 30 is
// first raised to 100.
int PageOpenMysteryBox::CoinAmount(int amount) {
    const int atLeast = std::max(amount, 100);
    return Mathf::RoundToInt(static_cast<double>(atLeast) / 100.0) * 100;
}

int PageOpenMysteryBox::Book(Kind kind, int amount) {
    // One atomic replace carries the reward and the coin total, which also holds the price of a
    // box bought in the shop: after a crash the purchase is either whole or never happened.
    PreferenceStore::Batch together;
    // The cap cuts the stored total only: with room for 1 more, a reward of 3 adds 1, yet Book
    // still returns 3 for the label.
    auto add = [amount](int& total, int cap, void (*save)()) {
        total = std::min(total + amount, cap);
        save();
    };
    switch (kind) {
        case kCoins:
            amount = CoinAmount(amount);
            Modules::totalCoin += amount;
            break;
        case kKeys:
            Modules::totalKey += amount;
            Modules::SaveKey();
            break;
        case kHoverboards: add(Modules::totalSkis, Modules::maxHoverboard, &Modules::SaveSkis); break;
        case kHeadStarts: add(Modules::totalHeadStart, Modules::maxHeadstart, &Modules::SaveHeadStart); break;
        case kScoreBoosters: add(Modules::totalScoreBooster, Modules::maxScorebooster, &Modules::SaveScoreBooster); break;
    }
    Modules::SaveCoin();
    return amount;
}

// Also prepares each further box, so it has to undo what the last opening left behind: the flags,
// the clones, the reward and its labels.
void PageOpenMysteryBox::CallStart() {
    openDone = false;
    allowTap = true;
    SetNumber(textKey, std::to_string(Modules::totalKey));
    SetNumber(textCoin, std::to_string(Modules::totalCoin));
    SetNumber(textBox, std::to_string(Modules::totalMysteryBox));
    GameObject* page = Modules::containOpenBox.get();
    Replace(mysteryBoxUse, mysteryBox, page);
    Replace(effectAuraUse, effectAura, page);
    // Drawn in this order: glow, box, reward, so the reward shows over both and the labels over all.
    PlaceBelow(mysteryBoxUse.get(), containItemBonus.get());
    PlaceBelow(effectAuraUse.get(), mysteryBoxUse.get());
    if (itemBonus) Destroy(itemBonus.get());
    itemBonus = nullptr;
    ShowBoxPart(textTitleItem ? Ref<GameObject>(textTitleItem->gameObject()) : Ref<GameObject>(), false);
    ShowBoxPart(textNoteItem ? Ref<GameObject>(textNoteItem->gameObject()) : Ref<GameObject>(), false);
    DialogText::Set(textStatus, AllLanguages::otherTapOpen, FontSet::A);
}

// The reference is cleared before the early return, so a missing prefab or parent leaves it empty
// and not pointing at the object just destroyed.
void PageOpenMysteryBox::Replace(Ref<GameObject>& current, const Ref<GameObject>& prefab, GameObject* parent) {
    if (current) Destroy(current.get());
    current = nullptr;
    if (!prefab || !parent) return;
    GameObject* clone = Instantiate(prefab.get(), parent->transform());
    clone->SetActive(true);
    current = clone;
}

// Taking over the index pushes the sibling there up by one: a new clone at index 5 put at 3 moves
// the old number 3 to 4. Indexes compare only under one parent, hence the check.
void PageOpenMysteryBox::PlaceBelow(GameObject* object, GameObject* above) {
    if (!object || !above || object->transform()->parent() != above->transform()->parent()) return;
    object->transform()->SetSiblingIndex(above->transform()->GetSiblingIndex());
}

void PageOpenMysteryBox::Update() {
    if (Input::backPressed()) TapScene();
}

void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    if (!openDone) return OpenBox();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The box was counted off when its reward was made, so this is what remains: starting with 2,
    // the first reward leaves 1 and the page restarts, the second leaves 0 and the page closes.
    if (Modules::totalMysteryBox >= 1)
        CallStart();
    else
        Leave();
}

void PageOpenMysteryBox::OpenBox() {
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    if (mysteryBoxUse) {
        Fire(mysteryBoxUse.get(), "TriOpen");
        Destroy(mysteryBoxUse.get(), kRemoveBoxDelay);
    }
    if (effectExplosion && Modules::containOpenBox) {
        GameObject* burst = Instantiate(effectExplosion.get(), Modules::containOpenBox->transform());
        burst->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        burst->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        burst->SetActive(true);
        PlaceBelow(burst, containItemBonus.get());
        Destroy(burst, kExplosionLifetime);
    }
    // Both calls go by name and need their entries in Methods.
    Invoke("CreateItemBonus", timeCreateItem);
    Invoke("AllowClickTap", kTapGuardSeconds);
}

void PageOpenMysteryBox::AllowClickTap() { allowTap = true; }

void PageOpenMysteryBox::CreateItemBonus() {
    if (auto* glow = effectAuraUse ? effectAuraUse->GetComponent<Animator>() : nullptr) {
        glow->ResetTrigger("TriOpen");
        glow->SetTrigger("TriOpen");
    }
    const Kind kind = KindForRoll(Random::Range(0, 100));
    int indexInfo = static_cast<int>(kind);
    // Without a display the range stays 1 to 1, so the amount is 1, which Book raises to 100 for
    // coins.
    float low = 1.0f, high = 1.0f;
    const size_t slot = static_cast<size_t>(kind);
    if (slot < listItemBonus.size() && listItemBonus[slot] && containItemBonus) {
        GameObject* shown = Instantiate(listItemBonus[slot].get(), containItemBonus->transform());
        shown->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        shown->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        shown->SetActive(true);
        itemBonus = shown;
        if (auto* info = shown->GetComponent<ItemBonusInformation>()) {
            // The display can point to another text row than its kind and brings its own amount
            // range.
            indexInfo = info->indexInfo;
            low = info->valueItem.x;
            high = info->valueItem.y;
        }
        Fire(containItemBonus.get(), "TriOpen");
    }
    const int amount = Book(kind, Mathf::RoundToInt(Random::Range(low, high)));
    if (kind == kCoins) SetNumber(textCoin, std::to_string(Modules::totalCoin));
    if (kind == kKeys) SetNumber(textKey, std::to_string(Modules::totalKey));
    ShowReward(kind, amount, indexInfo);
    Modules::totalMysteryBox = std::max(0, Modules::totalMysteryBox - 1);
    DialogText::Set(textStatus, AllLanguages::otherTapContinue, FontSet::A);
    openDone = true;
}

void PageOpenMysteryBox::ShowReward(Kind kind, int amount, int indexInfo) {
    // Coins and keys read as "300 name", the other kinds as "2x name".
    const char* suffix = kind == kCoins || kind == kKeys ? "" : "x";
    if (textTitleItem) textTitleItem->gameObject()->SetActive(true);
    if (textNoteItem) textNoteItem->gameObject()->SetActive(true);
    DialogText::SetValue(textTitleItem,
                         std::to_string(amount) + suffix + " " + Nested(AllLanguages::otherNameItemBonus, indexInfo),
                         FontSet::A);
    DialogText::SetValue(textNoteItem, Nested(AllLanguages::otherInfoItemBonus, indexInfo), FontSet::B);
}

// Another name in nextPageOpenBox just hides this page and opens nothing.
void PageOpenMysteryBox::Leave() {
    if (Modules::nextPageOpenBox == "ShowAchievement") {
        ShowBoxPart(Modules::containAchievement, true);
        NamedCall::OnChild(Modules::containAchievement.get(), "MainCamera", "CallStart");
    } else if (Modules::nextPageOpenBox == "ShopItems") {
        ShowBoxPart(Modules::containShopItem, true);
        NamedCall::OnChild(Modules::containShopItem.get(), "MainCamera", "CallStart");
    }
    ShowBoxPart(Modules::containOpenBox, false);
}

const MethodTable* PageOpenMysteryBox::Methods() const {
    static const MethodTable t = MethodTable::Of<PageOpenMysteryBox>()
                                     .Add("CallStart", &PageOpenMysteryBox::CallStart)
                                     .Add("TapScene", &PageOpenMysteryBox::TapScene)
                                     .Add("AllowClickTap", &PageOpenMysteryBox::AllowClickTap)
                                     .Add("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus);
    return &t;
}

}  // namespace kv
