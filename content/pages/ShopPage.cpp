/*
 * Builds the shop page, inactive, and connects it to its controller. The counters come first,
 * because each buy button copies the coin counter from the page; then the two tab panels with
 * their rows, then the bottom buttons. Every row adds its texts to lists on the page, so the order
 * in which rows are built is the order of those lists. A click on a buy button goes to a buyer
 * component on that same button, while the tabs and the bottom buttons call the page itself.
 */
#include "content/pages/ShopPage.h"

#include <string>

#include "content/ui/UiKit.h"
#include "meta/BuyItemController.h"
#include "meta/ButtonBuyItem.h"
#include "meta/ButtonUpgradesItem.h"
#include "meta/EffectUpScore.h"
#include "meta/PageShopItems.h"
#include "meta/UpgradesController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "run/PageMainGame.h"

namespace kv {
namespace {

using Palette = UiKit::Palette;
const Vector2 kShopTop{0.5f, 1.0f}, kShopTopLeft{0.0f, 1.0f}, kShopTopRight{1.0f, 1.0f}, kShopCentre{0.5f, 0.5f},
    kShopBottom{0.5f, 0.0f}, kBottomLeft{0.0f, 0.0f}, kShopLeft{0.0f, 0.5f}, kShopRight{1.0f, 0.5f};
const Color kRowColor = Rgba(38, 58, 116, 240);
const Color kNoteInk = Rgba(200, 214, 255);
const Color kTabOff = Rgba(46, 70, 130);
// Rows are 12 units narrower than the panel, which leaves a 6-unit border on both sides of a
// centred row.
constexpr float kPanelWidth = 456.0f;
constexpr float kRowWidth = 444.0f;

// Prices of the single-use items, written into their price labels and read back when bought.
// A run pays a few hundred coins, so a spare hoverboard costs about one run; a head start and a
// score booster each change a whole run and cost several; the box sits between, as its reward
// is worth a little more than its price on average but is a gamble.
struct SingleItem {
    // Names the row and its button, and goes to both components that handle the item, which
    // therefore agree on it.
    int code;
    const char* icon;
    Color tint;
    const char* price;
};
// Rows appear in this order, and textNameSingle, textDetailSingle, listSingleItems and the first
// four entries of textButtonBuy follow it. Reordering the table shifts what an index into those
// lists refers to.
const SingleItem kSingleItems[] = {
    {BuyItemController::kHoverboard, "board", Rgba(76, 200, 110), "300"},
    {BuyItemController::kMysteryBox, "gift", Rgba(190, 96, 230), "500"},
    {BuyItemController::kHeadStart, "bike", Rgba(235, 72, 92), "2000"},
    {BuyItemController::kScoreBooster, "x2", Rgba(255, 170, 40), "3000"},
};

// Has no code and no price: the place in kUpgrades is the code, and UpgradeRow hands its price
// label over without setting a text.
struct UpgradeItem {
    const char* icon;
    Color tint;
};
// By upgrade code: jetpack, sneakers, magnet, multiplier, hoverbike, hoverboard.
const UpgradeItem kUpgrades[] = {
    {"rocket", Rgba(235, 72, 92)}, {"sneaker", Rgba(46, 180, 222)}, {"magnet", Rgba(220, 60, 60)},
    {"x2", Rgba(255, 170, 40)},    {"bike", Rgba(150, 100, 230)},   {"board", Rgba(76, 200, 110)},
};

using ShopAction = void (PageShopItems::*)();

// Turns a page method into a click handler. The Ref is tested at each click, so a button that
// outlives the controller does nothing.
std::function<void()> Call(PageShopItems* page, ShopAction action) {
    Ref<PageShopItems> ref = page;
    return [ref, action] {
        if (ref) (ref.get()->*action)();
    };
}

// Works only on buttons that have a child named Text, as the ones from UiKit::IconButton do here.
Text* ShopCaption(Button* button) {
    return button->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
}

// A label that shrinks to fit, wrapping onto a second line where the language needs it.
Text* Fitted(Text* text, int minSize, bool wrap) {
    // Returns the same text so that a call can go on to set its colour. minSize is the floor for
    // the shrinking; callers that change the size set maxSize, the ceiling, together with
    // fontSize.
    text->bestFit = true;
    text->wrap = wrap;
    text->minSize = minSize;
    return text;
}

// The item's picture: a coloured disc with the item's icon.
void Picture(Transform* row, const char* icon, const Color& tint, float x, float size) {
    GameObject* disc = UiKit::Panel("Picture", row, kShopLeft, {x, 0.0f}, {size, size}, tint);
    disc->GetComponent<Image>()->raycastTarget = false;
    // The icon takes 70% of the disc's width: 46.2 units on the 66-unit disc of a single-use row,
    // 39.2 on the 56-unit disc of an upgrade row.
    UiKit::Icon("Icon", disc->transform(), icon, kShopCentre, {0.0f, 0.0f}, {size * 0.7f, size * 0.7f}, Palette::ink);
}

// The price with a coin beside it; the label holds the price as plain digits.
Text* PriceTag(Transform* row, float y) {
    // The coin is a separate picture so that the label can hold nothing but the number. Both are
    // placed from the tag's left edge and so move with it.
    GameObject* tag = UiKit::Node("Price", row, kShopRight, {-60.0f, y}, {104.0f, 30.0f});
    UiKit::Icon("IconCoin", tag->transform(), "coin", kShopLeft, {12.0f, 0.0f}, {22.0f, 22.0f}, Palette::gold);
    Text* cost = UiKit::Label("TextCost", tag->transform(), kShopLeft, {62.0f, 0.0f}, {76.0f, 28.0f}, 20,
                              Text::Anchor::MiddleLeft);
    cost->color = Palette::gold;
    return cost;
}

// Also adds the caption to textButtonBuy. BuildTabs makes the single-use rows before the upgrade
// rows, so entries 0 to 3 belong to the former and 4 to 9 to the latter.
Button* BuyButton(const std::string& name, Transform* row, float y, PageShopItems* page) {
    // The buyer component put on the button answers its click.
    Button* buy = UiKit::IconButton(name, row, "cart", kShopRight, {-60.0f, y}, {104.0f, 40.0f}, Palette::green, [] {});
    // With the icon off, the caption can take the middle of the button and 96 of its 104 units of
    // width.
    buy->gameObject()->transform()->Find("Icon")->gameObject()->SetActive(false);
    Text* caption = ShopCaption(buy);
    caption->GetComponent<RectTransform>()->Place(kShopCentre, {0.0f, 0.0f}, {96.0f, 32.0f});
    caption->fontSize = caption->maxSize = 20;
    Fitted(caption, 10, false);
    page->textButtonBuy.push_back(caption);
    return buy;
}

// index decides only where the row stands; everything that concerns buying goes by item.code.
void SingleRow(const SingleItem& item, int index, Transform* panel, PageShopItems* page) {
    // Rows are 98 high and 104 apart, which leaves a gap of 6. Index 0 gives -78 and index 3 gives
    // -78 - 312 = -390.
    const float y = -78.0f - 104.0f * static_cast<float>(index);
    GameObject* rowObject = UiKit::Panel("RowItem" + std::to_string(item.code), panel, kShopTop, {0.0f, y},
                                         {kRowWidth, 98.0f}, kRowColor);
    rowObject->GetComponent<Image>()->raycastTarget = false;
    Transform* row = rowObject->transform();
    Picture(row, item.icon, item.tint, 44.0f, 66.0f);

    Text* name = UiKit::Label("TextName", row, kShopTopLeft, {200.0f, -17.0f}, {222.0f, 32.0f}, 21, Text::Anchor::MiddleLeft);
    Fitted(name, 12, false);
    Text* detail = UiKit::Label("TextDetail", row, kShopLeft, {200.0f, 1.0f}, {222.0f, 38.0f}, 14, Text::Anchor::MiddleLeft);
    Fitted(detail, 9, true)->color = kNoteInk;
    Text* note = UiKit::Label("TextTotal", row, kBottomLeft, {200.0f, 14.0f}, {222.0f, 26.0f}, 16,
                              Text::Anchor::MiddleLeft);
    Fitted(note, 10, false)->color = Palette::gold;
    page->textNameSingle.push_back(name);
    page->textDetailSingle.push_back(detail);

    auto* count = rowObject->AddComponent<BuyItemController>();
    count->codeItem = item.code;
    // The buyer below gets this same label as textNote, so the two components share one line of
    // text.
    count->textTotal = note;
    page->listSingleItems.push_back(rowObject);

    Text* cost = PriceTag(row, 22.0f);
    cost->text = item.price;
    Button* buy = BuyButton("BuyItem" + std::to_string(item.code), row, -18.0f, page);
    auto* buyer = buy->gameObject()->AddComponent<ButtonBuyItem>();
    buyer->codeItem = item.code;
    buyer->textCost = cost;
    buyer->textNote = note;
    buyer->textCoin = page->textCoin;
    // The method is given by name, so the text has to match the buyer's ButtonClick exactly; the
    // compiler does not compare them.
    buy->AddListener(Ref<Component>(buyer), "ButtonClick");
}

// code is the index into kUpgrades as well as the row's place in the panel, so it has to be 0 to
// 5.
void UpgradeRow(int code, Transform* panel, PageShopItems* page) {
    const UpgradeItem& item = kUpgrades[code];
    // Rows are 72 high and 76 apart, a gap of 4; the last one, code 5, stands at -70 - 380 = -450.
    const float y = -70.0f - 76.0f * static_cast<float>(code);
    GameObject* rowObject = UiKit::Panel("RowUpgrade" + std::to_string(code), panel, kShopTop, {0.0f, y},
                                         {kRowWidth, 72.0f}, kRowColor);
    rowObject->GetComponent<Image>()->raycastTarget = false;
    Transform* row = rowObject->transform();
    Picture(row, item.icon, item.tint, 38.0f, 56.0f);

    Text* name = UiKit::Label("TextName", row, kShopTopLeft, {190.0f, -15.0f}, {210.0f, 28.0f}, 19, Text::Anchor::MiddleLeft);
    Fitted(name, 11, false);
    // Two short lines where a language needs them (the Russian and French details are long).
    Text* detail = UiKit::Label("TextDetail", row, kShopLeft, {190.0f, 0.0f}, {210.0f, 26.0f}, 12, Text::Anchor::MiddleLeft);
    Fitted(detail, 8, true)->color = kNoteInk;
    page->textNameUpgrade.push_back(name);
    page->textDetailUpgrade.push_back(detail);

    // Ten levels: a dark track under the filled part.
    GameObject* bar = UiKit::Node("ProgressBox", row, kBottomLeft, {190.0f, 14.0f}, {210.0f, 12.0f});
    UiKit::Panel("Track", bar->transform(), kShopCentre, {0.0f, 0.0f}, {210.0f, 12.0f}, Rgba(0, 0, 0, 130))
        ->GetComponent<Image>()->raycastTarget = false;
    // Smaller than the track by 4 units each way, so a dark edge of 2 shows all round it.
    Image* fill = UiKit::Node("Fill", bar->transform(), kShopCentre, {0.0f, 0.0f}, {206.0f, 8.0f})->AddComponent<Image>();
    // A filled image shows only a share of itself, so the bar can grow from one side without being
    // resized.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->color = Palette::gold;
    fill->raycastTarget = false;
    // Ten levels over 210 units make 21 each, so marks stand at 21, 42 and so on up to 189; the
    // two ends need none. They are made after the fill so that they show on top of it.
    for (int level = 1; level < 10; ++level)  // level marks
        UiKit::Node("Mark", bar->transform(), kShopLeft, {21.0f * static_cast<float>(level), 0.0f}, {2.0f, 12.0f})
            ->AddComponent<Image>()->color = Rgba(18, 28, 58, 220);
    // Has the bar's position and width and is made after it, so it lies over the bar when both are
    // shown.
    Text* note = UiKit::Label("TextNote", row, kBottomLeft, {190.0f, 14.0f}, {210.0f, 20.0f}, 15,
                              Text::Anchor::MiddleLeft);
    Fitted(note, 9, false);

    Text* cost = PriceTag(row, 18.0f);
    auto* controller = rowObject->AddComponent<UpgradesController>();
    controller->codeItem = code;
    // This progressBox is the fill image alone, while the buyer's field of the same name gets the
    // whole bar with its track and marks.
    controller->progressBox = fill;
    controller->textCost = cost;
    controller->textNote = note;

    Button* buy = BuyButton("Upgrade" + std::to_string(code), row, -14.0f, page);
    auto* buyer = buy->gameObject()->AddComponent<ButtonUpgradesItem>();
    buyer->codeItem = code;
    buyer->progressBox = bar;
    buyer->textCost = cost;
    buyer->textNote = note;
    buyer->textCoin = page->textCoin;
    buy->AddListener(Ref<Component>(buyer), "ButtonClick");
}

// heading is the page's own field, filled through the reference. Both panels get the same spot and
// size, so only one should be active at a time.
GameObject* TabPanel(const char* name, Transform* root, Ref<Text>& heading) {
    GameObject* panel = UiKit::Panel(name, root, kShopTop, {0.0f, -418.0f}, {kPanelWidth, 520.0f}, Palette::card);
    panel->GetComponent<Image>()->raycastTarget = false;
    heading = UiKit::Label("TextTitle", panel->transform(), kShopTop, {0.0f, -18.0f}, {300.0f, 28.0f}, 22);
    Fitted(heading.get(), 12, false)->color = Palette::gold;
    return panel;
}

void BuildTabs(PageShopItems* page, Transform* r) {
    Button* items = UiKit::IconButton("TabBuyItem", r, "cart", kShopTop, {-112.0f, -124.0f}, {212.0f, 56.0f}, kTabOff,
                                      Call(page, &PageShopItems::ButtonBuyItemClick));
    Button* upgrades = UiKit::IconButton("TabUpgrades", r, "rocket", kShopTop, {112.0f, -124.0f}, {212.0f, 56.0f}, kTabOff,
                                         Call(page, &PageShopItems::ButtonUpgradesClick));
    // Replaces the layout that IconButton gave: the icon goes to the left edge and the caption
    // moves 18 units right of centre to leave it room.
    for (Button* tab : {items, upgrades}) {
        Transform* t = tab->gameObject()->transform();
        t->Find("Icon")->gameObject()->GetComponent<RectTransform>()->Place(kShopLeft, {30.0f, 0.0f}, {30.0f, 30.0f});
        Text* caption = ShopCaption(tab);
        caption->GetComponent<RectTransform>()->Place(kShopCentre, {18.0f, 0.0f}, {150.0f, 40.0f});
        caption->fontSize = caption->maxSize = 22;
        Fitted(caption, 11, false);
    }
    // Fields ending in A are the captions on the tabs; those ending in B are the headings inside
    // the panels.
    page->textTabBuyItemA = ShopCaption(items);
    page->textTabUpgradesA = ShopCaption(upgrades);

    GameObject* buyPanel = TabPanel("PanelBuyItem", r, page->textTabBuyItemB);
    page->panelBuyItem = buyPanel;
    page->textSingleUse = UiKit::Label("TextSingleUse", buyPanel->transform(), kShopTopRight, {-70.0f, -18.0f},
                                       {120.0f, 22.0f}, 14, Text::Anchor::MiddleRight);
    Fitted(page->textSingleUse.get(), 9, false)->color = kNoteInk;
    // Moves this heading from the middle, where TabPanel put it, to the left, because the
    // single-use label takes the right end of the same line. The upgrades heading has no such
    // neighbour and stays centred.
    page->textTabBuyItemB->GetComponent<RectTransform>()->Place(kShopTopLeft, {130.0f, -18.0f}, {230.0f, 28.0f});
    page->textTabBuyItemB->alignment = Text::Anchor::MiddleLeft;
    int index = 0;
    for (const SingleItem& item : kSingleItems) SingleRow(item, index++, buyPanel->transform(), page);

    GameObject* upgradePanel = TabPanel("PanelUpgrades", r, page->textTabUpgradesB);
    page->panelUpgrades = upgradePanel;
    // The limit equals the number of entries in kUpgrades; a new upgrade needs its entry there and
    // a higher limit here.
    for (int code = 0; code < 6; ++code) UpgradeRow(code, upgradePanel->transform(), page);
    upgradePanel->SetActive(false);  // the page opens on the single-use items
}

void BuildCounters(PageShopItems* page, Transform* r) {
    page->textKey = UiKit::Counter("CounterKey", r, "key", Palette::gold, kShopTopLeft, {76.0f, -40.0f});
    page->textCoin = UiKit::Counter("CounterCoin", r, "coin", Palette::gold, kShopTopRight, {-76.0f, -40.0f});
    GameObject* best = UiKit::Panel("PanelHighScore", r, kShopTop, {0.0f, -40.0f}, {168.0f, 48.0f}, Palette::shadow);
    best->GetComponent<Image>()->raycastTarget = false;
    UiKit::Icon("IconTrophy", best->transform(), "trophy", kShopLeft, {26.0f, 0.0f}, {32.0f, 32.0f}, Palette::gold);
    Text* score = UiKit::Label("TextHighScore", best->transform(), kShopLeft, {98.0f, 0.0f}, {116.0f, 38.0f}, 26,
                               Text::Anchor::MiddleLeft);
    score->text = "0";
    score->gameObject()->AddComponent<EffectUpScore>()->myText = score;
    page->textHighScore = score;
}

// Home and rank are shown by their icons alone, so their captions are switched off and not kept.
// Only the play caption is handed to the page.
void BuildButtons(PageShopItems* page, Transform* r) {
    ShopCaption(UiKit::IconButton("ButtonGoHome", r, "close", kShopBottom, {-165.0f, 60.0f}, {96.0f, 84.0f}, Palette::menu,
                              Call(page, &PageShopItems::ButtonGoHomeClick)))
        ->gameObject()->SetActive(false);
    Button* play = UiKit::IconButton("ButtonPlay", r, "play", kShopBottom, {0.0f, 60.0f}, {200.0f, 92.0f}, Palette::play,
                                     Call(page, &PageShopItems::ButtonPlayClick));
    page->textPlay = ShopCaption(play);
    page->textPlay->fontSize = page->textPlay->maxSize = 26;
    // Room for scripts that stand taller than Latin at the same size.
    page->textPlay->GetComponent<RectTransform>()->Place(kShopBottom, {0.0f, 20.0f}, {188.0f, 36.0f});
    Fitted(page->textPlay.get(), 12, false);
    ShopCaption(UiKit::IconButton("ButtonRank", r, "trophy", kShopBottom, {165.0f, 60.0f}, {96.0f, 84.0f}, Palette::accent,
                              Call(page, &PageShopItems::ButtonRankClick)))
        ->gameObject()->SetActive(false);
}

}  // namespace

// mainPage may be null, and the page then keeps its default tournament fields. The root comes back
// inactive for the caller to show.
GameObject* BuildPageShopItems(Transform* parent, PageMainGame* mainPage) {
    GameObject* root = UiKit::Root("ContainShopItem", parent);
    root->SetActive(false);
    root->AddComponent<Image>()->color = Rgba(16, 26, 64, 240);
    Transform* r = root->transform();

    GameObject* controller = UiKit::Root("MainCamera", r);
    auto* page = controller->AddComponent<PageShopItems>();
    page->pageMainGame = mainPage;
    // Copied once, at build time. When the tournament object is made later,
    // GameSceneAccount::Attach writes both fields again on the shops under its canvas.
    if (mainPage) {
        page->_isTournament = mainPage->_isTournament;
        page->tournamentStart = mainPage->tournamentStart;
    }

    BuildCounters(page, r);
    BuildTabs(page, r);
    BuildButtons(page, r);
    return root;
}

}  // namespace kv
