#pragma once

namespace kv {

class GameObject;
class PageMainGame;

// The 3D world of the main game scene: the camera rig "ParentCam" with the main camera (main
// page, terrain stream, menu move and follow, fog holder), the sun, the turning sky, the world
// sway, and the chaser and police car templates.
class MainGameWorld {
public:
    // The root that sways the world; off (inactive) with the bend setting off.
    static constexpr const char* kCurvedWorldName = "CurvedWorld";

    // The main camera, inactive, carrying its page: the caller wires the page, then activates it.
    static GameObject* BuildCamera();
    static void BuildTemplates(PageMainGame* page);
    // The worn power-up models and the effects around the hero: speed lines, the board's burst.
    static void BuildHeroEffects(PageMainGame* page);
};

}  // namespace kv
