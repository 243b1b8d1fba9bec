/*
 * Fits the shared offer dialog of OfferController to the daily challenge. The base class works
 * through kind(), which hands it the challenge's saved state, checks, save and reset functions and
 * captions, while SetValueContent picks the word out of a record. The remaining methods make calls
 * reachable by name.
 */
#include "meta/ChallengeController.h"

#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/OfferRecords.h"

namespace kv {

void ChallengeController::SetValueContent(const std::string& dataString) {
    const std::vector<std::string> f = OfferRecords::Fields(dataString);
    // The word is the third of exactly five fields. A record of another length leaves the label as
    // it was.
    if (f.size() == 5 && textValueText) textValueText->text = f[2];
}

const OfferController::Kind& ChallengeController::kind() const {
    // Built once, on the first call. It holds addresses of the Modules variables, not copies, so
    // later changes to them are seen through it. The entries are matched by position: swapping two
    // of the same type would still compile but would mix up their roles.
    static const Kind k{&Modules::dataChallengeUse,
                        &Modules::dataChallengeNew,
                        &Modules::dataChallengeOld,
                        &Modules::newChallenge,
                        &Modules::autoGetChallenge,
                        &Modules::linkGetChallenge,
                        "ChallengeTovrel",
                        "challenge",
                        OfferRecords::IsChallenge,
                        Modules::SaveDataChallenge,
                        Modules::ResetChallenge,
                        &AllLanguages::menuChallenge,
                        &AllLanguages::menuTitleChallenge,
                        &AllLanguages::menuNoteChallenge,
                        &AllLanguages::menuNoChallenge};
    return k;
}

// Member wrappers around the Modules functions, because the method table below takes member
// functions of this class.
void ChallengeController::ResetChallenge() { Modules::ResetChallenge(); }
void ChallengeController::UpdateValueChallenge() { Modules::UpdateValueChallenge(); }

const MethodTable* ChallengeController::Methods() const {
    // The strings are what callers by name use, so renaming a method here must keep its string or
    // change those callers too.
    static const MethodTable t = MethodTable::Of<ChallengeController>()
                                     .Add<bool>("StartShowMessage", &ChallengeController::StartShowMessage)
                                     .Add("UpdateLanguage", &ChallengeController::UpdateLanguage)
                                     .Add("ButtonApplyCancelClick", &ChallengeController::ButtonApplyCancelClick)
                                     .Add("ButtonCloseClick", &ChallengeController::ButtonCloseClick)
                                     .Add("GetNewChallenge", &ChallengeController::GetNewChallenge)
                                     .Add("HandleFailLoad", &ChallengeController::HandleFailLoad)
                                     .Add("ResetChallenge", &ChallengeController::ResetChallenge)
                                     .Add("UpdateValueChallenge", &ChallengeController::UpdateValueChallenge);
    return &t;
}

}  // namespace kv
