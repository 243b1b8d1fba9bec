#include "content/heroes/HeroCatalog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/heroes/BoardModel.h"
#include "content/heroes/HeroClips.h"
#include "content/heroes/HeroModel.h"
#include "content/heroes/SaleBadge.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "run/HeroController.h"
#include "run/ListCharacterUse.h"
#include "run/ShadowFixed.h"
#include "run/SkisController.h"
#include "state/ItemAddHero.h"
#include "state/Modules.h"

namespace kv {

namespace {

using Head = HeroLook::Head;
using Shape = BoardLook::Shape;

struct HeroEntry {
    const char* id;
    const char* codeBody;
    float cost;
    HeroLook look;
};

struct BoardEntry {
    const char* id;
    float cost;
    BoardLook look;
};

// Prices against what a run pays (a few hundred coins) and the shop's upgrades (500 to 256000):
// the first new hero or board takes a handful of runs, the dearest about as long as the upper
// upgrade levels. The ones on sale carry the badge; their price already has the discount.
bool OnSale(const char* kind, const std::string& id) {
    static const std::vector<std::string> heroes = {"003", "006"}, boards = {"004", "007", "010"};
    const auto& list = std::string(kind) == "hero" ? heroes : boards;
    return std::find(list.begin(), list.end(), id) != list.end();
}

// In page order; the first of each list is owned from the start.
const std::vector<HeroEntry>& Heroes() {
    static const std::vector<HeroEntry> heroes = {
        {"001", "N01", 0, {Rgba(241, 194, 160), Rgba(220, 50, 47), Rgba(40, 70, 140), Rgba(250, 250, 250), Rgba(30, 30, 35), Rgba(255, 200, 40), Head::Cap, 1.0f, 1.0f}},
        {"002", "N02", 4000, {Rgba(250, 210, 180), Rgba(140, 70, 200), Rgba(30, 170, 170), Rgba(255, 120, 170), Rgba(120, 60, 30), Rgba(255, 230, 90), Head::Ponytail, 0.9f, 0.96f}},
        {"003", "N03", 6000, {Rgba(200, 150, 110), Rgba(255, 140, 20), Rgba(60, 150, 70), Rgba(40, 40, 50), Rgba(250, 220, 90), Rgba(30, 30, 30), Head::Spiky, 1.0f, 1.0f}},
        {"004", "N04", 8000, {Rgba(140, 90, 60), Rgba(250, 205, 40), Rgba(45, 45, 60), Rgba(230, 60, 90), Rgba(25, 20, 20), Rgba(40, 200, 230), Head::Puff, 0.92f, 1.0f}},
        {"005", "N05", 12000, {Rgba(170, 180, 195), Rgba(90, 100, 120), Rgba(70, 80, 95), Rgba(40, 45, 55), Rgba(60, 60, 70), Rgba(60, 240, 255), Head::Robot, 1.1f, 1.02f}},
        {"006", "N06", 16000, {Rgba(120, 220, 90), Rgba(90, 40, 160), Rgba(60, 30, 120), Rgba(255, 200, 0), Rgba(90, 190, 70), Rgba(255, 80, 200), Head::Alien, 0.9f, 0.92f}},
        {"007", "N07", 20000, {Rgba(225, 170, 130), Rgba(120, 80, 45), Rgba(70, 60, 55), Rgba(90, 50, 30), Rgba(70, 40, 25), Rgba(30, 110, 60), Head::Beanie, 1.3f, 1.06f}},
    };
    return heroes;
}

const std::vector<BoardEntry>& Boards() {
    static const std::vector<BoardEntry> boards = {
        {"001", 0, {Shape::Classic, Rgba(230, 60, 50), Rgba(250, 250, 250), Rgba(255, 120, 60)}},
        {"002", 1500, {Shape::Arrow, Rgba(40, 160, 230), Rgba(255, 215, 0), Rgba(80, 200, 255)}},
        {"003", 2500, {Shape::Wide, Rgba(120, 220, 200), Rgba(40, 90, 160), Rgba(120, 255, 230)}},
        {"004", 3500, {Shape::Long, Rgba(190, 20, 30), Rgba(40, 30, 30), Rgba(255, 60, 40)}},
        {"005", 5000, {Shape::Twin, Rgba(200, 235, 250), Rgba(90, 160, 220), Rgba(170, 230, 255)}},
        {"006", 6500, {Shape::Finned, Rgba(255, 170, 40), Rgba(30, 150, 110), Rgba(255, 210, 100)}},
        {"007", 8000, {Shape::Disc, Rgba(60, 50, 140), Rgba(255, 240, 60), Rgba(255, 250, 120)}},
        {"008", 10000, {Shape::Swallow, Rgba(30, 30, 40), Rgba(255, 40, 200), Rgba(60, 255, 220)}},
        {"009", 13000, {Shape::Wing, Rgba(250, 190, 40), Rgba(220, 80, 20), Rgba(255, 160, 40)}},
        {"010", 16000, {Shape::Jet, Rgba(35, 35, 45), Rgba(120, 60, 200), Rgba(150, 80, 255)}},
    };
    return boards;
}

// Tuned so a lane change takes about a quarter second and a jump clears a barrier in under one.
void Tune(HeroController* h) {
    h->speedMoveLeftRight = 11.0f;
    h->speedMoveBack = 8.0f;
    h->speedJumpNormal = 9.0f;
    h->speedJumpPower = 11.0f;
    h->speedJumpRocket = 8.0f;
    h->speedJumpJumper = 12.0f;
    h->speedJumpCable = 8.0f;
    h->speedJumpBonus = 10.0f;
    h->speedBalloonFly = 10.0f;
    // A balloon ride is a short breather with the score held: two seconds up, four at the top and
    // the drop back down, about nine seconds in all.
    h->balloonHeight = 40.0f;
    h->timeFlying = 4.0f;
}

GameObject* Child(const char* name, Transform* parent, const Vector3& at) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(Layers::Hero);
    go->transform()->SetLocalPosition(at);
    return go;
}

GameObject* BuildHero(const HeroEntry& e, int index, Transform* catalog, GameObject* shadow) {
    GameObject* root = Child((std::string("Hero") + e.id).c_str(), catalog, {0, 0, 0});
    GameObject* volume = Child("Collider", root->transform(), {0, 1.0f, 0});
    auto* capsule = volume->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.42f);
    capsule->SetHeight(2.0f);
    GameObject* feet = Child("PointCheckRay", root->transform(), {0, 0.2f, 0});
    GameObject* show = Child("PointShowHero", root->transform(), {0, 0, 3.0f});
    HeroModel::Build(e.look, root->transform());
    auto* body = root->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    auto* animation = root->AddComponent<Animation>();
    HeroClips::AddTo(animation);
    animation->SetDefaultClip("idleMenu");

    auto* hero = root->AddComponent<HeroController>();
    hero->idHero = e.id;
    hero->codeBody = e.codeBody;
    hero->costHero = e.cost;
    hero->noteHero = index;
    if (OnSale("hero", e.id)) hero->iconSale = SaleBadge::Get();
    hero->aniHero = animation;
    hero->myCollider = volume;
    hero->pointCheckRay = feet;
    hero->pointShowHero = show;
    HeroClips::AssignFields(hero);
    Tune(hero);

    auto* fake = root->AddComponent<ShadowFixed>();
    fake->fakeShadow = shadow;
    fake->pointRaycast = feet;
    return root;
}

GameObject* BuildBoard(const BoardEntry& e, int index, Transform* catalog) {
    GameObject* root = Child((std::string("Skis") + e.id).c_str(), catalog, {0, 0, 0});
    BoardModel::Build(e.look, root->transform());
    auto* skis = root->AddComponent<SkisController>();
    skis->idSkis = e.id;
    skis->costSkis = e.cost;
    skis->noteSkis = index;
    if (OnSale("board", e.id)) skis->iconSale = SaleBadge::Get();
    // Every hero stands on its board at the model's root, so the board follows the body's sway.
    auto* fitting = root->AddComponent<ItemAddHero>();
    for (const HeroEntry& hero : Heroes())
        fitting->setupItem.push_back({hero.codeBody, "Model", {0, 0.12f, 0}, {0, 0, 0}, Vector3(1.0f)});
    return root;
}

}  // namespace

std::vector<SetupMeshHoverboard> HeroCatalog::BoardSkins(const Matrix4& placed) {
    std::vector<SetupMeshHoverboard> skins;
    const auto white = Material::Create(Color(1.0f));
    for (const BoardEntry& e : Boards()) skins.push_back({e.id, BoardModel::DeckMesh(e.look, placed), white});
    return skins;
}

void HeroCatalog::Register() {
    if (!Modules::listHeroUse.empty() && Modules::listHeroUse.front()) return;  // built once per process
    GameObject* catalog = GameObject::Create("ListCharacterUse");
    catalog->SetActive(false);  // templates stay inactive
    DontDestroyOnLoad(catalog);
    GameObject* shadow = Child("FakeShadow", catalog->transform(), {0, 0, 0});
    auto* blob = shadow->AddComponent<BlobShadow>();
    blob->size = 1.9f;  // reads under the feet on dark ballast too
    blob->opacity = 0.6f;

    auto* lists = catalog->AddComponent<ListCharacterUse>();
    int index = 0;
    for (const HeroEntry& e : Heroes()) lists->listHeroUse.emplace_back(BuildHero(e, index++, catalog->transform(), shadow));
    index = 0;
    for (const BoardEntry& e : Boards()) lists->listSkisUse.emplace_back(BuildBoard(e, index++, catalog->transform()));
    // The root stays inactive, so it hands its lists over now rather than when it would start.
    lists->HandLists();
}

}  // namespace kv
