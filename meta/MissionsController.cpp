/*
 * Supplies the mission side of the shared offer dialog: how a mission record is drawn, and which
 * Modules state, texts and functions the base class works on. OfferController drives it, reading
 * kind() for the records and calling SetValueContent to show an offer. Calls made by name for the
 * run state pass straight on to Modules.
 */
#include "meta/MissionsController.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/OfferRecords.h"

namespace kv {

void MissionsController::SetValueContent(const std::string& dataString) {
    const std::vector<std::string> f = OfferRecords::Fields(dataString);
    // Of the six fields, 2 and 4 are indexes into the icon lists, 3 and 5 the amounts. With 2, 15,
    // 1 and 300 there, the texts read "x15" and "x300" beside listMissions[2].icon and
    // listIconBonus[1].
    if (f.size() != 6) return;
    // A field that gives no number becomes -1, which as size_t is a huge index, so the checks
    // below leave the icon as it was.
    const size_t token = static_cast<size_t>(OfferRecords::Number(f[2]).value_or(-1));
    const size_t reward = static_cast<size_t>(OfferRecords::Number(f[4]).value_or(-1));
    if (iconRequire && token < Modules::listMissions.size()) iconRequire->sprite = Modules::listMissions[token].icon;
    if (iconResult && reward < Modules::listIconBonus.size()) iconResult->sprite = Modules::listIconBonus[reward];
    if (numRequire) numRequire->text = "x" + f[3];
    if (numResult) numResult->text = "x" + f[5];
}

const OfferController::Kind& MissionsController::kind() const {
    // The fields are filled by position and several neighbours share a type, so a swapped pair
    // would still compile. Pointers let the base see current Modules values although the table is
    // built once.
    static const Kind k{&Modules::dataMissionsUse,
                        &Modules::dataMissionsNew,
                        &Modules::dataMissionsOld,
                        &Modules::newMissions,
                        &Modules::autoGetMissions,
                        &Modules::linkGetMissions,
                        "MissionsTovrel",
                        "mission",
                        OfferRecords::IsMission,
                        Modules::SaveDataMissions,
                        Modules::ResetMissions,
                        &AllLanguages::menuMissions,
                        &AllLanguages::menuTitleMissions,
                        &AllLanguages::menuNoteMissions,
                        &AllLanguages::menuNoMissions};
    return k;
}

// Forwards to the same function that the table above names as reset.
void MissionsController::ResetMissions() { Modules::ResetMissions(); }
void MissionsController::UpdateValueMissions() { Modules::UpdateValueMissions(); }

const MethodTable* MissionsController::Methods() const {
    static const MethodTable t = MethodTable::Of<MissionsController>()
                                     .Add<bool>("StartShowMessage", &MissionsController::StartShowMessage)
                                     .Add("UpdateLanguage", &MissionsController::UpdateLanguage)
                                     .Add("ButtonApplyCancelClick", &MissionsController::ButtonApplyCancelClick)
                                     .Add("ButtonCloseClick", &MissionsController::ButtonCloseClick)
                                     .Add("GetNewMissions", &MissionsController::GetNewMissions)
                                     .Add("HandleFailLoad", &MissionsController::HandleFailLoad)
                                     .Add("ResetMissions", &MissionsController::ResetMissions)
                                     .Add("UpdateValueMissions", &MissionsController::UpdateValueMissions);
    return &t;
}

}  // namespace kv
