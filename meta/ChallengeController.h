#pragma once
#include "meta/OfferController.h"

namespace kv {

// The challenge dialog and the daily challenge word: fetched from the score service, offered,
// accepted or cancelled. It sits on the main camera beside the main page, which prepares it before every run.
class ChallengeController final : public OfferController {
    KV_COMPONENT(ChallengeController)
public:
    Ref<Text> textValueText;  // the word

    void GetNewChallenge() { Accept(); }
    void SetValueContent(const std::string& dataString) override;

    const MethodTable* Methods() const override;

protected:
    const Kind& kind() const override;

private:
    // The by-name calls of the challenge's run state.
    void ResetChallenge();
    void UpdateValueChallenge();
};

}  // namespace kv
