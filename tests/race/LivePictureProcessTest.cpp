#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/web/ImageCodec.h"
#include "tests/race/RaceProcess.h"

namespace kv::test {
namespace {

using namespace std::chrono_literals;

// Where the opponent's picture sits on the 480 x 800 play screen.
constexpr int kLeft = 40, kTop = 120, kWidth = 80, kHeight = 108;

struct Region {
    double mean = 0.0, spread = 0.0;
    std::vector<int> luma;
};

Region PictureRegion(const std::string& file) {
    Region r;
    const std::string bytes = ChildProcess::Read(file);
    auto image = ImageCodec::DecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!image || image->width < kLeft + kWidth || image->height < kTop + kHeight) return r;
    for (int y = kTop; y < kTop + kHeight; ++y)
        for (int x = kLeft; x < kLeft + kWidth; ++x) {
            const uint8_t* p = image->pixels.data() + (static_cast<size_t>(y) * image->width + x) * 4;
            r.luma.push_back((p[0] * 3 + p[1] * 6 + p[2]) / 10);
        }
    for (int v : r.luma) r.mean += v;
    r.mean /= static_cast<double>(r.luma.size());
    for (int v : r.luma) r.spread += (v - r.mean) * (v - r.mean);
    r.spread = std::sqrt(r.spread / static_cast<double>(r.luma.size()));
    return r;
}

double Difference(const Region& a, const Region& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.luma.size() && i < b.luma.size(); ++i) sum += std::abs(a.luma[i] - b.luma[i]);
    return a.luma.empty() ? 0.0 : sum / static_cast<double>(a.luma.size());
}

// Two windowed games race; each shows the other's live picture in its opponent panel, and the
// picture moves on as the opponent runs. The race may start late on a loaded machine and may end
// early, so three pairs of screenshots are taken and the first pair both players took mid-race counts.
TEST(LivePictureProcessTest, EachPlayerSeesTheOthersScreenChange) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    RelayProcess relay(KARVOLIN_RELAY_EXE, 2000);
    ASSERT_GT(relay.port(), 0) << relay.Log();
    std::string script = "wait 0.5\ntap ButtonPlay\nwait 4\ntap ButtonOnline\nwait 6\n";
    for (int pair = 0; pair < 3; ++pair) {
        const std::string n = std::to_string(pair);
        script += "screenshot shot" + n + "a.png\ndump mid" + n + ".json\nwait 1\nscreenshot shot" + n + "b.png\nwait 2\n";
    }
    GameProcess a, b;
    a.windowed = b.windowed = true;
    a.Play(KARVOLIN_EXE, relay.address(), script, 7, {"--bot-steer"});
    std::this_thread::sleep_for(1500ms);
    b.Play(KARVOLIN_EXE, relay.address(), script, 5, {"--bot-steer"});
    ASSERT_EQ(a.Wait(90s), 0) << a.Log();
    ASSERT_EQ(b.Wait(90s), 0) << b.Log();
    auto racing = [](const nlohmann::json& mid) {
        return mid.is_object() && mid["modules"]["startViewOnline"].get<bool>() && mid["race"]["inRoom"].get<bool>() &&
               mid["race"]["picturesShown"].get<int>() > 5;
    };
    int chosen = -1;
    for (int pair = 0; pair < 3 && chosen < 0; ++pair)
        if (racing(a.Json("mid" + std::to_string(pair) + ".json")) && racing(b.Json("mid" + std::to_string(pair) + ".json")))
            chosen = pair;
    ASSERT_GE(chosen, 0) << "no moment with both players racing and pictures shown\n" << a.Log() << b.Log();
    const std::string n = std::to_string(chosen);
    for (GameProcess* player : {&a, &b}) {
        const nlohmann::json mid = player->Json("mid" + n + ".json");
        EXPECT_GT(mid["race"]["picturesSent"].get<int>(), 5);
        const Region first = PictureRegion(player->Path("shot" + n + "a.png"));
        const Region second = PictureRegion(player->Path("shot" + n + "b.png"));
        ASSERT_FALSE(first.luma.empty()) << "no screenshot in " << player->folder();
        // A picture of a track, not the panel's flat placeholder, and a different one a moment later.
        EXPECT_GT(first.spread, 15.0);
        EXPECT_GT(Difference(first, second), 4.0);
    }
}

}  // namespace
}  // namespace kv::test
