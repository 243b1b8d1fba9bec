#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kv {

// The game's command line.
struct GameOptions {
    bool headless = false;
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string clock;     // YYYY-MM-DDTHH:MM:SS
    std::string deviceId;
    std::string lang;      // system language code
    std::string scene = "MainMenu";
    int frames = -1;
    std::string script;
    std::string dump;
    std::string screenshot;
    double screenshotAt = 0.0;
    bool bot = false;
    bool botSteer = false;  // the autopilot steers runs the script starts
    bool realtime = false; // pace scripted frames to the wall clock (games that meet over the network)
    std::string services;  // base address of the score service and back-end API
    std::string relay;     // host:port of the rooms relay
    std::string postReminder;  // a kept reminder plan to post, then exit (the scheduler's job)
    int trackScene = -1;       // start the next run at the beginning of this track scene; -1 keeps the saved one
};

// Parses argv; returns an exit code to stop with (help or a bad option), or nothing to go on.
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions* out);

}  // namespace kv
