/*
 * Turns recipes into 16-bit clips and keeps them by name. A clip is made either on demand by Get
 * or in one batch by worker threads. The workers fill a list of their own, and the map receives it
 * only when Get collects the batch. The map has no lock, so the calls that use it belong on one
 * thread.
 */
#include "content/sounds/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <cmath>
#include <map>

#include "content/sounds/SoundRecipes.h"
#include "platform/audio/AudioClip.h"

namespace kv {

namespace {

// The transparent comparator lets Get look up a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Made() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made;
    return made;
}

// Brings the loudest sample to `level` and short fades keep effects from clicking at their ends.
std::shared_ptr<AudioClip> Render(const SoundRecipe& recipe) {
    std::vector<Signal> channels = recipe.make();
    float peak = 0.0f;
    for (Signal& channel : channels) {
        // A loop is left alone, as fades would put a dip at its seam.
        if (!recipe.loops) channel.FadeEdges(0.002f, 0.01f);
        // One peak for all channels, so a stereo clip keeps its balance.
        peak = std::max(peak, channel.Peak());
    }
    const float gain = peak > 0.0f ? recipe.level / peak : 0.0f;
    const size_t frames = channels.front().size();
    std::vector<int16_t> pcm(frames * channels.size());
    for (size_t i = 0; i < frames; ++i)
        for (size_t ch = 0; ch < channels.size(); ++ch)
            pcm[i * channels.size() + ch] = static_cast<int16_t>(std::lround(32767.0f * gain * channels[ch][i]));
    return AudioClip::Create(std::string(recipe.name), static_cast<int>(channels.size()), Signal::kRate,
                             std::move(pcm));
}

using Batch = std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>>;

// The clips a background start is making, in recipe order, until the first Get takes them.
std::future<Batch>& Background() {
    static std::future<Batch> background;
    return background;
}

// Recipes are pure functions of their own seeds, so workers may take them in any order.
Batch RenderAll(unsigned workers) {
    const auto recipes = SoundRecipes();
    std::vector<std::shared_ptr<AudioClip>> clips(recipes.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each index is handed out once and each worker writes only that slot, so the vector needs
        // no lock.
        for (size_t i; (i = next.fetch_add(1)) < recipes.size();) clips[i] = Render(recipes[i]);
    };
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread works too.
    for (unsigned w = 1; w < workers; ++w) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    Batch out;
    for (size_t i = 0; i < recipes.size(); ++i) out.emplace_back(std::string(recipes[i].name), std::move(clips[i]));
    return out;
}

void TakeBackground() {
    std::future<Batch>& background = Background();
    if (!background.valid()) return;
    // get() waits for the batch and leaves the future invalid, so later calls return above. A name
    // already in the map keeps its clip.
    for (auto& [name, clip] : background.get()) Made().emplace(std::move(name), std::move(clip));
}

}  // namespace

void SoundBank::MakeAllInBackground() {
    if (Background().valid() || !Made().empty()) return;
    // hardware_concurrency may report 0, and the clamp still gives one worker. Six threads give 3,
    // sixteen give 4.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    Background() = std::async(std::launch::async, RenderAll, workers);
}

const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const SoundRecipe& r : SoundRecipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

// Bypasses the map in both directions, so each call renders again.
std::shared_ptr<AudioClip> SoundBank::MakeNew(std::string_view name) {
    const auto recipes = SoundRecipes();
    const auto recipe = std::find_if(recipes.begin(), recipes.end(), [name](const SoundRecipe& r) { return r.name == name; });
    return recipe == recipes.end() ? nullptr : Render(*recipe);
}

std::shared_ptr<AudioClip> SoundBank::Get(std::string_view name) {
    // Must come before the lookup, or a clip that the batch already holds would be rendered a
    // second time.
    TakeBackground();
    auto& made = Made();
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<AudioClip> clip = MakeNew(name);
    if (!clip) return nullptr;
    return made.emplace(std::string(name), std::move(clip)).first->second;
}

void SoundBank::MakeAll() {
    for (const std::string& name : Names()) Get(name);
}

}  // namespace kv
