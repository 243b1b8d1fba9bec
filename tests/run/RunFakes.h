/*
 * Test doubles for the run code: they note what they are asked to do and answer with fixed or
 * settable values. The hero and the chaser write calls as strings into a CommandLog, and the
 * dialog keeps its own lists of calls and triggers. The pool filler and the tournament keep plain
 * flags and counters instead. A test sets the public fields, lets the code under test run, then
 * reads the strings, flags or counts back.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "run/ChaserCommands.h"
#include "run/HeroCommands.h"
#include "run/PoolFiller.h"
#include "run/TournamentGate.h"

namespace kv {

// What the page asked of the fakes, shared by a template and its clones.
struct CommandLog {
    std::vector<std::string> calls;
    int count(const std::string& call) const;
};

class FakeHero final : public Component, public HeroCommands {
    KV_COMPONENT(FakeHero)
public:
    // A copy of the component copies this pointer, so both write to one log; a hero built from
    // scratch starts a log of its own.
    std::shared_ptr<CommandLog> log = std::make_shared<CommandLog>();
    std::string id = "001";
    float clipLength = 1.0f;
    Ref<GameObject> skis;
    Ref<GameObject> showPoint;

    void MoveLeft(bool first) override { Record("left", first); }
    void MoveRight(bool first) override { Record("right", first); }
    void MoveUp(bool first) override { Record("up", first); }
    void MoveDown(bool first) override { Record("down", first); }
    void UseSkis() override { log->calls.push_back("UseSkis"); }
    // The answer is clipLength whatever the clip, so a test sets the duration a caller sees
    // through one field.
    float CallAniMenu(const std::string& clip, float, bool) override {
        log->calls.push_back("clip " + clip);
        return clipLength;
    }
    void SetupShowMenu(int) override { log->calls.push_back("SetupShowMenu"); }
    void ReStart() override { log->calls.push_back("ReStart"); }
    // Leaves no entry in the log, so a test cannot check for this call.
    void RemoveShadow() override {}
    std::string IdHero() const override { return id; }
    std::string CodeBody() const override { return "Body"; }
    GameObject* MySkis() const override { return skis.get(); }
    void SetMySkis(GameObject* s) override { skis = s; }
    GameObject* PointShowHero() const override { return showPoint.get(); }
    std::vector<GameObject*> ListObjectHide() const override { return {}; }
    std::string AniActionMenu() const override { return "actionMenu"; }
    std::string AniOhNoMenu() const override { return "ohNo"; }

private:
    // Joins direction and flag into one string: MoveLeft(true) logs "left first" and
    // MoveLeft(false) logs "left again". CommandLog::count needs that whole string.
    void Record(const std::string& direction, bool first) {
        log->calls.push_back(direction + (first ? " first" : " again"));
    }
};

class FakeChaser final : public Component, public ChaserCommands {
    KV_COMPONENT(FakeChaser)
public:
    std::shared_ptr<CommandLog> log = std::make_shared<CommandLog>();
    void CallAniMenu(const std::string& clip, float) override { log->calls.push_back("clip " + clip); }
    // A first start gets its own string, so count("ReStart") leaves it out.
    void ReStart(bool firstStart) override { log->calls.push_back(firstStart ? "ReStart first" : "ReStart"); }
    float PointX() const override { return -1.0f; }
    float PointZNear() const override { return -3.0f; }
    std::string AniIdleStart() const override { return "idleStart"; }
    std::string AniRun() const override { return "run"; }
};

class FakePoolFiller final : public Component, public PoolFiller {
    KV_COMPONENT(FakePoolFiller)
public:
    float percent = 0.0f;
    bool started = false;
    // Does not touch percent: progress moves only when a test writes the field.
    void CallStart() override { started = true; }
    float GetPercent() const override { return percent; }
};

class FakeTournament final : public Component, public TournamentGate {
    KV_COMPONENT(FakeTournament)
public:
    bool reached = false;
    int reduced = 0;
    // Independent of reduced: the answer stays as the test set it, however often games are taken
    // off.
    bool IsReachedMaxGamesToday() override { return reached; }
    void ReduceGamesPerDat() override { ++reduced; }
};

// Counts the named calls a dialog receives.
class FakeDialog final : public Component {
    KV_COMPONENT(FakeDialog)
public:
    std::vector<std::string> calls;
    // Kept apart from calls, so a test can compare the trigger names as a whole list.
    std::vector<std::string> triggers;
    void StartShowMessage() { calls.push_back("StartShowMessage"); }
    void ShowMessageBox() { calls.push_back("ShowMessageBox"); }
    void CallStart() { calls.push_back("CallStart"); }
    void SetTrigger(std::string trigger) { triggers.push_back(std::move(trigger)); }
    const MethodTable* Methods() const override;
};

}  // namespace kv
