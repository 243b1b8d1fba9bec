#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace kv {
enum class TypeItems : int32_t;
}

namespace kv {

// What the run's behaviours offer the shared bookkeeping. The run classes implement these; the
// bookkeeping finds them with GetComponent, so it never depends on the run code itself.

// The terrain stream: where the run is, to continue there next time.
class TerrainStreamHook {
public:
    virtual ~TerrainStreamHook() = default;
    // (type, index, run point, hero point); a negative index means nowhere to resume.
    virtual Vector4 GetPointRunTerrain() const = 0;
    virtual std::string CurrentCodeList() const = 0;
};

// The hero, as a continue restarts it.
class RunHeroHook {
public:
    virtual ~RunHeroHook() = default;
    virtual void ResetItemUse() = 0;
    virtual void ReStart() = 0;
    virtual void SetStatusHero(int status) = 0;
};

// A barrier or pickup near the hero, cleared away when a continue restarts the run.
class RebornClearable {
public:
    virtual ~RebornClearable() = default;
    virtual void ClearForReborn() = 0;
};

// The chaser, restarted with the hero.
class ChaserHook {
public:
    virtual ~ChaserHook() = default;
    virtual void ReStart(bool firstStart) = 0;
};

// A power-up timer on the run screen.
class ItemTimerHook {
public:
    virtual ~ItemTimerHook() = default;
    virtual int Slot() const = 0;
    virtual TypeItems CodeItem() const = 0;
    virtual void Begin(int slot, TypeItems codeItem, const Vector2& duration) = 0;
    virtual void ResetTime(const Vector2& duration) = 0;
};

// A run-start item button ("headStart" or "scoreBooster").
class ItemBuyButtonHook {
public:
    virtual ~ItemBuyButtonHook() = default;
    virtual const std::string& CodeItem() const = 0;
};

// The gameplay recorder, as the share-video buttons ask it.
class RecorderHook {
public:
    virtual ~RecorderHook() = default;
    virtual bool HasVideoToShare() const = 0;
    static inline RecorderHook* instance = nullptr;
};

}  // namespace kv
