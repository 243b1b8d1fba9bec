/*
 * Turns JSON text into clips through the same chained key calls that code uses. The helpers throw
 * on a malformed part and Parse catches in one place, so one bad key drops all clips of that text.
 * LoadFile only reads the file and passes its text to Parse.
 */
#include "platform/anim/AnimationClipLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace kv {
namespace {
using nlohmann::json;

WrapMode WrapModeNamed(const std::string& name) {
    static const std::pair<const char*, WrapMode> kModes[] = {{"default", WrapMode::Default},
                                                              {"once", WrapMode::Once},
                                                              {"loop", WrapMode::Loop},
                                                              {"pingPong", WrapMode::PingPong},
                                                              {"clampForever", WrapMode::ClampForever}};
    // The match is exact, case included: "pingpong" throws.
    for (const auto& [n, mode] : kModes)
        if (name == n) return mode;
    throw std::runtime_error("unknown wrap mode \"" + name + "\"");
}

KeyInterpolation InterpolationNamed(const std::string& name) {
    if (name == "linear") return KeyInterpolation::Linear;
    if (name == "smooth") return KeyInterpolation::Smooth;
    throw std::runtime_error("unknown interpolation \"" + name + "\"");
}

// Each key is [time, x, y, z].
template <class AddKey>
void ReadKeys(const json& track, const char* property, AddKey add) {
    // A property without keys stays empty in the track, and playback then leaves that part of the
    // transform alone.
    if (!track.contains(property)) return;
    for (const json& key : track.at(property)) {
        // The size is checked first because operator[] on a const json array does not check its
        // range. A value that is not a number throws in get.
        if (!key.is_array() || key.size() != 4)
            throw std::runtime_error(std::string(property) + " keys are [time, x, y, z]");
        add(key[0].get<float>(), Vector3(key[1].get<float>(), key[2].get<float>(), key[3].get<float>()));
    }
}

std::shared_ptr<AnimationClip> ReadClip(const json& j) {
    // The name is the one required member: at() throws without it, while the others have defaults.
    auto clip = std::make_shared<AnimationClip>(j.at("name").get<std::string>());
    if (j.contains("wrapMode")) clip->SetWrapMode(WrapModeNamed(j.at("wrapMode").get<std::string>()));
    for (const json& track : j.value("tracks", json::array())) {
        const std::string path = track.value("path", "");
        // The mode belongs to the path, not to this entry. Two entries with the same path share
        // one track, and the later one's interpolation applies to the keys of both.
        clip->Interpolation(path, InterpolationNamed(track.value("interpolation", "linear")));
        ReadKeys(track, "position", [&](float t, const Vector3& v) { clip->Position(path, t, v); });
        ReadKeys(track, "rotation", [&](float t, const Vector3& v) { clip->EulerAngles(path, t, v); });
        ReadKeys(track, "scale", [&](float t, const Vector3& v) { clip->Scale(path, t, v); });
    }
    // Without a length the clip ends at its last key. A length of 0.8 with the last key at 0.4
    // holds that key's pose for the remaining 0.4 s.
    if (j.contains("length")) clip->SetLength(j.at("length").get<float>());
    return clip;
}
}  // namespace

std::vector<std::shared_ptr<AnimationClip>> AnimationClipLoader::Parse(std::string_view text, std::string* error) {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    try {
        const json j = json::parse(text);
        // A bare array or number has no "clips" and takes the second branch, where at("name")
        // throws and so sets the error.
        if (j.contains("clips"))
            for (const json& c : j.at("clips")) clips.push_back(ReadClip(c));
        else
            clips.push_back(ReadClip(j));
    } catch (const std::exception& e) {
        // The error is written only on failure. An empty "clips" array also returns no clips but
        // leaves it untouched.
        if (error) *error = e.what();
        clips.clear();
    }
    return clips;
}

std::vector<std::shared_ptr<AnimationClip>> AnimationClipLoader::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

}  // namespace kv
