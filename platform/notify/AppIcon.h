#pragma once
#include <filesystem>
#include <string>

namespace kv {

// The game's icon as a picture file, for the desktop to show beside a notification: a red tile
// with a white hoverboard and a speed streak, drawn in code.
class AppIcon {
public:
    static constexpr const char* kFileName = "app_icon.png";
    // Writes it into `folder` unless it is there already; its path, or empty with a reason.
    static std::filesystem::path Ensure(const std::filesystem::path& folder, std::string* error);
};

}  // namespace kv
