// The worn item templates fit every hero, the pickups have models, the effects play.
#include "content/heroes/HeroCatalog.h"
#include "content/items/ItemEffects.h"
#include "content/items/ItemModels.h"
#include "content/items/PickupModels.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "run/HeroController.h"
#include "run/MagnetController.h"
#include "run/PlaySparksSkis.h"
#include "state/ItemAddHero.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

// Checks the item models, pickup models and particle effects that the content code builds, apart
// from the rules of a run. SetUp empties the shared templates and hero list in Modules and
// registers them anew, and the tests then read those same globals. Worn items are attached to a
// copy of each registered hero, while pickups and effects are built under a plain holder object.
class ItemTemplates : public CollideFixture {
protected:
    // The fixture's own set-up runs first, because the clearing below must also remove whatever it
    // left in these globals. After that, a template that is not null can only come from the two
    // Register calls.
    void SetUp() override {
        CollideFixture::SetUp();
        Modules::itemShoeLeft = Modules::itemShoeRight = Modules::itemMagnet = Modules::itemRocket =
            Modules::itemCable = nullptr;
        Modules::listHeroUse.clear();
        HeroCatalog::Register();
        ItemModels::Register();
    }
};

// Adds up the vertices of the whole subtree. Inactive children are included, since the templates
// are kept inactive and would otherwise count as 0; renderers without a mesh add nothing.
size_t MeshVertices(const GameObject* root) {
    size_t n = 0;
    for (const MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
        if (r->mesh) n += r->mesh->vertices().size();
    return n;
}

TEST_F(ItemTemplates, EveryWornItemAttachesToEveryHeroAtItsBone) {
    // With an empty list the loop below would run no checks and the test would pass.
    ASSERT_FALSE(Modules::listHeroUse.empty());
    // The table holds addresses of the Modules references, so each item is read when it is used;
    // the name is both the name given to the attached model and the one searched for later.
    const struct { const Ref<GameObject>* item; const char* name; } worn[] = {
        {&Modules::itemShoeLeft, "ShoeLeft"}, {&Modules::itemShoeRight, "ShoeRight"}, {&Modules::itemMagnet, "Magnet"},
        {&Modules::itemRocket, "Rocket"}, {&Modules::itemCable, "Cable"}};
    for (const Ref<GameObject>& heroTemplate : Modules::listHeroUse) {
        // Items are attached to a copy, so the shared hero template stays bare for the next user.
        GameObject* heroCopy = Instantiate(heroTemplate.get());
        const std::string body = heroCopy->GetComponent<HeroController>()->codeBody;
        for (const auto& w : worn) {
            ASSERT_TRUE(*w.item) << w.name;
            EXPECT_FALSE((*w.item)->activeInHierarchy()) << "templates stay inactive";
            EXPECT_GT(MeshVertices(w.item->get()), 50u) << w.name << " has a model";
            GameObject* attached = Modules::SetModelUseItem(heroCopy, body, w.item->get(), w.name, true);
            ASSERT_NE(attached, nullptr) << w.name << " on " << body;
            // The deep search by name must lead to the very object that was returned, which proves
            // both its name and its place under this hero.
            EXPECT_EQ(heroCopy->transform()->FindDeep(w.name), attached->transform()) << "worn on the hero";
        }
        Destroy(heroCopy);
    }
}

TEST_F(ItemTemplates, MagnetAndSneakersCarryTheirPulls) {
    const auto* magnet = Modules::itemMagnet->GetComponentInChildren<MagnetController>(true);
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->typeMagnet, TypeMagnet::magnet);
    const auto* shoe = Modules::itemShoeLeft->GetComponentInChildren<MagnetController>(true);
    ASSERT_NE(shoe, nullptr);
    EXPECT_EQ(shoe->typeMagnet, TypeMagnet::sneaker);
    // The pull sits on the left shoe only; a second one on the right shoe would double it for the
    // pair.
    EXPECT_EQ(Modules::itemShoeRight->GetComponentInChildren<MagnetController>(true), nullptr) << "one pull per pair";
    EXPECT_FALSE(Modules::itemRocket->GetComponentsInChildren<ParticleSystem>(true).empty()) << "the jetpack has flames";
}

TEST_F(ItemTemplates, PickupsHaveModelsMarkersDoNot) {
    GameObject* holder = GameObject::Create("Holder");
    // Walks the enum by number and relies on endTunner being its last value; an item type added
    // after it would not be checked here.
    for (int t = 0; t <= static_cast<int>(TypeItems::endTunner); ++t) {
        const auto type = static_cast<TypeItems>(t);
        GameObject* model = PickupModels::Build(type, holder->transform());
        // These three types have no model, so Build has to return null for them and a model for
        // each other type. A new type without a model must be added to this condition.
        const bool marker = type == TypeItems::nextGate || type == TypeItems::startTunner || type == TypeItems::endTunner;
        if (marker) {
            EXPECT_EQ(model, nullptr) << t;
            continue;
        }
        ASSERT_NE(model, nullptr) << t;
        EXPECT_EQ(model->transform()->parent(), holder->transform());
        EXPECT_GT(MeshVertices(model), 40u) << t;
    }
}

TEST_F(ItemTemplates, EffectsStartStoppedAndPlayWhenAsked) {
    GameObject* holder = GameObject::Create("Effects");
    for (GameObject* effect : {ItemEffects::BuildEatCoin(holder->transform()), ItemEffects::BuildEatItem(holder->transform()),
                               ItemEffects::BuildSpeedLines(holder->transform()), ItemEffects::BuildBoardCrash(holder->transform())}) {
        auto* particles = effect->GetComponentInChildren<ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        // Two frames pass before the check, so an effect that starts by itself would be caught
        // playing.
        Frames(2);
        EXPECT_FALSE(particles->isPlaying()) << effect->name();
        particles->Play();
        // Particles are counted only after some frames, as emission needs time to pass.
        Frames(2);
        EXPECT_GT(particles->particleCount(), 0) << effect->name();
    }
    GameObject* board = GameObject::Create("Board");
    ItemEffects::AddBoardSparks(board);
    auto* sparks = board->GetComponent<PlaySparksSkis>();
    ASSERT_NE(sparks, nullptr);
    // With true, only the left sparks run: they must have particles while the right system stays
    // stopped.
    sparks->PlayParticle(true);
    Frames(3);
    EXPECT_GT(sparks->parLeft->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_FALSE(sparks->parRight->GetComponent<ParticleSystem>()->isPlaying());
}

}  // namespace
}  // namespace kv::test
