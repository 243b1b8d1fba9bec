#pragma once
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace kv::test {

// The real game program played headless on its own data folder, as a player would: saved progress
// seeded first where a test needs it, a script of taps and swipes, and the dump read back.
class ScenarioGame {
public:
    static constexpr const char* kDeviceId = "scenario-device-0001";

    explicit ScenarioGame(const std::string& name);
    ~ScenarioGame();

    // Saves values the way the game does (with their scrambled twins), so the game loads them.
    void Seed(const std::map<std::string, std::string>& saved);
    // Plays `script` (its lines as the script file holds them); false when the program failed.
    bool Play(const std::string& script, const std::string& extraArgs = "");
    // Lets the autopilot play from the menu for that many frames, through a player's inputs.
    bool PlayBot(int frames);
    nlohmann::json Dump() const { return Read("dump.json"); }
    // A dump written by the script's own `dump FILE` line.
    nlohmann::json Read(const std::string& file) const;
    std::string Errors() const;
    const std::filesystem::path& dir() const { return dir_; }
    // The language the game is started in (--lang).
    std::string lang = "en";

private:
    bool Run(const std::string& args);

    std::filesystem::path dir_;
};

}  // namespace kv::test
