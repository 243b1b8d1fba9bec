#include "content/scenes/UiDump.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "run/PageMainGame.h"

namespace kv {
namespace {

using Field = Ref<GameObject> PageMainGame::*;
using Label = Ref<Text> PageMainGame::*;

PageMainGame* FindPage() {
    for (GameObject* root : Engine::Current().Roots())
        if (auto* page = root->GetComponentInChildren<PageMainGame>()) return page;
    return nullptr;
}

nlohmann::json Shown(const PageMainGame& page, std::initializer_list<Field> fields) {
    nlohmann::json names = nlohmann::json::array();
    for (Field f : fields)
        if (const Ref<GameObject>& go = page.*f; go && go->activeInHierarchy()) names.push_back(go->name());
    return names;
}

nlohmann::json Labels(const PageMainGame& page) {
    static const std::pair<const char*, Label> kLabels[] = {
        {"textCoinPlay", &PageMainGame::textCoinPlay}, {"textScorePlay", &PageMainGame::textScorePlay},
        {"textXPointPlay", &PageMainGame::textXPointPlay}, {"textHighScore", &PageMainGame::textHighScore},
        {"textTotalSkis", &PageMainGame::textTotalSkis}, {"textTotalKeys", &PageMainGame::textTotalKeys},
        {"textSkis", &PageMainGame::textSkis}, {"textKey", &PageMainGame::textKey},
        {"textNeedKeys", &PageMainGame::textNeedKeys}, {"textTotalKeySave", &PageMainGame::textTotalKeySave},
        {"textTapToPlay", &PageMainGame::textTapToPlay}, {"textButMission", &PageMainGame::textButMission},
        {"textButChallenge", &PageMainGame::textButChallenge}, {"textButTopRun", &PageMainGame::textButTopRun},
        {"textButHero", &PageMainGame::textButHero}, {"textButShop", &PageMainGame::textButShop},
        {"textButOnline", &PageMainGame::textButOnline}, {"textButApply", &PageMainGame::textButApply},
        {"textButCancel", &PageMainGame::textButCancel}, {"textButUpVideo", &PageMainGame::textButUpVideo},
        {"textFindOpponents", &PageMainGame::textFindOpponents},
        {"textTitleBonusFirst", &PageMainGame::textTitleBonusFirst},
        {"textContentBonusFirst", &PageMainGame::textContentBonusFirst},
        {"textButtonBonusFirst", &PageMainGame::textButtonBonusFirst},
        {"textNoteGetFree", &PageMainGame::textNoteGetFree},
    };
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, field] : kLabels)
        if (const Ref<Text>& label = page.*field) out[name] = label->text;
    return out;
}

}  // namespace

nlohmann::json DumpUi() {
    nlohmann::json ui = {{"pages", nlohmann::json::array()}, {"dialogs", nlohmann::json::array()},
                         {"labels", nlohmann::json::object()}};
    const PageMainGame* page = FindPage();
    if (!page) return ui;
    ui["pages"] = Shown(*page, {&PageMainGame::containMainGame, &PageMainGame::containUIMenu, &PageMainGame::containUIPlay,
                                &PageMainGame::containHeroConstruct, &PageMainGame::containAchievement,
                                &PageMainGame::containShopItem, &PageMainGame::containHighScore,
                                &PageMainGame::containOpenBox});
    ui["dialogs"] = Shown(*page, {&PageMainGame::mesSaveMeBox, &PageMainGame::mesPauseGame, &PageMainGame::mesCountTime,
                                  &PageMainGame::mesNotEnoughKey, &PageMainGame::mesSetting, &PageMainGame::getSkisBox,
                                  &PageMainGame::getKeysBox, &PageMainGame::missionsBox, &PageMainGame::challengeBox,
                                  &PageMainGame::listLanguageBox, &PageMainGame::rateBox, &PageMainGame::shareFBBox,
                                  &PageMainGame::inviteFBBox, &PageMainGame::networkBox, &PageMainGame::roomBox,
                                  &PageMainGame::bonusFirstBox, &PageMainGame::findOpponentsBox,
                                  &PageMainGame::resultOnlineBox});
    ui["labels"] = Labels(*page);
    return ui;
}

}  // namespace kv
