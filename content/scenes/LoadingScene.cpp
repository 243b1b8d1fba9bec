/*
 * Puts together the loading screen and the objects that do the loading, then starts them. The
 * canvas with its bar and black cover comes first, since the loader is given both. The loader
 * object stays inactive while it receives the resource list, the two pools and the name of the
 * next scene, and is switched on once the models are registered. The resource list outlives the
 * scene and is found again by name on the next visit.
 */
#include "content/scenes/LoadingScene.h"

#include "ads/CallNotifications.h"
#include "content/heroes/HeroCatalog.h"
#include "content/items/ItemModels.h"
#include "content/items/LetterModels.h"
#include "content/items/MissionTokens.h"
#include "content/scenes/LanguageFlags.h"
#include "content/scenes/SceneBackdrop.h"
#include "content/scenes/TrackContent.h"
#include "content/sounds/SoundBank.h"
#include "content/ui/IconPainter.h"
#include "content/ui/UiKit.h"
#include "online/GetCountryPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontCatalog.h"
#include "platform/ui/Image.h"
#include "run/ListResourcesGame.h"
#include "run/LoadController.h"
#include "run/LoadDataGame.h"
#include "run/RunEffectPanel.h"
#include "state/AllLanguages.h"
#include "state/GameSettings.h"

namespace kv {
namespace {

constexpr int kSoundPlayers = 6;
constexpr const char* kResourcesName = "ListResources";

// Finds the system's font file for a language, then loads the face at the given index in it. An
// error text means there is no font, which is logged and returned as null.
std::shared_ptr<Font> LanguageFont(const std::string& langShort, FontCatalog::Slot slot) {
    FontCatalog::Face face;
    const std::string error = FontCatalog::Find(langShort, slot, face);
    if (!error.empty()) {
        Debug::Log("Font for " + langShort + " not found: " + error);
        return nullptr;
    }
    return Font::Load(face.path, face.index);
}

// Fonts and flags go one per language of the tables, so the tables come first.
void LoadLanguageTables() {
    if (!AllLanguages::listLangShort.empty()) return;
    const std::string error = AllLanguages::Load(ContentPath("lang"));
    if (!error.empty()) Debug::Log("Language tables not loaded: " + error);
}

void AddFonts(ListResourcesGame* resources) {
    for (const std::string& lang : AllLanguages::listLangShort) {
        // An entry is pushed for each language even when it is null, so that the list index stays
        // the language index: a missing third font leaves slot 2 empty and does not shift the
        // fourth.
        resources->listFontLangA.push_back(LanguageFont(lang, FontCatalog::Slot::A));
        resources->listFontLangB.push_back(LanguageFont(lang, FontCatalog::Slot::B));
    }
}

void AddPictures(ListResourcesGame* resources) {
    // In the power-up timers' order: hoverboard, sneakers, magnet, jetpack, multiplier, hoverbike.
    for (const char* icon : {"board", "sneaker", "magnet", "rocket", "x2", "bike"})
        resources->listIconItem.push_back(IconPainter::Get(icon));
    for (const char* icon : {"coin", "key", "board", "rocket", "x2"}) resources->listIconBonus.push_back(IconPainter::Get(icon));
    resources->iconHeadStart = IconPainter::Get("rocket");
    resources->iconScoreBooster = IconPainter::Get("x2");
    resources->iconAvatarNull = IconPainter::Get("avatar");
    resources->listIconLang = LanguageFlags::For(AllLanguages::listLangShort);
}

void AddSounds(GameObject* owner, ListResourcesGame* resources) {
// Each field gets the clip called like the field without its first five characters: abcdeTap would
// ask for "Tap". A field name shorter than five characters would make substr throw.
#define KV_SCENE_CLIP(name) resources->name = SoundBank::Get(std::string_view(#name).substr(5));
    KV_RESOURCE_CLIPS(KV_SCENE_CLIP)
#undef KV_SCENE_CLIP
    for (int i = 0; i < kSoundPlayers; ++i) {
        // Children of the resource object, so they live on with it when scenes change.
        auto* player = GameObject::Create("AudioSource", owner->transform())->AddComponent<AudioSource>();
        player->playOnAwake = false;
        resources->audioSource.push_back(player);
    }
}

// One object for the whole process: its sound players serve every later scene.
GameObject* Resources(Text* waitLabel) {
    // On a later visit the kept object is returned as it is, and nothing below runs again.
    if (GameObject* kept = GameObject::Find(kResourcesName)) return kept;
    GameObject* owner = GameObject::Create(kResourcesName);
    // Inactive until the lists are full, so the component wakes with its data in place.
    owner->SetActive(false);
    auto* resources = owner->AddComponent<ListResourcesGame>();
    LoadLanguageTables();
    AddFonts(resources);
    AddPictures(resources);
    AddSounds(owner, resources);
    resources->textWaitAMoment = waitLabel;
    DontDestroyOnLoad(owner);
    owner->SetActive(true);
    return owner;
}

// Every day may carry the reminder, in the evening when players are home; the planning always
// lands four days ahead, so it is only ever seen by a player who stopped coming back.
void PlanReminder() {
    auto* reminder = GameObject::Create("CallNotifications")->AddComponent<CallNotifications>();
    reminder->dayOfWeek = {{"Sunday", true, "18:30:00"},   {"Monday", true, "19:00:00"},
                           {"Tuesday", true, "19:00:00"},  {"Wednesday", true, "19:30:00"},
                           {"Thursday", true, "19:00:00"}, {"Friday", true, "20:00:00"},
                           {"Saturday", true, "18:00:00"}};
}

GameObject* Pool(const char* name) {
    // An object of this name that is still alive is reused, so a second loading screen does not
    // make a twin beside it.
    if (GameObject* kept = GameObject::Find(name)) return kept;
    return GameObject::Create(name);
}

}  // namespace

void LoadingScene::Build(const std::string& nextScene) {
    SceneBackdrop::Build();
    GameObject* canvas = UiKit::Canvas("CanvasLoading", 0);
    Transform* root = canvas->transform();
    UiKit::Label("TextGameName", root, {0.5f, 0.5f}, {0.0f, 140.0f}, {440.0f, 90.0f}, 60)->text = "KARVOLIN";
    Text* wait = UiKit::Label("TextWaitAMoment", root, {0.5f, 0.0f}, {0.0f, 190.0f}, {420.0f, 40.0f}, 24);

    GameObject* track = UiKit::Panel("ProgressTrack", root, {0.5f, 0.0f}, {0.0f, 140.0f}, {360.0f, 28.0f},
                                     UiKit::Palette::shadow);
    // Leaves a rim of four units inside the track: (360 - 352) / 2 at the ends, (28 - 20) / 2
    // above and below.
    GameObject* fill = UiKit::Node("Progress", track->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {352.0f, 20.0f});
    Image* bar = fill->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The share of the width that is drawn: 0.5 would show 176 of the 352 units.
    bar->fillAmount = 0.0f;

    // Added after the other parts of the canvas, so that it covers them when it is shown.
    GameObject* effect = UiKit::Root("EffectPanel", root);
    effect->AddComponent<Image>()->color = Rgba(0, 0, 0, 255);
    effect->SetActive(false);
    effect->AddComponent<RunEffectPanel>()->startOpen = false;

    GameObject* loader = GameObject::Create("LoadController");
    loader->SetActive(false);
    // The resource object comes back filled and active, so the list is ready before the loader
    // wakes.
    loader->AddComponent<LoadDataGame>()->listResources = Resources(wait);
    // After the progress load has bound the store to the device: the country every score post carries.
    loader->AddComponent<GetCountryPlayer>()->geocodingAddress = GameSettings::GeocodingAddress();
    auto* controller = loader->AddComponent<LoadController>();
    controller->nameSceneLoad = nextScene;
    controller->poolTerrains = Pool("PoolTerrains");
    controller->poolOthers = Pool("PoolOthers");
    // Pools and models are put in place while the loader is still inactive, so that no step of the
    // loading starts ahead of them.
    TrackContent::FillPools(controller->poolTerrains.get(), controller->poolOthers.get());
    HeroCatalog::Register();
    ItemModels::Register();
    MissionTokens::Register();
    LetterModels::Register();
    controller->imgProgress = bar;
    controller->effectPanel = effect;
    loader->SetActive(true);
    PlanReminder();
}

}  // namespace kv
