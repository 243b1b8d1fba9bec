#pragma once
#include "meta/OfferController.h"

namespace kv {

// The missions dialog and the daily mission: fetched from the score service, offered, accepted or
// cancelled. It sits on the main camera beside the main page, which prepares it before every run.
class MissionsController final : public OfferController {
    KV_COMPONENT(MissionsController)
public:
    Ref<Image> iconRequire, iconResult;
    Ref<Text> numRequire, numResult;

    void GetNewMissions() { Accept(); }
    void SetValueContent(const std::string& dataString) override;

    const MethodTable* Methods() const override;

protected:
    const Kind& kind() const override;

private:
    // The by-name calls of the mission's run state.
    void ResetMissions();
    void UpdateValueMissions();
};

}  // namespace kv
