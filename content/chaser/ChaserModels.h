#pragma once

namespace kv {

class GameObject;

// The police chaser and the police car of the start line, as inactive templates built from
// low-poly parts. The chaser carries its EnemyController and clips; the car flashes its light bar.
class ChaserModels {
public:
    // The chaser faces +z with its feet at y = 0; its model is one direct child ("Police") so that
    // hiding the children hides all of it.
    static GameObject* BuildChaser();
    // The car faces +z with its wheels on y = 0.
    static GameObject* BuildPoliceCar();
};

}  // namespace kv
