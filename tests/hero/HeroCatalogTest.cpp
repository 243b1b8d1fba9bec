/*
 * Registers the shipped heroes and boards and checks that their templates are complete: clips,
 * bones, meshes, distinct ids and a board fitting for each hero body. Register fills the lists in
 * Modules, so every test calls it before reading them, and a repeated call must not add entries.
 * The last test plays a copy of the first hero in place of the fixture's own and times its moves,
 * which guards the tuning values and not just the data.
 */
#include <set>
#include <string>

#include "content/heroes/HeroCatalog.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "run/SkisController.h"
#include "state/ItemAddHero.h"
#include "state/Modules.h"
#include "tests/hero/HeroFixture.h"

namespace kv::test {
namespace {

using Catalog = HeroFixture;

// Gathers the clip names a hero refers to into one flat list, first the single fields and then the
// fields that hold several variants. An empty variant list is reported here, since it would add no
// name and its absence would otherwise go unnoticed. A new clip field must be added by hand.
std::vector<std::string> ClipFields(const HeroController& h) {
    std::vector<std::string> names = {
        h.aniRunNormal, h.aniRunMagnet, h.aniRunSkis, h.aniRunSkisMagnet, h.aniRunRocket, h.aniRunRocketMagnet,
        h.aniRunJumper, h.aniRunCable, h.aniRunCableMagnet, h.aniRunBonus, h.aniLeftNormal, h.aniRightNormal,
        h.aniLeftMagnet, h.aniRightMagnet, h.aniLeftRocket, h.aniRightRocket, h.aniLeftRocketMagnet,
        h.aniRightRocketMagnet, h.aniLeftSkis, h.aniRightSkis, h.aniLeftSkisMagnet, h.aniRightSkisMagnet,
        h.aniLeftSkisWall, h.aniRightSkisWall, h.aniLeftSkisWallMagnet, h.aniRightSkisWallMagnet, h.aniFallNormal,
        h.aniFallMagnet, h.aniFallSkis, h.aniFallSkisMagnet, h.aniFallRocket, h.aniFallJumper, h.aniFallCable,
        h.aniDieFront, h.aniDieBack, h.aniDieBackScene, h.aniDieCatch, h.aniMoveUp, h.aniMoveDown, h.aniDriver,
        h.aniIdleMenu, h.aniActionMenu, h.aniOhNoMenu, h.aniSideLeft, h.aniSideRight, h.aniCallSkis};
    for (const auto* list : {&h.aniJumpPower, &h.aniJumpMagnetPower, &h.aniJumpSkisPower, &h.aniJumpSkisMagnetPower,
                             &h.aniJumpNormal, &h.aniJumpMagnet, &h.aniJumpSkis, &h.aniJumpSkisMagnet, &h.aniDownNormal,
                             &h.aniDownMagnet, &h.aniDownSkis, &h.aniDownSkisMagnet, &h.aniLeftCable, &h.aniRightCable,
                             &h.aniLeftCableMagnet, &h.aniRightCableMagnet}) {
        EXPECT_FALSE(list->empty());
        names.insert(names.end(), list->begin(), list->end());
    }
    return names;
}

TEST_F(Catalog, SevenHeroesWithEveryClipAndTheBonesItemsAttachTo) {
    HeroCatalog::Register();
    ASSERT_EQ(Modules::listHeroUse.size(), 7u);
    std::set<std::string> ids, bodies;
    for (const auto& ref : Modules::listHeroUse) {
        ASSERT_TRUE(ref);
        EXPECT_FALSE(ref->activeInHierarchy()) << "templates stay inactive";
        const auto* h = ref->GetComponent<HeroController>();
        ASSERT_NE(h, nullptr);
        ids.insert(h->idHero);
        bodies.insert(h->codeBody);
        // A name without a state on the hero's animation means a clip that was misspelt or never
        // built.
        for (const std::string& clip : ClipFields(*h)) EXPECT_NE(h->aniHero->GetState(clip), nullptr) << h->idHero << " " << clip;
        for (const char* bone : {"FootLeft", "FootRight", "Back", "HandLeft", "HandRight", "Head"})
            EXPECT_NE(ref->transform()->FindDeep(bone), nullptr) << h->idHero << " " << bone;
        // The true argument includes inactive children, which is needed because the template
        // itself is inactive.
        EXPECT_GE(ref->GetComponentsInChildren<MeshRenderer>(true).size(), 10u);
    }
    // A set drops repeats, so a size of 7 means that no two heroes share an id.
    EXPECT_EQ(ids.size(), 7u);
    EXPECT_EQ(bodies.size(), 7u);
    EXPECT_EQ(Modules::listHeroUse.front()->GetComponent<HeroController>()->idHero, "001");
}

TEST_F(Catalog, TenBoardsEachFittingEveryHeroBody) {
    HeroCatalog::Register();
    ASSERT_EQ(Modules::listSkisUse.size(), 10u);
    std::set<std::string> ids;
    for (const auto& ref : Modules::listSkisUse) {
        const auto* skis = ref->GetComponent<SkisController>();
        ASSERT_NE(skis, nullptr);
        ids.insert(skis->idSkis);
        const auto* fitting = ref->GetComponent<ItemAddHero>();
        ASSERT_NE(fitting, nullptr);
        // One fitting per hero body, matching the 7 distinct bodies in the hero test; an added
        // hero needs a fitting on every board.
        EXPECT_EQ(fitting->setupItem.size(), 7u);
    }
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(Modules::listSkisUse[1]->GetComponent<SkisController>()->idSkis, "002");
    const size_t heroes = Modules::listHeroUse.size();
    HeroCatalog::Register();
    EXPECT_EQ(Modules::listHeroUse.size(), heroes) << "built once";
}

// The authored tuning: a lane change in about a quarter second, a jump back down within a second.
TEST_F(Catalog, ShippedHeroFeelsTight) {
    HeroCatalog::Register();
    GameObject* clone = Instantiate(Modules::listHeroUse.front().get());
    clone->transform()->SetPosition({0, 0.05f, 0});
    auto* shipped = clone->GetComponent<HeroController>();
    // The fixture's hero is put in its menu state and moved 20 units aside, so that it stays out
    // of the way while the copy becomes the main character.
    hero->SetupShowMenu(2);
    hero->transform()->SetPosition({20, 0, 0});
    Modules::mainCharacter = clone;
    Frames(10);
    shipped->ReStart();
    Frames(5);
    shipped->MoveLeft(true);
    const int change = RunUntil([&] { return shipped->doneMoveLeftRight; });
    // The result of RunUntil is a number of frames, and kFrame turns it into seconds.
    EXPECT_LE(change * kFrame, 0.3f);
    // Either clip is fine, as the side clip may or may not have given way to the run when the move
    // ends.
    EXPECT_TRUE(shipped->aniHero->IsPlaying("runNormal") || shipped->aniHero->IsPlaying("moveNormalLeft"));
    shipped->MoveUp(true);
    // The jump is timed in two parts: up to the moment falling begins, then until falling is over
    // and the hero runs again.
    const int rise = RunUntil([&] { return shipped->checkFalling; });
    const int fall = RunUntil([&] { return !shipped->checkFalling && shipped->statusHero == StatusHero::run; });
    // Without these two checks a jump that never happened could count as zero frames and pass the
    // time limit.
    ASSERT_GT(rise, 0);
    ASSERT_GT(fall, 0);
    EXPECT_LE((rise + fall) * kFrame, 1.0f);
}

}  // namespace
}  // namespace kv::test
