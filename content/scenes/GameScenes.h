#pragma once

namespace kv {

// Registers every scene of the game by name and build index: "MainMenu" 0, "LoadData" 1,
// "MainGame" 2, the tournament game 3, "LoadData_Tournament" 4, "Leaderboard" 5.
void RegisterGameScenes();

}  // namespace kv
