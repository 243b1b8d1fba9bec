#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace kv {

// Reads clips from JSON, one clip or {"clips": [...]}:
//   {"name": "run", "length": 0.8, "wrapMode": "loop",
//    "tracks": [{"path": "Body/ArmL", "interpolation": "smooth",
//                "position": [[0, 0, 1, 0], [0.4, 0, 1.2, 0]],   // [time, x, y, z]
//                "rotation": [[0, 0, 0, 0], [0.4, 30, 0, 0]],    // [time, Euler degrees]
//                "scale":    [[0, 1, 1, 1]]}]}
// wrapMode is one of "default", "once", "loop", "pingPong", "clampForever"; interpolation
// "linear" (default) or "smooth". On a malformed text nothing is returned and `error` says why.
class AnimationClipLoader {
public:
    static std::vector<std::shared_ptr<AnimationClip>> Parse(std::string_view json, std::string* error = nullptr);
    static std::vector<std::shared_ptr<AnimationClip>> LoadFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace kv
