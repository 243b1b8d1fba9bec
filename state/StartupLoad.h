#pragma once
#include <string>

namespace kv {

// Start-up of the saved progress: the data folder, its preference store and device identifier,
// then the launch counter and the load of every saved value into Modules.
class StartupLoad {
public:
    // The log line of a start whose progress cannot reach the disk (followed by the reason).
    static constexpr const char* kNothingSaved =
        "The data folder cannot be written, so the game runs with the defaults and nothing will be saved";

    // Everything below in order, with the text tables loaded first if nobody has yet. dataDir "" means
    // the platform's folder. A data folder that cannot be made or written still starts (see
    // OpenDataFolder); false only when a later step fails, with a message in *error.
    static bool Run(const std::string& dataDir, std::string* error);

    // Opens the shared store on the folder and hands the device identifier to the device: the one
    // given already (the scenario runner's --device-id), else the kept one, restored from the store
    // when its file is lost or damaged (see SavedIdentity). When the folder cannot be made or the
    // identifier cannot be written, the store lives in memory or cannot save, a kNothingSaved line is
    // logged, and the start goes on.
    static bool OpenDataFolder(const std::string& dataDir, std::string* error);
    // Why nothing this session earns reaches the disk ("" when saving works), as of the last
    // OpenDataFolder: the whole kNothingSaved line.
    static const std::string& NothingSavedReason();
    // Counts this entry into play (capped at 1000); the very first one starts the free hoverboard
    // and free key timers.
    static void CountLaunch();
};

}  // namespace kv
