/*
 * Compares the game phase with that of the previous frame and, on a change from a live phase to
 * over, starts a flash whose alpha it fades into the render settings.
 */
#include "run/CrashFlash.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace kv {
namespace {

bool Live(StatusGame s) { return s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect; }

}  // namespace

void CrashFlash::Start() { last_ = Modules::statusGame; }

void CrashFlash::LateUpdate() {
    const StatusGame now = Modules::statusGame;
    if (now == StatusGame::over && Live(last_)) {
        flash_ = strength;
        ++flashesShown;
        if (ParticleSystem* p = burst.get()) p->Play();
    }
    last_ = now;
    // Tested before the fade, so the frame that reaches 0 still writes a clear colour. By default
    // 0.7 fades at 2 per second.
    if (flash_ <= 0.0f) return;
    // Real time: the crash may stop the game's clock, the flash still fades.
    flash_ = std::max(0.0f, flash_ - strength * Time::unscaledDeltaTime / std::max(fadeSeconds, 0.01f));
    RenderSettings::flash = Color(1.0f, 0.97f, 0.9f, flash_);
}

void CrashFlash::OnDisable() {
    flash_ = 0.0f;
    RenderSettings::flash = Color(0.0f);
}

}  // namespace kv
