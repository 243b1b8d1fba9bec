#pragma once
#include <functional>
#include <string>
#include <vector>

#include "online/RankingRow.h"
#include "online/ScoreBoard.h"
#include "platform/core/Component.h"
#include "platform/web/WebForm.h"

namespace kv {

// The score page's talk with the score service: posts the player's record and, once the post is
// done, asks for the world, country and multiplayer lists. Lives on the page object, so "shown"
// is that object being active; hiding it stops every pending call.
class ScoreClient final : public Component {
    KV_COMPONENT(ScoreClient)
public:
    // The record post of this opening has finished (or was not needed).
    bool statusPost = false;
    // A list answer arrived; no rows means no list, and the tab keeps its loading text.
    std::function<void(ScoreBoard, const std::vector<RankingRow>&)> onList;

    // What the page does on opening: the record post, then the lists.
    void PostScoreAndLists();
    // Sends the record; a device without an identifier sends nothing and counts as posted.
    void PostScore();
    // Asks for the lists once the post is done, looking again every second until then.
    void PostScoreWorld();
    void RequestList(ScoreBoard board);

    // The forms exactly as the service reads them, fields in order.
    static WebForm RecordForm();
    static WebForm ListForm(ScoreBoard board);
    static const std::string& Address(ScoreBoard board);

    void OnDisable() override { CancelInvoke(); }
    const MethodTable* Methods() const override;

private:
    struct PostedCounts {
        int win = 0, lose = 0, fail = 0;
    };

    Routine SendRecord(WebForm form, PostedCounts counts);
    Routine FetchList(ScoreBoard board);
    bool IsShown() const;
};

}  // namespace kv
