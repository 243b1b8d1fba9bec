#pragma once
#include <functional>
#include <string>

namespace kv {

// Scenes are registered by name and build index with a function that builds their objects.
// Loading one destroys every root object not kept alive, then builds the new scene; a load asked
// for during a frame happens at the end of that frame.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, int buildIndex, Builder build);
    static bool IsRegistered(const std::string& name);
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // Loads at once (start-up, tests); false for an unknown scene.
    static bool LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static int ActiveSceneIndex();
    static void Clear();
};

}  // namespace kv
