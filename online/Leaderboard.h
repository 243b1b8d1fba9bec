#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class Text;
struct BackendError;
struct GetLeaderboardResult;

// The tournament's top 100 with the prizes of the first three places. When the service cannot be
// reached the screen says so and a retry button asks again.
class Leaderboard final : public Component {
    KV_COMPONENT(Leaderboard)
public:
    static constexpr int kMaxRows = 100;
    static inline const Color kGold = Rgba(255, 235, 4);
    static inline const Color kSilver = Rgba(128, 128, 128);
    static inline const Color kBronze = Rgba(140, 90, 36);

    // Its first four texts, in order: rank, name, score and prize.
    Ref<GameObject> rowTemplate;
    Ref<GameObject> rowsParent;
    Ref<Text> textStatus;
    Ref<GameObject> retry;

    void Start() override;

    void GetLeaderboard();
    void OnLeaderboardGet(const GetLeaderboardResult& result);
    void OnError(const BackendError& error);
    void BackToGame();

    const MethodTable* Methods() const override;

private:
    void ShowStatus(const std::vector<std::string>* table);
};

}  // namespace kv
