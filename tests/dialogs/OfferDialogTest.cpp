// The missions and challenge boxes as the scene builds them, their controllers on a stand-in main
// camera, over a small fake of the score service: what is posted, which answers are offered,
// taken or refused, and the give-up of a fetch that takes too long.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "content/dialogs/ChallengeDialog.h"
#include "content/dialogs/MissionsDialog.h"
#include "content/items/LetterModels.h"
#include "content/items/MissionTokens.h"
#include "meta/ChallengeController.h"
#include "meta/MissionsController.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/web/WebRequests.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "tests/store/TempFolder.h"

namespace kv {
namespace {

// Polls web requests at the beginning of each engine frame, on the thread that steps the engine,
// so fetches move forward as a test runs frames.
class WebPolling final : public EngineSystem {
public:
    void BeginFrame() override { WebRequests::Poll(); }
};

// Answers both offer paths with a set body after a set delay and keeps the forms it got.
class OfferServer {
public:
    // Binds to a free port before the thread starts, so Base() has its number at once, then waits
    // until the server is running so that neither the first request nor stop() comes too early.
    OfferServer() {
        for (const char* path : {"/GetMissions.php", "/GetChallenge.php"})
            server_.Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
                {
                    // The form is stored before the delay, so a request counts even if its caller
                    // gives up. The lock ends with this block, leaving Set and Forms usable while
                    // the handler sleeps.
                    std::lock_guard lock(mutex_);
                    forms_.push_back(std::string(path) + "?" + req.body);
                }
                // Sleeps in 10 ms slices, so 3000 ms is 300 turns. Both the delay and the stop
                // flag are read again on each turn, so a shorter delay or a shutdown ends a wait
                // already under way.
                for (int i = 0; i < delayMs_ / 10 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // The body is picked after the delay, so a waiting request answers with whatever
                // Set stored last.
                std::lock_guard lock(mutex_);
                res.set_content(std::string(path) == "/GetMissions.php" ? mission_ : challenge_, "text/plain");
            });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~OfferServer() {
        // Raised first so that sleeping handlers finish early; stop() then ends the listening
        // loop, and only after that can join() return.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    void Set(std::string mission, std::string challenge, int delayMs = 0) {
        std::lock_guard lock(mutex_);
        mission_ = std::move(mission);
        challenge_ = std::move(challenge);
        delayMs_ = delayMs;
    }
    std::vector<std::string> Forms() const {
        std::lock_guard lock(mutex_);
        return forms_;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> forms_;
    // Until Set is called, both paths answer with the text null.
    std::string mission_ = "null", challenge_ = "null";
    // Atomic because the handlers' wait loop reads it without holding the mutex.
    std::atomic<int> delayMs_ = 0;
    std::atomic<bool> stopping_ = false;
};

class OfferDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        Modules::ResetToDefaults();
        SaveLoadData::ResetKey();
        Device::SetUniqueIdentifier("device-0123456789abcdef");
        PreferenceStore::OpenShared(folder_.path());
        ASSERT_TRUE(AllLanguages::Load(KARVOLIN_LANG_DIR).empty());
        engine_.AddSystem(&polling_);
        MissionTokens::Register();
        LetterModels::Register();
        // Icons go in by kind number, 0 to 4, so the bonus index in an offer picks its icon
        // directly from this list.
        for (int k = 0; k < 5; ++k) Modules::listIconBonus.push_back(MissionTokens::Icon(static_cast<MissionTokens::Kind>(k)));
        Modules::linkGetMissions = server_.Base() + "/GetMissions.php";
        Modules::linkGetChallenge = server_.Base() + "/GetChallenge.php";
        GameObject* canvas = GameObject::Create("Canvas");
        // The camera has to exist before the boxes are built, because the builders put the
        // controllers on it that are looked up below.
        camera_ = GameObject::Create("MainCamera");
        missionsBox_ = BuildMissionsBox(canvas->transform(), camera_);
        challengeBox_ = BuildChallengeBox(canvas->transform(), camera_);
        missions_ = camera_->GetComponent<MissionsController>();
        challenge_ = camera_->GetComponent<ChallengeController>();
    }
    void TearDown() override {
        WebRequests::Shutdown();  // closes kept-alive connections, so the fake stops at once
        // polling_ is declared after engine_ and so destroyed before it; removing it here keeps
        // the engine from holding a dead system.
        engine_.RemoveSystem(&polling_);
    }
    // Prepares both boxes as before a run and lets the fetches end.
    void Prepare() {
        // Both fetches are started before any frame runs, so they overlap and may reach the server
        // in either order.
        missions_->StartShowMessage(true);
        challenge_->StartShowMessage(true);
        RunUntilFetched();
    }
    void RunUntilFetched() {
        // A wall-clock limit keeps a stuck fetch from hanging the test. Reaching it raises no
        // failure here; the checks that follow have to notice.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((missions_->Fetching() || challenge_->Fetching()) && std::chrono::steady_clock::now() < giveUp) {
            engine_.Frame(1.0f / 60.0f);
            // Gives the server's threads real time to answer, since the engine's clock advances a
            // full sixtieth of a second on each turn however little time has passed.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        engine_.RunFrames(3, 1.0f / 60.0f);
    }
    // Reads only the text's own active flag, so a text inside a closed box still counts as shown.
    // An unset reference counts as hidden.
    static bool Shown(const Ref<Text>& t) { return t && t->gameObject()->activeSelf(); }

    test::TempFolder folder_;
    Engine engine_;
    WebPolling polling_;
    OfferServer server_;
    GameObject* camera_ = nullptr;
    GameObject* missionsBox_ = nullptr;
    GameObject* challengeBox_ = nullptr;
    MissionsController* missions_ = nullptr;
    ChallengeController* challenge_ = nullptr;
};

// Read by the checks below as mission index 2, ten items required, bonus icon 0 and a reward of
// 500. In the challenge, RUN is the word and 4 the bonus index.
const std::string kMission = "M1;Hearts;2;10;0;500";
const std::string kChallenge = "C1;Word;RUN;4;1,3";

TEST_F(OfferDialogTest, EachBoxPostsItsTableAndShowsWhatItWasOffered) {
    server_.Set(kMission, kChallenge);
    // With automatic taking off, the offer has to wait in dataMissionsNew until the button is
    // pressed.
    Modules::autoGetMissions = Modules::autoGetChallenge = false;
    Prepare();
    const std::vector<std::string> forms = server_.Forms();
    EXPECT_EQ(forms.size(), 2u);
    // Searched for rather than compared by position, as the two posts may arrive in either order.
    EXPECT_NE(std::find(forms.begin(), forms.end(), "/GetMissions.php?table=MissionsTovrel"), forms.end());
    EXPECT_NE(std::find(forms.begin(), forms.end(), "/GetChallenge.php?table=ChallengeTovrel"), forms.end());
    // Offered, not taken: the player has to accept.
    EXPECT_EQ(Modules::dataMissionsNew, kMission);
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(missions_->numRequire->text, "x10");
    EXPECT_EQ(missions_->numResult->text, "x500");
    EXPECT_EQ(missions_->iconRequire->sprite, Modules::listMissions[2].icon);
    EXPECT_EQ(missions_->iconResult->sprite, Modules::listIconBonus[0]);
    EXPECT_FALSE(Shown(missions_->textNoContent));
    EXPECT_EQ(missions_->textApplyCancel->text, "ACCEPT");
    EXPECT_EQ(challenge_->textValueText->text, "RUN");

    // The same button accepts and cancels, so after this click its caption and colour change to
    // those for cancelling.
    missions_->ButtonApplyCancelClick();
    challenge_->ButtonApplyCancelClick();
    EXPECT_EQ(Modules::dataMissionsUse, kMission);
    EXPECT_EQ(Modules::totalItemMissions, 10);
    EXPECT_EQ(Modules::dataChallengeUse, kChallenge);
    EXPECT_EQ(Modules::indexBonusChallenge, 4);
    EXPECT_EQ(missions_->textApplyCancel->text, "CANCEL");
    EXPECT_EQ(missions_->imageButApplyCancel->color, missions_->colorCancel);
}

TEST_F(OfferDialogTest, TodaysCompletedRecordIsOfferedOnlyOnANewDay) {
    server_.Set(kMission, kChallenge);
    // The finished record equals the one the server offers, so only the new-day flags decide
    // whether it comes up again.
    Modules::dataMissionsOld = kMission;
    Modules::dataChallengeOld = kChallenge;
    Modules::newMissions = Modules::newChallenge = false;
    Prepare();
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_TRUE(Shown(missions_->textNoContent));
    EXPECT_TRUE(Shown(challenge_->textNoContent));
    // With nothing to take, the button only closes the box.
    missionsBox_->SetActive(true);
    missions_->ButtonApplyCancelClick();
    EXPECT_EQ(Modules::dataMissionsUse, "");

    // The automatic flags keep their defaults here, unlike in the test above, so the record is
    // taken without a click.
    Modules::newMissions = Modules::newChallenge = true;
    Prepare();
    EXPECT_EQ(Modules::dataMissionsUse, kMission) << "taken by itself at the first fetch";
    EXPECT_EQ(Modules::dataChallengeUse, kChallenge);
}

TEST_F(OfferDialogTest, AFetchPastItsLimitGivesUpAndTheMenuGoesOn) {
    server_.Set(kMission, kChallenge, 3000);
    // The server holds its answer for 3 seconds against a limit of 0.3, so finishing within 2
    // seconds proves the fetch was abandoned.
    missions_->maxTime = challenge_->maxTime = 0.3f;
    const auto started = std::chrono::steady_clock::now();
    Prepare();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "not waiting for the answer";
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataChallengeUse, "");
    EXPECT_TRUE(Shown(missions_->textNoContent));
    EXPECT_TRUE(Shown(challenge_->textNoContent));
    bool logged = false;
    for (const std::string& line : Debug::Lines()) logged = logged || line.find("No mission from") != std::string::npos;
    EXPECT_TRUE(logged);
    // The next preparation fetches again and takes a prompt answer.
    server_.Set(kMission, kChallenge, 0);
    // The limit is still 0.3 seconds. An earlier fetch that gave up must not stop this one from
    // being taken automatically.
    Prepare();
    EXPECT_EQ(Modules::dataMissionsUse, kMission);
}

}  // namespace
}  // namespace kv
