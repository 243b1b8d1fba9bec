// Main-thread cost per grab of the race's live picture: on the sender, taking the pixel buffer of
// the last grab, encoding it as JPEG, asking for the next one and handing the bytes to the stream;
// on the receiver, decoding the bytes into the reused texture and uploading it. The picture is the
// engine demo scene seen by a 60 x 80 race camera. Time is the game thread's CPU time.
#include <benchmark/benchmark.h>

#include <ctime>

#include "content/demo/DemoScene.h"
#include "online/SendViewEnemyNew.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/ui/Image.h"
#include "platform/web/ImageCodec.h"
#include "state/Modules.h"

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Rig {
    std::unique_ptr<kv::Window> window;
    kv::Engine engine{kv::EngineConfig{false, 1}};
    kv::InputSystem input;
    kv::Renderer renderer;
    std::shared_ptr<kv::RenderTexture> picture = kv::RenderTexture::Create(60, 80);

    bool Open(std::string* error) {
        window = kv::Window::Open({}, error);
        if (!window) return false;
        engine.AddSystem(&input);
        engine.AddSystem(&renderer);
        kv::RegisterDemoScene();
        kv::SceneManager::LoadSceneNow("EngineDemo");
        auto* race = kv::GameObject::Create("RaceCamera")->AddComponent<kv::Camera>();
        race->targetTexture = picture;
        race->depth = -10.0f;
        for (int i = 0; i < 30; ++i) Frame();
        return true;
    }
    void Frame() {
        window->PumpEvents();
        engine.Frame(1.0f / 60.0f);
        window->Present();
    }
    ~Rig() {
        engine.DestroyAll();
        engine.RemoveSystem(&renderer);
        engine.RemoveSystem(&input);
    }
};

// Sender: one grab every frame here (the game grabs every 0.1 s); only the grab is timed.
void BM_GrabEncodeStream(benchmark::State& state) {
    Rig rig;
    std::string error;
    if (!rig.Open(&error)) return state.SkipWithError(error.c_str());
    kv::Modules::startViewOnline = true;
    auto* sender = kv::GameObject::Create("PreSyncServer")->AddComponent<kv::SendViewEnemyNew>();
    sender->myRender = rig.picture;
    sender->CallStart();
    kv::NetBytes value;
    double cpu = 0.0;
    int64_t pictures = 0, bytes = 0;
    for (auto _ : state) {
        rig.Frame();
        const double t0 = ThreadCpuSeconds();
        sender->UpdateSendImage();
        if (sender->OnStreamWrite(value)) {
            ++pictures;
            bytes += static_cast<int64_t>(value.size());
        }
        cpu += ThreadCpuSeconds() - t0;
    }
    state.counters["main_cpu_us_per_grab"] = cpu * 1e6 / static_cast<double>(state.iterations());
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["jpeg_bytes"] = pictures ? static_cast<double>(bytes) / static_cast<double>(pictures) : 0.0;
    kv::Modules::startViewOnline = false;
}

// The same grab read back at once (glReadPixels into client memory), for comparison: it waits for the GPU.
void BM_SyncReadEncode(benchmark::State& state) {
    Rig rig;
    std::string error;
    if (!rig.Open(&error)) return state.SkipWithError(error.c_str());
    kv::PixelImage image{60, 80, {}};
    std::vector<uint8_t> jpeg;
    double cpu = 0.0;
    for (auto _ : state) {
        rig.Frame();
        const double t0 = ThreadCpuSeconds();
        rig.picture->ReadPixels(&image.pixels);
        kv::ImageCodec::EncodeJpegInto(image, kv::ImageCodec::kDefaultJpegQuality, jpeg);
        cpu += ThreadCpuSeconds() - t0;
    }
    state.counters["main_cpu_us_per_grab"] = cpu * 1e6 / static_cast<double>(state.iterations());
}

// Receiver: a grabbed picture decoded into the reused texture and uploaded to GL.
void BM_DecodeUpload(benchmark::State& state) {
    Rig rig;
    std::string error;
    if (!rig.Open(&error)) return state.SkipWithError(error.c_str());
    kv::PixelImage image{60, 80, {}};
    rig.picture->ReadPixels(&image.pixels);
    const std::vector<uint8_t> jpeg = kv::ImageCodec::EncodeJpeg(image);
    kv::Modules::startViewOnline = true;
    kv::GameObject* panel = kv::GameObject::Create("ImageCheck");
    auto* receiver = kv::GameObject::Create("PreSyncClient")->AddComponent<kv::SendViewEnemyNew>();
    receiver->isWriting = false;
    receiver->myImage = panel->AddComponent<kv::Image>();
    receiver->CallStart();
    double cpu = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        receiver->OnStreamRead(jpeg);
        receiver->receiveImage->glId();
        cpu += ThreadCpuSeconds() - t0;
    }
    state.counters["main_cpu_us_per_picture"] = cpu * 1e6 / static_cast<double>(state.iterations());
    state.counters["shown"] = receiver->picturesShown;
    kv::Modules::startViewOnline = false;
}

}  // namespace

BENCHMARK(BM_GrabEncodeStream)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_SyncReadEncode)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_DecodeUpload)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_MAIN();
