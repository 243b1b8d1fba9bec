/*
 * Builds the whole achievement page in code: the score card with its coin offer, four ranking
 * tabs, the player's own row and the bottom buttons. The page component is created first, and each
 * builder then lays out one area and stores the widgets in the component's fields. Clicks go back
 * to the component's methods through callbacks that first check that it still exists. The finished
 * tree is returned switched off, with the world ranking as the tab that is open.
 */
#include "content/pages/AchievementPage.h"

#include "ads/ButtonViewAds.h"
#include "content/pages/CountingLabel.h"
#include "content/pages/ListColumn.h"
#include "content/ui/UiKit.h"
#include "online/PageAchievement.h"
#include "online/ScoreClient.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchArea.h"
#include "run/PageMainGame.h"
#include "run/TextLoading.h"

namespace kv {
namespace {

using Palette = UiKit::Palette;
// Anchors are fractions of the parent with y pointing up, so an offset from kTop has a negative y
// and one from kBottom a positive y.
const Vector2 kTop{0.5f, 1.0f}, kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kCentre{0.5f, 0.5f},
    kBottom{0.5f, 0.0f}, kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
const Vector2 kBoardSize{450.0f, 372.0f};
// Smaller than the board to leave room for the heading. Centred 18 below the middle, the list
// starts 186 - (159 - 18) = 45 under the board's top edge, and the heading ends at 38.
const Vector2 kListSize{430.0f, 318.0f};
constexpr float kRowHeight = 46.0f;
const Color kRowInk = Rgba(30, 38, 66);

using Action = void (PageAchievement::*)();

// Binds a page method to a button. The reference is tested at the moment of the click, so a click
// that comes after the page is gone does nothing.
std::function<void()> Call(PageAchievement* page, Action action) {
    Ref<PageAchievement> ref = page;
    return [ref, action] {
        if (ref) (ref.get()->*action)();
    };
}

// Relies on the button having a child named "Text" with a Text component. No step of the chain is
// checked, so use it only on buttons that have one.
Text* Caption(Button* button) {
    return button->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
}

Text* RowLabel(const char* name, Transform* row, const Vector2& anchor, const Vector2& position, float width,
               Text::Anchor alignment) {
    Text* label = UiKit::Label(name, row, anchor, position, {width, 36.0f}, 22, alignment);
    label->color = kRowInk;
    return label;
}

// A list template: the list's window takes drags, "Content" stacks the rows, "Item" is the row.
GameObject* ListTemplate(const char* name, Transform* parent) {
    GameObject* list = UiKit::Node(name, parent, kCentre, {0.0f, -18.0f}, kListSize);
    list->SetActive(false);
    // Fully transparent: it draws nothing but gives the window a surface that touches can hit.
    list->AddComponent<Image>()->color = Rgba(0, 0, 0, 0);
    GameObject* content = UiKit::Root("Content", list->transform());
    auto* column = content->AddComponent<ListColumn>();
    column->rowHeight = kRowHeight;
    column->viewHeight = kListSize.y;
    Ref<ListColumn> scroller = column;
    // Only the vertical part of the movement is passed on, so a sideways drag does not move the
    // rows.
    list->AddComponent<TouchArea>()->onHeld = [scroller](const PointerEvent& e) {
        if (scroller) scroller->Drag(e.delta.y);
    };

    // Placed half a row below the top, so the row's upper edge meets the top of the content.
    GameObject* item = UiKit::Panel("Item", content->transform(), kTop, {0.0f, -kRowHeight * 0.5f},
                                    {kListSize.x - 8.0f, kRowHeight}, Palette::ink);
    // The row must not catch touches itself, or a drag that starts on it would not reach the
    // list's touch area.
    item->GetComponent<Image>()->raycastTarget = false;
    Transform* row = item->transform();
    // The columns fit a row 422 wide without touching: index 4 to 48, avatar 56 to 92, name 96 to
    // 296, score 305 to 415. Widening one means moving its neighbours. The texts are placeholders.
    RowLabel("Index", row, kLeft, {26.0f, 0.0f}, 44.0f, Text::Anchor::MiddleCenter)->text = "1";
    UiKit::Icon("Avatar", row, "avatar", kLeft, {74.0f, 0.0f}, {36.0f, 36.0f}, Palette::menu);
    RowLabel("Name", row, kLeft, {196.0f, 0.0f}, 200.0f, Text::Anchor::MiddleLeft)->text = "-";
    RowLabel("Score", row, kRight, {-62.0f, 0.0f}, 110.0f, Text::Anchor::MiddleRight)->text = "0";
    return list;
}

// Returns the panel and hands its text out through label, so the caller fills two page fields with
// one call. The same text is given to TextLoading.
GameObject* LoadingPanel(const char* name, Transform* parent, Ref<Text>& label) {
    GameObject* panel = UiKit::Node(name, parent, kCentre, {0.0f, -10.0f}, {300.0f, 48.0f});
    Text* text = panel->AddComponent<Text>();
    text->fontSize = 28;
    text->color = Palette::ink;
    panel->AddComponent<TextLoading>()->textLoading = text;
    label = text;
    return panel;
}

// One tab's container inside the board, with its heading.
GameObject* TabContainer(const char* name, Transform* board, Ref<Text>& heading) {
    GameObject* container = UiKit::Root(name, board);
    heading = UiKit::Label("TextTitle", container->transform(), kTop, {0.0f, -22.0f}, {400.0f, 32.0f}, 24);
    heading->color = Palette::gold;
    return container;
}

// The last two fields are pointers to members of the page, so one loop can store each button's
// image and caption in the right place.
struct TabButton {
    const char* button;
    const char* icon;
    float x;
    Action click;
    Ref<Image> PageAchievement::*light;
    Ref<Text> PageAchievement::*caption;
};

void BuildTabs(PageAchievement* page, Transform* r) {
    // The buttons are 104 wide and their centres 110 apart, which leaves 6 between neighbours.
    const TabButton tabs[] = {
        {"ButtonTopFacebook", "hero", -165.0f, &PageAchievement::ButtonTopFacebookClick, &PageAchievement::tabFriend,
         &PageAchievement::textTopFriendA},
        {"ButtonTopCountry", "flag", -55.0f, &PageAchievement::ButtonTopCountryClick, &PageAchievement::tabCountry,
         &PageAchievement::textTopCountryA},
        {"ButtonTopWorld", "globe", 55.0f, &PageAchievement::ButtonTopWorldClick, &PageAchievement::tabWorld,
         &PageAchievement::textTopWorldA},
        {"ButtonTopMultiplayer", "trophy", 165.0f, &PageAchievement::ButtonTopMultiplayerClick,
         &PageAchievement::tabMultiplayer, &PageAchievement::textTopMultiplayerA},
    };
    for (const TabButton& t : tabs) {
        Button* button = UiKit::IconButton(t.button, r, t.icon, kTop, {t.x, -318.0f}, {104.0f, 64.0f},
                                           page->colorTabOff, Call(page, t.click));
        page->*t.light = button->gameObject()->GetComponent<Image>();
        page->*t.caption = Caption(button);
    }
    // Must agree with BuildBoard, which leaves only the world container visible. To open on
    // another tab, change both places.
    page->tabWorld->color = page->colorTabOn;
}

void BuildBoard(PageAchievement* page, Transform* r) {
    GameObject* board = UiKit::Panel("PanelBoard", r, kTop, {0.0f, -542.0f}, kBoardSize, Palette::card);
    // Clips rows that are dragged beyond the board's edges.
    board->AddComponent<RectMask>();
    Transform* b = board->transform();
    page->parentListFriend = TabContainer("ParentListFriend", b, page->textTopFriendB);
    page->parentListCountry = TabContainer("ParentListCountry", b, page->textTopCountryB);
    page->parentListWorld = TabContainer("ParentListWorld", b, page->textTopWorldB);
    page->parentListMultiplayer = TabContainer("ParentListMultiplayer", b, page->textTopMultiplayerB);

    Transform* friends = page->parentListFriend->transform();
    // The letters do not follow the order of the tabs: A is friends, B world, C country and D
    // multiplayer.
    page->panelLoadingA = LoadingPanel("PanelLoadingA", friends, page->textLoadingA);
    page->panelLoadingB = LoadingPanel("PanelLoadingB", page->parentListWorld->transform(), page->textLoadingB);
    page->panelLoadingC = LoadingPanel("PanelLoadingC", page->parentListCountry->transform(), page->textLoadingC);
    page->panelLoadingD = LoadingPanel("PanelLoadingD", page->parentListMultiplayer->transform(), page->textLoadingD);

    GameObject* login = UiKit::Node("PanelFBLogin", friends, kCentre, {0.0f, -10.0f}, {360.0f, 200.0f});
    UiKit::Icon("Icon", login->transform(), "avatar", kTop, {0.0f, -40.0f}, {72.0f, 72.0f}, Palette::menu);
    Button* signIn = UiKit::IconButton("ButtonLoginFacebook", login->transform(), "hero", kBottom, {0.0f, 40.0f},
                                       {240.0f, 64.0f}, Palette::menu, Call(page, &PageAchievement::ButtonLoginFacebook));
    // Hides the icon that comes with the button, so only the caption shows.
    signIn->gameObject()->transform()->Find("Icon")->gameObject()->SetActive(false);
    page->textLoginFB = Caption(signIn);
    page->panelFBLogin = login;

    // The page opens on the world board; the tab buttons switch.
    for (const Ref<GameObject>& hidden : {page->parentListFriend, page->parentListCountry, page->parentListMultiplayer})
        hidden->SetActive(false);

    // The templates sit under a root of their own that stays off, so they never appear on the page
    // themselves.
    GameObject* templates = UiKit::Root("ListTemplates", r);
    templates->SetActive(false);
    Transform* t = templates->transform();
    page->listTempFriend = ListTemplate("ListTempFriend", t);
    page->listTempCountry = ListTemplate("ListTempCountry", t);
    page->listTempWorld = ListTemplate("ListTempWorld", t);
    page->listTempMultiplayer = ListTemplate("ListTempMultiplayer", t);
}

void BuildScoreCard(PageAchievement* page, Transform* r) {
    page->textKey = UiKit::Counter("CounterKey", r, "key", Palette::gold, kTopLeft, {80.0f, -36.0f});
    page->textCoin = UiKit::Counter("CounterCoin", r, "coin", Palette::gold, kTopRight, {-80.0f, -36.0f});

    GameObject* card = UiKit::Panel("PanelScore", r, kTop, {0.0f, -170.0f}, {440.0f, 180.0f}, Palette::card);
    Transform* c = card->transform();
    page->textScore = UiKit::Label("TextScore", c, kTopLeft, {150.0f, -26.0f}, {260.0f, 30.0f}, 22);
    page->textHighScore = UiKit::Label("TextHighScore", c, kLeft, {150.0f, 14.0f}, {260.0f, 68.0f}, 58);
    page->textHighScore->color = Palette::play;
    UiKit::Icon("IconCoin", c, "coin", kLeft, {60.0f, -50.0f}, {34.0f, 34.0f}, Palette::gold);
    page->textHighCoin = UiKit::Label("TextHighCoin", c, kLeft, {160.0f, -50.0f}, {180.0f, 40.0f}, 30, Text::Anchor::MiddleLeft);
    // Has to come after both labels are made, since it works on the components stored in the page.
    CountingLabel::Attach(page->textHighScore.get());
    CountingLabel::Attach(page->textHighCoin.get());

    // The offer's advertisement: its end reaches the page's reward operation, while the page is shown.
    auto* viewAds = page->gameObject()->AddComponent<ButtonViewAds>();
    viewAds->target = page->gameObject();
    // The method is named by a string, so the compiler cannot notice a mismatch. If the name
    // handled on the page's side changes, this one must change too.
    viewAds->offerMethod = "DoubleCoins";
    Ref<ButtonViewAds> watch = viewAds;
    Button* offer = UiKit::IconButton("ButtonDoubleCoin", c, "coin", kRight, {-76.0f, 0.0f}, {132.0f, 132.0f},
                                      Palette::ink, [watch] {
                                          if (watch) watch->Click();
                                      });
    page->doubleCoin = offer;
    page->textDoubleCoin = Caption(offer);
    page->textNoteBonus = UiKit::Label("TextNoteBonus", r, kTop, {0.0f, -276.0f}, {440.0f, 26.0f}, 18);
}

void BuildOwnRow(PageAchievement* page, Transform* r) {
    GameObject* mine = UiKit::Panel("PanelMyRow", r, kBottom, {0.0f, 150.0f}, {450.0f, 60.0f}, Palette::accent);
    Transform* m = mine->transform();
    page->fbIndex = UiKit::Label("Index", m, kLeft, {28.0f, 0.0f}, {44.0f, 40.0f}, 24);
    // A dash stands in until there is a rank to show.
    page->fbIndex->text = "-";
    page->fbAvatar = UiKit::Icon("Avatar", m, "avatar", kLeft, {78.0f, 0.0f}, {42.0f, 42.0f}, Palette::ink);
    page->fbName = UiKit::Label("Name", m, kLeft, {200.0f, 0.0f}, {200.0f, 40.0f}, 24, Text::Anchor::MiddleLeft);
    page->fbScore = UiKit::Label("Score", m, kRight, {-62.0f, 0.0f}, {110.0f, 40.0f}, 24, Text::Anchor::MiddleRight);
}

void BuildButtons(PageAchievement* page, Transform* r) {
    // The close and cart buttons show only their icons, so their captions are switched off. The
    // play button keeps its caption, which the page stores in textPlay.
    Caption(UiKit::IconButton("ButtonGoHome", r, "close", kBottom, {-165.0f, 60.0f}, {96.0f, 84.0f}, Palette::menu,
                              Call(page, &PageAchievement::ButtonGoHomeClick)))
        ->gameObject()->SetActive(false);
    Button* play = UiKit::IconButton("ButtonPlay", r, "play", kBottom, {0.0f, 60.0f}, {200.0f, 92.0f}, Palette::play,
                                     Call(page, &PageAchievement::ButtonPlayClick));
    page->textPlay = Caption(play);
    // Both sizes are set together, so the normal size does not exceed the upper limit.
    page->textPlay->fontSize = page->textPlay->maxSize = 26;
    Caption(UiKit::IconButton("ButtonShop", r, "cart", kBottom, {165.0f, 60.0f}, {96.0f, 84.0f}, Palette::green,
                              Call(page, &PageAchievement::ButtonShopClick)))
        ->gameObject()->SetActive(false);
}

}  // namespace

GameObject* BuildPageAchievement(Transform* parent, PageMainGame* mainPage) {
    GameObject* root = UiKit::Root("ContainAchievement", parent);
    // Switched off before anything is added, so nothing on the page becomes active while fields
    // are still empty. It is returned in this state, and the caller has to switch it on.
    root->SetActive(false);
    root->AddComponent<Image>()->color = Rgba(16, 26, 64, 236);
    Transform* r = root->transform();

    GameObject* controller = UiKit::Root("MainCamera", r);
    controller->AddComponent<ScoreClient>();
    // Created before the builders run, because they write into its fields and read its tab
    // colours.
    auto* page = controller->AddComponent<PageAchievement>();
    page->pageMainGame = mainPage;
    // The hero stands behind the board, facing the player.
    page->pointShowHero = {1.6f, 0.0f, 0.0f};
    page->scaleShowHero = {1.0f, 1.0f, 1.0f};

    BuildScoreCard(page, r);
    BuildTabs(page, r);
    BuildBoard(page, r);
    BuildOwnRow(page, r);
    BuildButtons(page, r);
    return root;
}

}  // namespace kv
