#pragma once
#include <string>

namespace kv {

// Start-up of the saved progress: the data folder, its preference store and device identifier,
// then the launch counter and the load of every saved value into Modules.
class StartupLoad {
public:
    // Everything below in order, with the text tables loaded first if nobody has yet. dataDir "" means the platform's folder. Returns false with a
    // message in *error when the data folder cannot be used; nothing is loaded then.
    static bool Run(const std::string& dataDir, std::string* error);

    // Opens the shared store on the folder and hands the kept device identifier to the device,
    // unless one was given already (the scenario runner's --device-id).
    static bool OpenDataFolder(const std::string& dataDir, std::string* error);
    // Counts this entry into play (capped at 1000); the very first one starts the free hoverboard
    // and free key timers.
    static void CountLaunch();
};

}  // namespace kv
