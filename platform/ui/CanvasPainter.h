#pragma once
#include <memory>
#include <string>

#include "platform/ui/DrawList.h"
#include "platform/ui/LabelAtlas.h"

namespace kv {

// Draws every canvas over the current framebuffer with its own small shader. Needs a current GL
// context (the renderer's overlay hook); everything else in the UI works without one.
//
// A frame's quads go into one vertex buffer, uploaded once, with each quad's colour, radial cut
// and texture slot in its vertices; consecutive quads share a draw until the scissor changes or
// more textures are needed than one draw binds. Labels are drawn from a shared atlas, so a run of
// labels and the flat quads between them is one draw.
class CanvasPainter {
public:
    // What the last Paint did.
    struct Stats {
        int quads = 0;          // quads drawn
        int draws = 0;          // draw calls
        int bufferUploads = 0;  // vertex and index buffer uploads
        int labelUploads = 0;   // labels copied into the atlas
        int textureBinds = 0;   // textures bound to a unit
        int atlasPages = 0;     // atlas pages open after the frame
    };

    CanvasPainter();
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // False when the shader did not build; error() says why.
    bool ok();
    const std::string& error() const { return error_; }
    // Builds the frame's draw list and draws it on a screen of this many pixels.
    void Paint(int width, int height);
    // Draws a list built elsewhere (benches, tests) on a screen of that size, at that scale.
    void PaintList(const DrawList& list, int width, int height, float scale);
    const DrawList& lastFrame() const { return list_; }
    const Stats& stats() const { return stats_; }
    const LabelAtlas& atlas() const { return atlas_; }

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    DrawList list_;
    LabelAtlas atlas_;
    Stats stats_;
    std::string error_;
};

}  // namespace kv
