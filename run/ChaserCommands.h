#pragma once
#include <string>

namespace kv {

// What the main page asks of the chaser: its menu clips, its restart and where it runs to.
class ChaserCommands {
public:
    virtual ~ChaserCommands() = default;
    virtual void CallAniMenu(const std::string& aniClip, float speedAni) = 0;
    virtual void ReStart(bool firstStart) = 0;
    virtual float PointX() const = 0;
    virtual float PointZNear() const = 0;
    virtual std::string AniIdleStart() const = 0;
    virtual std::string AniRun() const = 0;
};

}  // namespace kv
