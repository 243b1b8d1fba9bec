/*
 * Lays out the leaderboard screen and hands its parts to a `Leaderboard` component, which fetches
 * the data and fills the rows. The component sits on an object that stays inactive while its
 * fields are set; switching that object on is the last step. Rows go into a masked, scrolling
 * column and are made from one hidden template. The retry and home buttons reach the component
 * through a handle, so a click after it is gone does nothing.
 */
#include "content/scenes/LeaderboardScene.h"

#include "content/scenes/AccountWidgets.h"
#include "content/scenes/SceneBackdrop.h"
#include "content/ui/UiKit.h"
#include "online/AccountText.h"
#include "online/Leaderboard.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayout.h"
#include "state/AllLanguages.h"

namespace kv {

namespace {

const Vector2 kCentre{0.5f, 0.5f};
constexpr float kRowWidth = 392.0f;
constexpr float kRowHeight = 46.0f;

// Rank, name, score and prize, in that order: the order the leaderboard fills them in.
GameObject* RowTemplate(Transform* parent) {
    GameObject* row = UiKit::Panel("RowLeaderboard", parent, {0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, kRowHeight},
                                   Rgba(255, 255, 255, 28));
    // Neither the row nor its texts take touches, so a drag that starts on a row reaches the
    // invisible image of the list.
    row->GetComponent<Image>()->raycastTarget = false;
    Transform* r = row->transform();
    struct Column { const char* name; float x, width; Text::Anchor alignment; int size; };
    // x is the middle of a column: rank covers 6 to 54, name 60 to 228, score 232 to 304 and prize
    // 306 to 382 of the 392 units, so none overlap.
    const Column columns[] = {
        {"TextRank", 30.0f, 48.0f, Text::Anchor::MiddleCenter, 26},
        {"TextName", 144.0f, 168.0f, Text::Anchor::MiddleLeft, 22},
        {"TextScore", 268.0f, 72.0f, Text::Anchor::MiddleRight, 22},
        {"TextPrize", 344.0f, 76.0f, Text::Anchor::MiddleRight, 20},
    };
    for (const Column& c : columns) {
        Text* text = UiKit::Label(c.name, r, {0.0f, 0.5f}, {c.x, 0.0f}, {c.width, kRowHeight - 6.0f}, c.size, c.alignment);
        text->raycastTarget = false;
    }
    r->Find("TextPrize")->gameObject()->GetComponent<Text>()->color = UiKit::Palette::gold;
    row->SetActive(false);
    return row;
}

}  // namespace

void LeaderboardScene::Build() {
    // Comes first, because the title and the retry caption below are taken from these tables.
    AccountText::EnsureTables();
    SceneBackdrop::Build();
    Transform* root = UiKit::Canvas("CanvasLeaderboard", 0)->transform();
    GameObject* card = UiKit::Panel("ContainLeaderboard", root, kCentre, {0.0f, 0.0f}, {440.0f, 640.0f},
                                    UiKit::Palette::card);
    Transform* c = card->transform();
    AccountText::Set(UiKit::Label("Title", c, {0.5f, 1.0f}, {0.0f, -44.0f}, {340.0f, 52.0f}, 34),
                     AllLanguages::leaderboardTitle);

    GameObject* viewport = UiKit::Node("ContentList", c, kCentre, {0.0f, -20.0f}, {400.0f, 520.0f});
    viewport->AddComponent<RectMask>();
    Image* catcher = viewport->AddComponent<Image>();
    // Fully transparent: it is there to catch drags, also between and below the rows.
    catcher->color = Rgba(0, 0, 0, 0);
    GameObject* rows = UiKit::Node("Rows", viewport->transform(), {0.5f, 1.0f}, {0.0f, 0.0f}, {400.0f, 0.0f});
    rows->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    auto* layout = rows->AddComponent<VerticalLayout>();
    // Ten rows take 10 * 46 + 9 * 4 = 496 of the 520 visible units, padding aside; an eleventh
    // makes 546 and the list has to scroll.
    layout->spacing = 4.0f;
    layout->padding = 4.0f;
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = rows->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();

    GameObject* object = GameObject::Create("Leaderboard");
    object->SetActive(false);
    auto* board = object->AddComponent<Leaderboard>();
    board->rowsParent = rows;
    // A child of the card and not of the rows, so the layout does not place the template as a row.
    board->rowTemplate = RowTemplate(c);
    board->textStatus = UiKit::Label("TextLeaderboardStatus", c, kCentre, {0.0f, 40.0f}, {380.0f, 80.0f}, 22);
    Ref<Leaderboard> ref = board;
    Button* retry = AccountWidgets::TextButton("ButtonRetryLeaderboard", c, {0.0f, -40.0f}, {200.0f, 56.0f},
                                               UiKit::Palette::accent, [ref] { if (ref) ref->GetLeaderboard(); });
    AccountText::Set(AccountWidgets::Caption(retry), AllLanguages::accountRetry);
    board->retry = retry->gameObject();
    // Shown only when the fetch fails.
    retry->gameObject()->SetActive(false);
    board->textStatus->gameObject()->SetActive(false);
    UiKit::IconButton("ButtonHome", c, "close", {1.0f, 1.0f}, {-34.0f, -34.0f}, {52.0f, 52.0f}, UiKit::Palette::accent,
                      [ref] { if (ref) ref->BackToGame(); });
    // Done last, with the retry button and the status already hidden. Earlier, the board would
    // wake without its fields, and hiding those two afterwards could wipe out what it had just
    // shown.
    object->SetActive(true);
}

}  // namespace kv
