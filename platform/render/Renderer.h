#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace kv {

class Mesh;
class RenderTexture;

// Draws the scene once a frame, after LateUpdate: every enabled camera in depth order, then the
// overlays (the UI canvas) on the screen. Needs the GL context of an open Window; headless runs
// simply make no Renderer.
class Renderer final : public EngineSystem {
public:
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int objects = 0;    // mesh renderers drawn, after culling
        int particles = 0;
        int triangles = 0;  // world triangles submitted, before the driver culls back faces
        // Pixels that passed the depth test, per pass; counted only with CountFragments(true).
        int64_t opaqueFragments = 0;
        int64_t skyFragments = 0;
        int64_t blendedFragments = 0;  // shadows, transparent objects and particles
    };
    using Overlay = std::function<void(int width, int height)>;

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the shaders did not build; error() says why.
    bool ok() const;
    const std::string& error() const;

    void Render() override;
    // Called after the cameras with the screen size in pixels; blending is on, depth test off.
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);
    const Stats& stats() const;
    // Counts each pass's fragments with occlusion queries (a debug and benchmark aid: waiting for
    // the answers stalls the frame).
    void CountFragments(bool on);

private:
    struct Impl;
    // Renderer-side views of the resources' GL objects.
    static uint32_t MeshVertexArray(Mesh& mesh);
    static uint32_t Framebuffer(RenderTexture& target);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kv
