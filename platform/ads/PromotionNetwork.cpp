/*
 * Acts as an ad network by building the game's own promotions from UI objects. Load notes a unit
 * and the time from which it may be shown; Show uses that note up, builds a panel and passes it
 * the caller's finish handler. Promotions come from a source callback and take turns across all
 * panel showings. The banner runs separately: LoadBanner names the unit, and ShowBanner puts up
 * one strip until HideBanner removes it.
 */
#include "platform/ads/PromotionNetwork.h"


#include "platform/ads/PromotionPanel.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

// Panels sort at 1000 and the banner at 999, so a panel ranks above the banner.
constexpr int kPanelSortingOrder = 1000;

GameObject* Node(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                 const Vector2& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, size);
    return go;
}

// Promotion texts shrink to fit rather than run off the panel in longer languages.
Text* Label(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
            const Vector2& size, int fontSize, const std::string& text, const std::shared_ptr<Font>& font) {
    Text* label = Node(name, parent, anchor, position, size)->AddComponent<Text>();
    label->fontSize = fontSize;
    label->maxSize = fontSize;
    label->minSize = 12;
    label->bestFit = true;
    // Promotion texts are shown as written, without reading markup in them.
    label->richText = false;
    label->text = text;
    label->font = font;
    label->color = Rgba(255, 255, 255);
    return label;
}

Image* Disc(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position, float size,
            const Color& color) {
    Image* image = Node(name, parent, anchor, position, {size, size})->AddComponent<Image>();
    image->sprite = ShapeSprites::Disc();
    image->color = color;
    return image;
}

}  // namespace

PromotionNetwork::~PromotionNetwork() {
    // A network that lives until the process ends can outlast the engine; the banner is then left
    // alone.
    if (Engine::Exists()) HideBanner();
}

void PromotionNetwork::Initialize(const std::string& gameId, bool testMode, AdDone done) {
    testMode_ = testMode;
    // An empty game identifier is the one cause of failure, and `done` hears of it before this
    // call returns.
    initialized_ = !gameId.empty();
    if (done) done(initialized_, initialized_ ? "" : "no game identifier");
}

void PromotionNetwork::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    metaData_[category + "." + key] = value;
}

std::string PromotionNetwork::MetaData(const std::string& category, const std::string& key) const {
    auto it = metaData_.find(category + "." + key);
    return it == metaData_.end() ? "" : it->second;
}

void PromotionNetwork::SetSource(int count, PromotionSource source) {
    // Tested before the move below takes the source's content. Without a source the count is 0,
    // which PickPromotion handles.
    promotionCount_ = source ? count : 0;
    source_ = std::move(source);
}

void PromotionNetwork::Load(const std::string& unit, AdFormat format, AdDone done) {
    const bool ok = initialized_ && !unit.empty();
    // Loaded at unscaled time 100 with an interval of 30, an interstitial is ready at 130 and a
    // rewarded unit at 100. Loading a unit again overwrites its entry and starts the wait anew.
    const double wait = format == AdFormat::Interstitial ? settings_.interstitialIntervalSeconds : 0.0;
    if (ok) loaded_[unit] = Loaded{format, Time::unscaledTime + wait};
    // Success means the load was accepted; IsReady may still be false until the wait is over.
    if (done) done(ok, ok ? "" : "not initialized");
}

bool PromotionNetwork::IsReady(const std::string& unit) const {
    auto it = loaded_.find(unit);
    return it != loaded_.end() && Time::unscaledTime >= it->second.readyAt;
}

void PromotionNetwork::Show(const std::string& unit, AdShowDone done) {
    auto it = loaded_.find(unit);
    // A unit still waiting stays loaded after this failure and can be shown once its time comes.
    if (it == loaded_.end() || !IsReady(unit) || !Engine::Exists()) {
        if (done) done(AdFinish::Failed);
        return;
    }
    // Copied first, because erasing the entry invalidates the iterator.
    const AdFormat format = it->second.format;
    loaded_.erase(it);
    GameObject* panel = BuildPanel(format, PickPromotion());
    // Raised after the pick, so the first showing gets promotion 0.
    ++shown_;
    panel->GetComponent<PromotionPanel>()->onFinish = std::move(done);
    // The panel is built inactive and switched on last, when its finish handler is in place.
    panel->SetActive(true);
}

int PromotionNetwork::PickPromotion() const {
    // With 3 promotions, four showings get 0, 1, 2 and 0. The test for a positive count prevents a
    // division by zero.
    return promotionCount_ > 0 ? shown_ % promotionCount_ : 0;
}

GameObject* PromotionNetwork::BuildPanel(AdFormat format, int promotion) const {
    // Without a source the texts are empty and the background is the default colour.
    const Promotion p = source_ ? source_(promotion, format) : Promotion{};
    GameObject* root = GameObject::Create("PromotionPanel");
    root->SetActive(false);
    root->AddComponent<Canvas>()->sortingOrder = kPanelSortingOrder;
    GameObject* screen = GameObject::Create("Screen", root->transform());
    screen->AddComponent<RectTransform>()->Stretch();
    screen->AddComponent<Image>()->color = p.background;
    Transform* t = screen->transform();

    // A lighter card holds the picture and the texts, so the panel reads as the game's own page.
    GameObject* card = Node("Card", t, {0.5f, 0.5f}, {0.0f, 10.0f}, {430.0f, 560.0f});
    Image* cardImage = card->AddComponent<Image>();
    cardImage->sprite = ShapeSprites::RoundedPanel(24);
    cardImage->type = Image::Type::Sliced;
    cardImage->color = Rgba(255, 255, 255, 40);
    Transform* c = card->transform();
    // Without a picture its backing disc is left out too; with one, the 200 wide disc frames the
    // 150 wide picture at the same position.
    if (p.picture) {
        Disc("PictureBack", c, {0.5f, 1.0f}, {0.0f, -130.0f}, 200.0f, Rgba(0, 0, 0, 60));
        Image* picture = Node("Picture", c, {0.5f, 1.0f}, {0.0f, -130.0f}, {150.0f, 150.0f})->AddComponent<Image>();
        picture->sprite = p.picture;
        picture->preserveAspect = true;
    }
    Label("Title", c, {0.5f, 0.5f}, {0.0f, -20.0f}, {400.0f, 90.0f}, 44, p.title, p.font);
    Text* body = Label("Body", c, {0.5f, 0.5f}, {0.0f, -130.0f}, {390.0f, 120.0f}, 28, p.body, p.font);
    body->lineSpacing = 1.1f;
    std::string note = p.note;
    if (testMode_) note += " (test)";
    Label("Note", t, {0.5f, 0.0f}, {0.0f, 60.0f}, {440.0f, 44.0f}, 20, note, p.font);

    auto* panel = root->AddComponent<PromotionPanel>();
    panel->format = format;
    // By the default settings a rewarded panel counts 5 seconds and an interstitial 3.
    panel->secondsLeft = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    GameObject* clock = Disc("CountdownDisc", t, {0.0f, 1.0f}, {50.0f, -50.0f}, 68.0f, Rgba(0, 0, 0, 150))->gameObject();
    panel->countdown = Label("Countdown", clock->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}, 34, "", nullptr);

    GameObject* close = Node("ButtonCloseAd", t, {1.0f, 1.0f}, {-50.0f, -50.0f}, {64.0f, 64.0f});
    Image* closeImage = close->AddComponent<Image>();
    closeImage->sprite = ShapeSprites::Disc();
    closeImage->color = Rgba(0, 0, 0, 150);
    Label("Text", close->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}, 32, "X", nullptr);
    // The listener holds a Ref, not a plain pointer, so a click after the panel is gone does
    // nothing.
    Ref<PromotionPanel> owner = panel;
    close->AddComponent<Button>()->AddListener([owner] {
        if (owner) owner->ButtonCloseClick();
    });
    return root;
}

void PromotionNetwork::LoadBanner(const std::string& unit, AdDone done) {
    const bool ok = initialized_ && !unit.empty();
    // Only the name is kept; nothing is drawn until ShowBanner asks for this same unit.
    if (ok) bannerUnit_ = unit;
    if (done) done(ok, ok ? "" : "not initialized");
}

void PromotionNetwork::ShowBanner(const std::string& unit) {
    // One banner at a time: a second call while one is up changes nothing, even if the position
    // was altered since.
    if (banner_ || unit != bannerUnit_ || !Engine::Exists()) return;
    GameObject* root = GameObject::Create("PromotionBanner");
    root->AddComponent<Canvas>()->sortingOrder = kPanelSortingOrder - 1;
    // The anchor lies on the top or bottom edge, and the offset moves inward by half the strip's
    // height of 50: -25 from the top, 25 from the bottom.
    const float y = bannerPosition_ == BannerPosition::TopCenter ? 1.0f : 0.0f;
    GameObject* strip = Node("Strip", root->transform(), {0.5f, y}, {0.0f, y > 0.5f ? -25.0f : 25.0f}, {468.0f, 50.0f});
    // The banner takes promotion 0 and does not advance the panels' turn.
    const Promotion p = source_ ? source_(0, AdFormat::Banner) : Promotion{};
    strip->AddComponent<Image>()->color = p.background;
    Label("Text", strip->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 44.0f}, 20, p.title, p.font);
    banner_ = root;
}

bool PromotionNetwork::bannerShown() const { return static_cast<bool>(banner_); }

void PromotionNetwork::HideBanner() {
    if (banner_) Destroy(banner_.get());
    // Cleared here so that ShowBanner can put up a new strip at once, whenever Destroy takes
    // effect.
    banner_ = Ref<GameObject>();
}

}  // namespace kv
