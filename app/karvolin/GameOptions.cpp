/*
 * Turns the command line into a GameOptions by binding each option to a field, so parsing writes
 * straight into the caller's struct. An option that is not given leaves its field at the default,
 * and later code reads those defaults as "not asked for". The result is empty when the program
 * should go on, and otherwise holds the exit code to stop with.
 */
#include "app/karvolin/GameOptions.h"

#include <CLI/CLI.hpp>

namespace kv {

std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions* o) {
    CLI::App app{"Karvolin - Multiplayer Runner"};
    app.add_flag("--headless", o->headless, "Run the game loop without window, GL or sound at 60 Hz");
    app.add_option("--data-dir", o->dataDir, "Folder of the saved progress (default: the user's data folder)");
    app.add_option("--seed", o->seed, "Seed of the random source, to replay a run exactly");
    app.add_option("--clock", o->clock, "Start the local clock at YYYY-MM-DDTHH:MM:SS");
    app.add_option("--device-id", o->deviceId, "Use this device identifier");
    app.add_option("--lang", o->lang, "System language code (en, ru, fr, de, es, pt, ar, ja, ko, zh, vi)");
    app.add_option("--scene", o->scene, "Start in this scene instead of MainMenu");
    // The check refuses negative counts, so the default of -1 remains only when the option is
    // absent; 0 is a valid request and differs from it.
    auto* frames = app.add_option("--frames", o->frames, "Run this many frames, then stop")->check(CLI::NonNegativeNumber);
    // A script sets its own length through its steps, so giving it together with --frames is a
    // parse error.
    app.add_option("--script", o->script, "Play a scenario script of timed inputs")->excludes(frames);
    app.add_option("--dump", o->dump, "Write a JSON snapshot of the game state at the end");
    app.add_option("--screenshot", o->screenshot, "Save a PNG of the window, then exit");
    app.add_option("--at", o->screenshotAt, "Game time in seconds of the screenshot")->check(CLI::NonNegativeNumber);
    app.add_flag("--bot", o->bot, "Let the autopilot play");
    app.add_flag("--bot-steer", o->botSteer, "Let the autopilot steer the runs, leaving menus and dialogs to the script");
    app.add_flag("--realtime", o->realtime, "Play a script at the wall clock's pace, not as fast as possible");
    app.add_option("--services", o->services, "Base address of the score service and back-end (default http://127.0.0.1:8080)");
    app.add_option("--relay", o->relay, "host:port of the rooms relay (default 127.0.0.1:5055)");
    app.add_option("--track-scene", o->trackScene, "Start the next run at the beginning of this track scene (0 city, 1 tunnel, 2 station)")
        ->check(CLI::Range(0, 2));
    app.add_option("--post-reminder", o->postReminder, "Post the reminder planned in FILE as a desktop notification");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help also arrives here as a ParseError: exit prints the help text and returns 0, or
        // prints the error and returns a nonzero code.
        return app.exit(e);
    }
    return std::nullopt;
}

}  // namespace kv
