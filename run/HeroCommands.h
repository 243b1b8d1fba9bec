#pragma once
#include <string>
#include <vector>

namespace kv {

class GameObject;

// What the main page asks of the hero: swipe commands, the menu clips and the start sequence.
// The hero behaviour implements it; the page finds it with GetComponent.
class HeroCommands {
public:
    virtual ~HeroCommands() = default;

    virtual void MoveLeft(bool checkMoreMove) = 0;
    virtual void MoveRight(bool checkMoreMove) = 0;
    virtual void MoveUp(bool checkMoreMove) = 0;
    virtual void MoveDown(bool checkMoreMove) = 0;
    virtual void UseSkis() = 0;
    // Plays a menu clip; returns its length in seconds.
    virtual float CallAniMenu(const std::string& aniClip, float speedAni, bool loopAni) = 0;
    virtual void SetupShowMenu(int indexValue) = 0;
    virtual void ReStart() = 0;
    virtual void RemoveShadow() = 0;

    virtual std::string IdHero() const = 0;
    virtual std::string CodeBody() const = 0;
    virtual GameObject* MySkis() const = 0;
    virtual void SetMySkis(GameObject* skis) = 0;
    // Where the hero stands while the chaser runs in at the start.
    virtual GameObject* PointShowHero() const = 0;
    // Parts hidden once the run starts.
    virtual std::vector<GameObject*> ListObjectHide() const = 0;
    virtual std::string AniActionMenu() const = 0;
    virtual std::string AniOhNoMenu() const = 0;
};

}  // namespace kv
