#pragma once

namespace kv {

// The score service's ranking lists.
enum class ScoreBoard { world, country, multiplayer };

}  // namespace kv
