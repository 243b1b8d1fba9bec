/*
 * Bends the world by writing four values straight into RenderSettings::bend on each physics step
 * of play. With Modules::curvedWorld at 0 the object switches itself off and myCurved stays null.
 */
#include "run/CurvedController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSettings.h"
#include "state/Modules.h"

namespace kv {

void CurvedController::Awake() {
    if (Modules::curvedWorld == 0) {
        gameObject()->SetActive(false);
        return;
    }
    myCurved = &RenderSettings::bend;
}

void CurvedController::FixedUpdate() {
    if (!myCurved || Modules::statusGame != StatusGame::play) return;
    Drive(&myCurved->horizontalBend, minXBend, maxXBend, speedXBend, &mesRunXBend, &valueXBend);
    Drive(&myCurved->verticalBend, minYBend, maxYBend, speedYBend, &mesRunYBend, &valueYBend);
    Drive(&myCurved->horizontalBias, minXBias, maxXBias, speedXBias, &mesRunXBias, &valueXBias);
    Drive(&myCurved->verticalBias, minYBias, maxYBias, speedYBias, &mesRunYBias, &valueYBias);
}

// A step that draws a new rate leaves the value where it is.
void CurvedController::Drive(float* value, float low, float high, const Vector2& speed, bool* running, float* rate) {
    // The rate is fixed here, so a later change of speedGame counts only from the next draw.
    if (!*running) {
        *rate = Random::Range(speed.x, speed.y) * Modules::speedGame;
        *running = true;
        return;
    }
    *value += *rate;
    // Clamping ends the stretch; a newly drawn rate that still points outwards is clamped again
    // one step later and redrawn.
    if (*value > high) {
        *value = high;
        *running = false;
    } else if (*value < low) {
        *value = low;
        *running = false;
    }
}

}  // namespace kv
