#pragma once
#include <string>

namespace kv {

class GameObject;
class Transform;

// The characters a challenge word can hold (the Latin capitals and the digits, which the players
// of every language of the game read) as 3D block letters on a plate, handed to
// Modules::listChallenge.
class LetterModels {
public:
    // Builds the templates once into a root that survives scene loads.
    static void Register();

    // Every character that has a model, in order.
    static const std::string& Characters();
    // The model of one character, or null when it has none.
    static GameObject* Build(char character, Transform* parent);
};

}  // namespace kv
