/*
 * Assembles the hero page as a hidden tree of UI and 3D preview objects and hands the parts its
 * controller needs to the controller's fields. BuildPageHeroConstruct creates the controller
 * before the bars and tabs, because their builders write into it and their click handlers call
 * back to it. PlacePreviews then sets thumbnail positions that the tabs copy, so it has to run
 * before BuildTab. Both tabs go through the same code, with a Tab record holding what differs
 * between them. The large preview camera paints the background, and the list cameras draw their
 * thumbnails over it.
 */
#include "content/pages/HeroPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/pages/HeroVoices.h"
#include "content/pages/ListModelCamera.h"
#include "content/ui/IconPainter.h"
#include "content/ui/UiKit.h"
#include "meta/ChangeImageClick.h"
#include "meta/EffectUpScore.h"
#include "meta/PageConstructHero.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"

namespace kv {
namespace {

using Palette = UiKit::Palette;
using HeroAction = void (PageConstructHero::*)();
const Vector2 kHeroTop{0.5f, 1.0f}, kHeroTopLeft{0.0f, 1.0f}, kHeroTopRight{1.0f, 1.0f}, kHeroCentre{0.5f, 0.5f},
    kHeroBottom{0.5f, 0.0f}, kHeroLeft{0.0f, 0.5f}, kHeroRight{1.0f, 0.5f};

// The previews stand far above the track, out of every other camera's sight; each list's
// thumbnails have a spot of their own further up.
const Vector3 kStage{-1.1f, 1000.0f, 0.0f};
// The stage sits 1.1 units left of this eye's axis, opposite the note card at the right edge.
const Vector3 kPreviewEye{0.0f, 1001.1f, -7.5f};
// The two list eyes are 1000 units apart and BuildList sets a far plane of 25, so neither camera
// meets the other's models although they share a layer.
const Vector3 kHeroListEye{0.0f, 2000.0f, -10.0f};
const Vector3 kSkisListEye{0.0f, 3000.0f, -10.0f};
const Color kBackdrop = Rgba(22, 34, 76);

// List geometry, canvas units.
const Vector2 kListWindow{464.0f, 124.0f};
constexpr float kCell = 96.0f, kSpacing = 10.0f, kPadding = 8.0f;
// At 40 canvas units per world unit, a 96-wide cell is 2.4 world units wide and the 124-high
// window shows 3.1.
constexpr float kListCanvasPerUnit = 40.0f;

// Binds a handler without arguments to the page. The reference is tested at each click, so a click
// with an empty reference does nothing.
std::function<void()> Call(PageConstructHero* page, HeroAction action) {
    Ref<PageConstructHero> ref = page;
    return [ref, action] {
        if (ref) (ref.get()->*action)();
    };
}

Text* HeroCaption(Button* button) {
    return button->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
}

GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// A 9-sliced rounded frame with a faint fill, so the 3D thumbnail under it shows through.
std::shared_ptr<Sprite> FrameSprite() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int n = 48;
        constexpr float radius = 14.0f, line = 4.0f;
        // White texels throughout; the loop below sets only alpha, so the image's tint decides the
        // colour.
        std::vector<uint8_t> rgba(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Distance past an inner box whose half-side is 24 - 14 = 10. The corner pixel
                // gives 13.5 on both axes, so outside is about 5.1 and it stays clear; in the
                // middle of the left edge outside is -0.5.
                const float qx = std::max(std::abs(px - n * 0.5f) - (n * 0.5f - radius), 0.0f);
                const float qy = std::max(std::abs(py - n * 0.5f) - (n * 0.5f - radius), 0.0f);
                const float outside = std::hypot(qx, qy) - radius;  // negative inside the rounded box
                const float inBox = std::clamp(0.5f - outside, 0.0f, 1.0f);
                // The line covers outside from -4 to 0, centred on -2, with a one-pixel soft edge.
                // In the middle of the left edge this is 0.5 - 1.5 + 2 = 1, fully opaque; deep
                // inside it is 0 and the 0.22 fill remains.
                const float onLine = std::clamp(0.5f - std::abs(outside + line * 0.5f) + line * 0.5f, 0.0f, 1.0f);
                const float alpha = inBox * std::max(onLine, 0.22f);
                rgba[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
            }
        // A border of 16 covers the 14-pixel corner radius, so stretching affects just the
        // straight parts and the middle while the corners keep their shape.
        return Sprite::Create(Texture::Create(n, n, rgba.data()), Vector4(radius + 2.0f));
    }();
    return sprite;
}

Button* TabButton(const char* name, Transform* r, const char* icon, float x, std::function<void()> click, Ref<Text>& caption) {
    Button* tab = UiKit::IconButton(name, r, icon, kHeroTop, {x, -112.0f}, {150.0f, 62.0f}, Palette::shadow, std::move(click));
    caption = HeroCaption(tab);
    caption->fontSize = caption->maxSize = 18;
    return tab;
}

// Inside each panel: the lit marker under its own tab, so the open tab shows.
void TabMarker(Transform* panel, float x) {
    // The bar is decoration; keeping it out of hit tests means it cannot take a tap meant for
    // something under it.
    UiKit::Panel("TabMarker", panel, kHeroTop, {x, -146.0f}, {130.0f, 6.0f}, Palette::play)->GetComponent<Image>()->raycastTarget =
        false;
}

// Makes the hidden entry that the controller receives as its item template. A click passes
// pageCall by name to ChangeImageClick, which is given the page object as its mainCamera.
GameObject* EntryTemplate(const char* name, Transform* panel, const char* pageCall, GameObject* pageObject) {
    GameObject* entry = Hidden(UiKit::Node(name, panel, kHeroCentre, {0.0f, 0.0f}, {kCell, 112.0f}));
    Image* image = entry->AddComponent<Image>();
    image->sprite = FrameSprite();
    image->type = Image::Type::Sliced;
    auto* look = entry->AddComponent<ChangeImageClick>();
    look->spriteFrontButton = look->spriteOriginButton = FrameSprite();
    look->colorFontButton = Palette::play;
    look->colorOriginButton = Rgba(170, 190, 235, 150);
    look->mainCamera = pageObject;
    // The badge has to stay the template's only child: ListModelCamera::Aim takes the second child
    // of an entry as its 3D model.
    Image* badge = UiKit::Icon("Sale", entry->transform(), "round", kHeroTopRight, {-14.0f, -14.0f}, {34.0f, 34.0f},
                               Color(1.0f, 1.0f, 1.0f, 0.0f));
    badge->sprite = nullptr;
    Button* button = entry->AddComponent<Button>();
    button->targetGraphic = image;
    Ref<ChangeImageClick> self = look;
    const std::string call = pageCall;
    button->AddListener([self, call] {
        if (self) self->ButtonClick(call);
    });
    return entry;
}

// What differs between the two tabs. The Ref pointers lead to controller fields, which BuildTab
// and BuildList fill. Records are initialised by position, so a new or moved member has to be
// matched in both calls in BuildPageHeroConstruct.
struct Tab {
    GameObject* panel;
    Ref<Text>* title;
    Ref<Image>* sale;
    Ref<Text>* note;
    Ref<Text>* value;
    Ref<GameObject>* content;
    Ref<GameObject>* itemTemp;
    const char* coinButton;
    HeroAction coinClick;
    const char* listName;
    const char* entryName;
    const char* pageCall;
    Vector3 listEye;
    Vector3 thumbnailOffset;
};

// Builds the scrolling window, its content, the entry template and the camera for the thumbnails.
// The template hangs under the panel and not under the content, so ListModelCamera does not treat
// it as an entry.
GameObject* BuildList(const Tab& t, GameObject* pageObject) {
    Transform* p = t.panel->transform();
    GameObject* window = UiKit::Node(t.listName, p, kHeroBottom, {0.0f, 198.0f}, kListWindow);
    window->AddComponent<Image>()->color = Rgba(10, 16, 40, 70);
    window->AddComponent<RectMask>();
    GameObject* content = UiKit::Node("Content", window->transform(), kHeroLeft, {0.0f, 0.0f}, {kListWindow.x, 112.0f});
    content->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};  // scrolled by its left edge
    auto* scroll = window->AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = true;
    scroll->vertical = false;
    *t.content = content;
    *t.itemTemp = EntryTemplate(t.entryName, p, t.pageCall, pageObject);

    // Under the panel, so the camera is hidden along with its tab.
    GameObject* eye = GameObject::Create(std::string(t.listName) + "Camera", p);
    eye->transform()->SetLocalPosition(t.listEye);
    auto* camera = eye->AddComponent<Camera>();
    // Drawn after the preview camera of depth 2. Clearing depth alone keeps that picture, while
    // its depth values cannot cut into the thumbnails.
    camera->depth = 3.0f;
    camera->clearFlags = CameraClear::DepthOnly;
    camera->cullingMask = Layers::Mask(Layers::Hero);
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 25.0f;
    auto* strip = eye->AddComponent<ListModelCamera>();
    strip->window = window->GetComponent<RectTransform>();
    strip->content = content->GetComponent<RectTransform>();
    // PlacePreviews computes the scroll positions from these same constants; if they differed, a
    // chosen entry would not be centred.
    strip->cellWidth = kCell;
    strip->spacing = kSpacing;
    strip->padding = kPadding;
    strip->canvasPerUnit = kListCanvasPerUnit;
    strip->thumbnailOffset = t.thumbnailOffset;
    return window;
}

void BuildTab(PageConstructHero* page, const Tab& t, GameObject* pageObject) {
    Transform* p = t.panel->transform();
    // Over the stage's rim, so it sits on a dark pill to stay readable.
    GameObject* pill = UiKit::Panel("PanelTitle", p, {0.0f, 0.0f}, {108.0f, 280.0f}, {196.0f, 34.0f}, Palette::shadow);
    *t.title = UiKit::Label("TextTitle", pill->transform(), kHeroCentre, {0.0f, 0.0f}, {180.0f, 30.0f}, 20);
    (*t.title)->color = Palette::gold;

    // Starts without a sprite and fully transparent, so nothing shows until a sale icon is set.
    Image* sale = UiKit::Icon("IconSale", p, "round", kHeroTopLeft, {60.0f, -220.0f}, {72.0f, 72.0f}, Color(1.0f, 1.0f, 1.0f, 0.0f));
    sale->sprite = nullptr;
    *t.sale = sale;

    GameObject* card = UiKit::Panel("PanelNote", p, kHeroTopRight, {-112.0f, -300.0f}, {204.0f, 220.0f}, Rgba(12, 20, 48, 190));
    Text* note = UiKit::Label("TextNote", card->transform(), kHeroCentre, {0.0f, 0.0f}, {180.0f, 204.0f}, 18,
                              Text::Anchor::MiddleLeft);
    note->wrap = true;
    note->minSize = 10;
    *t.note = note;

    Button* coin = UiKit::IconButton(t.coinButton, p, "coin", kHeroBottom, {108.0f, 302.0f}, {220.0f, 64.0f}, Palette::green,
                                     Call(page, t.coinClick));
    // The coin sits left of the price, which reads like a price tag.
    Transform* icon = coin->gameObject()->transform()->Find("Icon");
    icon->gameObject()->GetComponent<RectTransform>()->Place(kHeroLeft, {32.0f, 0.0f}, {38.0f, 38.0f});
    Text* value = HeroCaption(coin);
    value->gameObject()->GetComponent<RectTransform>()->Place(kHeroCentre, {20.0f, 0.0f}, {160.0f, 48.0f});
    value->fontSize = value->maxSize = 26;
    value->minSize = 10;
    value->wrap = false;
    *t.value = value;
    BuildList(t, pageObject);
}

void BuildStage(Transform* root) {
    GameObject* stage = GameObject::Create("Stage", root);
    stage->SetLayer(Layers::Hero);
    // Lowered by half of the 0.12 height so that the top face lies level with kStage, where the
    // hero is placed.
    stage->transform()->SetLocalPosition(kStage + Vector3(0.0f, -0.06f, 0.0f));
    stage->AddComponent<MeshRenderer>(MeshBuilder::Cylinder(1.5f, 0.12f, 40), Material::Create(Rgba(54, 78, 150)));
    // The rim's radius is 0.12 larger than the stage's and its top lies 0.04 lower, so it shows as
    // a ring around the stage.
    GameObject* rim = GameObject::Create("Rim", stage->transform());
    rim->SetLayer(Layers::Hero);
    rim->transform()->SetLocalPosition({0.0f, -0.03f, 0.0f});
    auto glow = Material::Create(Rgba(255, 196, 38));
    glow->emission = Rgba(120, 90, 20);
    rim->AddComponent<MeshRenderer>(MeshBuilder::Cylinder(1.62f, 0.1f, 40), glow);
}

GameObject* BuildPreviewCamera(Transform* root) {
    GameObject* eye = UiKit::Root("MainCamera", root);
    eye->transform()->SetLocalPosition(kPreviewEye);
    eye->transform()->SetLocalEulerAngles({4.0f, 0.0f, 0.0f});
    auto* camera = eye->AddComponent<Camera>();
    camera->depth = 2.0f;
    // This camera has the lowest depth of the page's three, so it fills the screen with the
    // backdrop before a list is drawn.
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = kBackdrop;
    camera->cullingMask = Layers::Mask(Layers::Hero);
    camera->fieldOfView = 52.0f;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 40.0f;
    return eye;
}

void BuildTopBar(PageConstructHero* page, Transform* r) {
    page->textKey = UiKit::Counter("CounterKey", r, "key", Palette::gold, kHeroTopLeft, {72.0f, -36.0f});
    page->textCoin = UiKit::Counter("CounterCoin", r, "coin", Palette::gold, kHeroTopRight, {-72.0f, -36.0f});
    GameObject* best = UiKit::Panel("PanelHighScore", r, kHeroTop, {0.0f, -36.0f}, {170.0f, 48.0f}, Palette::shadow);
    UiKit::Icon("Icon", best->transform(), "trophy", kHeroLeft, {24.0f, 0.0f}, {30.0f, 30.0f}, Palette::gold);
    Text* score = UiKit::Label("TextHighScore", best->transform(), kHeroCentre, {16.0f, 0.0f}, {120.0f, 40.0f}, 26);
    score->color = Palette::play;
    score->gameObject()->AddComponent<EffectUpScore>()->myText = score;
    page->textHighScore = score;
}

void BuildBottomBar(PageConstructHero* page, Transform* r) {
    // Home and rank show their icons alone, so their captions are switched off; only the play
    // caption is handed to the controller.
    HeroCaption(UiKit::IconButton("ButtonGoHome", r, "close", kHeroBottom, {-165.0f, 58.0f}, {96.0f, 84.0f}, Palette::menu,
                              Call(page, &PageConstructHero::ButtonGoHomeClick)))
        ->gameObject()->SetActive(false);
    Button* play = UiKit::IconButton("ButtonPlay", r, "play", kHeroBottom, {0.0f, 58.0f}, {200.0f, 92.0f}, Palette::play,
                                     Call(page, &PageConstructHero::ButtonPlayClick));
    page->textPlay = HeroCaption(play);
    page->textPlay->fontSize = page->textPlay->maxSize = 26;
    HeroCaption(UiKit::IconButton("ButtonRank", r, "trophy", kHeroBottom, {165.0f, 58.0f}, {96.0f, 84.0f}, Palette::green,
                              Call(page, &PageConstructHero::ButtonRankClick)))
        ->gameObject()->SetActive(false);
}

// Sets where the models stand and, for each entry, the scroll position that centres it, in list
// order. With a count of zero the matching scroll list gets no values.
void PlacePreviews(PageConstructHero* page, int heroes, int boards) {
    page->pointShowHero = kStage;
    page->scaleShowHero = Vector3(1.25f);
    // Riding leans towards the camera, so the rider stands back and a little smaller.
    page->pointShowSkis = kStage + Vector3(0.1f, 0.05f, 0.9f);
    page->scaleShowSkis = Vector3(1.05f);
    // The list window is 3.1 units high, so 1.25 below the entry's centre is 0.3 above the
    // window's lower edge.
    page->pointShowThumHero = {0.0f, -1.25f, 0.0f};
    page->scaleShowThumHero = Vector3(1.05f);
    page->pointShowThumSkis = {0.0f, 0.1f, 0.0f};
    page->scaleShowThumSkis = Vector3(1.25f);
    for (int i = 0; i < heroes; ++i)
        page->valueScrollHero.push_back(ListModelCamera::ScrollFor(i, heroes, kCell, kSpacing, kPadding, kListWindow.x));
    for (int i = 0; i < boards; ++i)
        page->valueScrollSkis.push_back(ListModelCamera::ScrollFor(i, boards, kCell, kSpacing, kPadding, kListWindow.x));
    page->audioHero = HeroVoices::All();
}

}  // namespace

GameObject* BuildPageHeroConstruct(Transform* parent, PageMainGame* mainPage) {
    GameObject* root = Hidden(UiKit::Root("ContainHeroConstruct", parent));
    Transform* r = root->transform();
    BuildStage(r);
    GameObject* controller = BuildPreviewCamera(r);
    controller->AddComponent<AudioSource>()->playOnAwake = false;
    auto* page = controller->AddComponent<PageConstructHero>();
    page->audioPlayer = controller->GetComponent<AudioSource>();
    page->pageMainGame = mainPage;
    page->colorError = Rgba(255, 64, 64);
    // Has to come before the tabs are built, because they copy pointShowThumHero and
    // pointShowThumSkis by value.
    PlacePreviews(page, static_cast<int>(Modules::listHeroUse.size()), static_cast<int>(Modules::listSkisUse.size()));

    BuildTopBar(page, r);
    TabButton("TabHero", r, "hero", -80.0f, [ref = Ref<PageConstructHero>(page)] { if (ref) ref->ButtonBuyHeroClick(true); },
              page->textCharactersA);
    TabButton("TabSkis", r, "board", 80.0f, [ref = Ref<PageConstructHero>(page)] { if (ref) ref->ButtonBuySkisClick(true); },
              page->textHoverboardA);

    GameObject* heroes = UiKit::Root("PanelBuyHero", r);
    // Only this panel starts hidden, so the page first opens on the heroes.
    GameObject* boards = Hidden(UiKit::Root("PanelBuySkis", r));
    page->panelBuyHero = heroes;
    page->panelBuySkis = boards;
    // The x offsets repeat those of the tab buttons above and have to move with them.
    TabMarker(heroes->transform(), -80.0f);
    TabMarker(boards->transform(), 80.0f);
    BuildTab(page, {heroes, &page->textCharactersB, &page->iconHeroSale, &page->textNoteHero, &page->textValueHero,
                    &page->contentHero, &page->itemTempHero, "ButtonCoinHero", &PageConstructHero::ButtonCoinHeroClick,
                    "ListHero", "ItemHero", "ButtonHeroClick", kHeroListEye, page->pointShowThumHero},
             controller);
    BuildTab(page, {boards, &page->textHoverboardB, &page->iconSkisSale, &page->textNoteSkis, &page->textValueSkis,
                    &page->contentSkis, &page->itemTempSkis, "ButtonCoinSkis", &PageConstructHero::ButtonCoinSkisClick,
                    "ListSkis", "ItemSkis", "ButtonSkisClick", kSkisListEye, page->pointShowThumSkis},
             controller);
    BuildBottomBar(page, r);
    return root;
}

}  // namespace kv
