#pragma once
#include <vector>

#include "ads/DayOfWeek.h"
#include "platform/core/Component.h"

namespace kv {

// Replaces the one reminder that invites the player back: at each start it cancels the pending
// reminder and plans a new one some days ahead, at a time of day from the authored week table.
class CallNotifications final : public Component {
    KV_COMPONENT(CallNotifications)
public:
    static constexpr int kReminderId = 1;

    std::vector<DayOfWeek> dayOfWeek;
    int minDate = 4;
    int timeDelay = 10;
    bool loopRemind = true;

    void Start() override;

    // Days to add beyond minDate for a start whose day of the week plus minDate is `x`.
    int CountToDate(int x) const;
    // Seconds from now's time of day to entry `k`'s (negative when it is earlier).
    int SecondOnDate(int k) const;
};

}  // namespace kv
