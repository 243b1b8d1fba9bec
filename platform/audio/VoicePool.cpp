/*
 * Chooses and records voices by index and plays nothing itself. Acquire reserves nothing, so Start
 * must fill the slot before the next Acquire, which could otherwise return the same index.
 */
#include "platform/audio/VoicePool.h"

namespace kv {

int VoicePool::Acquire() const {
    if (int free = FirstFree(); free >= 0) return free;
    if (int shot = Oldest(true); shot >= 0) return shot;
    return Oldest(false);
}

void VoicePool::Start(int index, Voice voice) {
    // Replaces any startOrder the caller set. The counter only grows, so a lower number means an
    // older sound.
    voice.startOrder = nextOrder_++;
    voices_[static_cast<size_t>(index)] = std::move(voice);
}

int VoicePool::FindMain(ObjectId owner) const {
    for (int i = 0; i < size(); ++i) {
        const Voice& v = (*this)[i];
        // One-shots of the same owner are passed over.
        if (v.busy() && !v.oneShot && v.owner == owner) return i;
    }
    return -1;
}

int VoicePool::busyCount() const {
    int count = 0;
    for (const Voice& v : voices_) count += v.busy() ? 1 : 0;
    return count;
}

int VoicePool::FirstFree() const {
    for (int i = 0; i < size(); ++i)
        if (!(*this)[i].busy()) return i;
    return -1;
}

// Oldest busy voice of the kind asked for that may be cut: one-shots always, main sounds unless
// they loop.
int VoicePool::Oldest(bool oneShot) const {
    int best = -1;
    for (int i = 0; i < size(); ++i) {
        const Voice& v = (*this)[i];
        if (!v.busy() || v.oneShot != oneShot || v.loop) continue;
        if (best < 0 || v.startOrder < (*this)[best].startOrder) best = i;
    }
    return best;
}

}  // namespace kv
