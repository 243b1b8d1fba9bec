#pragma once
#include <optional>
#include <string>

#include "content/track/TrackData.h"

namespace kv {

// Reads track.json, kinds.json and the scene files under `dir`. A bad file or entry fails the
// whole load with a message naming the file and the entry.
class TrackLoader {
public:
    static std::optional<TrackData> Load(const std::string& dir, std::string* error);
};

}  // namespace kv
