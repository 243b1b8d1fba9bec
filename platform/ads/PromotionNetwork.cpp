#include "platform/ads/PromotionNetwork.h"

#include <array>

#include "platform/ads/PromotionPanel.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

constexpr int kPanelSortingOrder = 1000;

struct Promotion {
    const char* title;
    const char* body;
    Color background;
};

const std::array<Promotion, 3> kPromotions = {{
    {"NEW HEROES", "Meet the whole crew in the hero room", Rgba(46, 134, 222)},
    {"HOVERBOARDS", "Ride faster, crash softer", Rgba(235, 72, 92)},
    {"RACE ONLINE", "Beat a friend live on the same track", Rgba(76, 160, 90)},
}};

GameObject* Node(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                 const Vector2& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, size);
    return go;
}

Text* Label(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
            const Vector2& size, int fontSize, const std::string& text) {
    Text* label = Node(name, parent, anchor, position, size)->AddComponent<Text>();
    label->fontSize = fontSize;
    label->text = text;
    label->color = Rgba(255, 255, 255);
    return label;
}

}  // namespace

PromotionNetwork::~PromotionNetwork() {
    if (Engine::Exists()) HideBanner();
}

void PromotionNetwork::Initialize(const std::string& gameId, bool testMode, AdDone done) {
    testMode_ = testMode;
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

void PromotionNetwork::Load(const std::string& unit, AdFormat format, AdDone done) {
    const bool ok = initialized_ && !unit.empty();
    if (ok) loaded_[unit] = format;
    if (done) done(ok, ok ? "" : "not initialized");
}

void PromotionNetwork::Show(const std::string& unit, AdShowDone done) {
    auto it = loaded_.find(unit);
    if (it == loaded_.end() || !Engine::Exists()) {
        if (done) done(AdFinish::Failed);
        return;
    }
    const AdFormat format = it->second;
    loaded_.erase(it);
    GameObject* panel = BuildPanel(format, PickPromotion());
    ++shown_;
    panel->GetComponent<PromotionPanel>()->onFinish = std::move(done);
    panel->SetActive(true);
}

int PromotionNetwork::PickPromotion() const {
    return settings_.consent ? shown_ % static_cast<int>(kPromotions.size()) : 0;
}

GameObject* PromotionNetwork::BuildPanel(AdFormat format, int promotion) const {
    const Promotion& p = kPromotions[static_cast<size_t>(promotion)];
    GameObject* root = GameObject::Create("PromotionPanel");
    root->SetActive(false);
    root->AddComponent<Canvas>()->sortingOrder = kPanelSortingOrder;
    GameObject* screen = GameObject::Create("Screen", root->transform());
    screen->AddComponent<RectTransform>()->Stretch();
    screen->AddComponent<Image>()->color = p.background;

    Transform* t = screen->transform();
    Label("Title", t, {0.5f, 0.6f}, {0.0f, 0.0f}, {440.0f, 80.0f}, 44, p.title);
    Label("Body", t, {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 80.0f}, 26, p.body);
    const bool rewarded = format == AdFormat::Rewarded;
    Label("Note", t, {0.5f, 0.1f}, {0.0f, 0.0f}, {440.0f, 40.0f}, 18,
          std::string(rewarded ? "Watch to the end for your reward" : "Advertisement") +
              (settings_.consent ? "" : " - not personalised") + (testMode_ ? " - test" : ""));

    auto* panel = root->AddComponent<PromotionPanel>();
    panel->format = format;
    panel->secondsLeft = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    panel->countdown = Label("Countdown", t, {0.0f, 1.0f}, {50.0f, -50.0f}, {60.0f, 60.0f}, 32, "");

    GameObject* close = Node("ButtonCloseAd", t, {1.0f, 1.0f}, {-50.0f, -50.0f}, {64.0f, 64.0f});
    close->AddComponent<Image>()->color = Rgba(0, 0, 0, 160);
    Label("Text", close->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}, 32, "X");
    Ref<PromotionPanel> owner = panel;
    close->AddComponent<Button>()->AddListener([owner] {
        if (owner) owner->ButtonCloseClick();
    });
    return root;
}

void PromotionNetwork::LoadBanner(const std::string& unit, AdDone done) {
    const bool ok = initialized_ && !unit.empty();
    if (ok) bannerUnit_ = unit;
    if (done) done(ok, ok ? "" : "not initialized");
}

void PromotionNetwork::ShowBanner(const std::string& unit) {
    if (banner_ || unit != bannerUnit_ || !Engine::Exists()) return;
    GameObject* root = GameObject::Create("PromotionBanner");
    root->AddComponent<Canvas>()->sortingOrder = kPanelSortingOrder - 1;
    const float y = bannerPosition_ == BannerPosition::TopCenter ? 1.0f : 0.0f;
    GameObject* strip = Node("Strip", root->transform(), {0.5f, y}, {0.0f, y > 0.5f ? -25.0f : 25.0f}, {468.0f, 50.0f});
    strip->AddComponent<Image>()->color = kPromotions[0].background;
    Label("Text", strip->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 44.0f}, 20, kPromotions[0].body);
    banner_ = root;
}

void PromotionNetwork::HideBanner() {
    if (banner_) Destroy(banner_.get());
    banner_ = Ref<GameObject>();
}

}  // namespace kv
