#pragma once
#include "online/TournamentStart.h"

namespace kv {

// The same tournament under its second name, which some scenes carry.
class TournamentStart1 final : public TournamentStart {
    KV_COMPONENT(TournamentStart1)
};

}  // namespace kv
