/*
 * Turns a draw list into a few GL draws. Gather resolves each command to a texture and uv, appends
 * four vertices and groups neighbouring quads into batches; CoverQuads and Upload then fill the
 * index and vertex buffers, and Draw replays the batches in list order, which keeps later quads on
 * top. The order matters: Gather may upload textures, so it runs before Draw starts tracking what
 * is bound. The GL objects belong to one context generation and are rebuilt by ok() when that
 * changes.
 */
#include "platform/ui/CanvasPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/GlContext.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LabelBitmap.h"

namespace kv {

namespace {

// Textures one draw may bind; a quad needing another one starts the next draw.
constexpr int kSlots = 8;

// One source for desktop GL 3.3 and GLES 3.0; only the header differs. A vertex carries its
// quad's colour, radial share and texture slot (0 for flat colour), so quads need no uniforms.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aFillSlot;
uniform vec2 uScreen;
out highp vec2 vUv;
out vec2 vLocal;
flat out vec4 vColor;
flat out float vRadial;
flat out int vSlot;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vRadial = aFillSlot.x;
    vSlot = int(aFillSlot.y + 0.5);
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The slot picks its sampler by a branch: GLES 3.0 indexes sampler arrays by constants only. The
// slot is the same over a quad, so the branch never splits the pixels of one.
constexpr const char* kFragmentBody = R"(
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform sampler2D uTexture4;
uniform sampler2D uTexture5;
uniform sampler2D uTexture6;
uniform sampler2D uTexture7;
in highp vec2 vUv;
in vec2 vLocal;
flat in vec4 vColor;
flat in float vRadial;
flat in int vSlot;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vSlot == 1) c *= texture(uTexture0, vUv);
    else if (vSlot == 2) c *= texture(uTexture1, vUv);
    else if (vSlot == 3) c *= texture(uTexture2, vUv);
    else if (vSlot == 4) c *= texture(uTexture3, vUv);
    else if (vSlot == 5) c *= texture(uTexture4, vUv);
    else if (vSlot == 6) c *= texture(uTexture5, vUv);
    else if (vSlot == 7) c *= texture(uTexture6, vUv);
    else if (vSlot == 8) c *= texture(uTexture7, vUv);
    if (vRadial < 1.0) {
        vec2 d = vLocal - vec2(0.5);
        float angle = atan(d.x, d.y);
        if (angle < 0.0) angle += 6.2831853;
        if (angle > vRadial * 6.2831853) discard;
    }
    fragColor = c;
}
)";

// Goes in front of both shader bodies, because the version directive must come before any other
// code. The ES fragment stage has no default float precision, hence the extra line there.
std::string Header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
}

// Returns 0 on failure, with the shader deleted and the compiler's log in *error, which must not
// be null.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string("UI shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The GL objects of one context, plus CPU arrays that keep their capacity from frame to frame.
struct CanvasPainter::Gpu {
    // Twelve packed floats, read by the attribute table in Build. A field added or moved here
    // needs the same change there and in the vertex shader's inputs.
    struct Vertex {
        float x, y;    // screen pixels
        float u, v;    // texture, v down from the top
        float lx, ly;  // the quad's own coordinates, for the radial cut
        float r, g, b, a;
        float radial;  // share of the turn shown; 1 draws the whole quad
        float slot;    // 0: flat colour; k: the k-th texture bound for the draw
    };

    // Defaulted equality compares the box as well as the flag, so the unclipped case must leave
    // the box at zero for two unclipped quads to share a batch.
    struct Scissor {
        bool on = false;
        GLint x = 0, y = 0;
        GLsizei width = 0, height = 0;
        bool operator==(const Scissor&) const = default;
    };

    // A run of consecutive quads drawn by one call. Slots count from 1 in the vertices but from 0
    // in this array and in the texture units, so slot 3 is textures[2] on unit 2.
    struct Batch {
        int firstQuad = 0;
        int quads = 0;
        Scissor scissor;
        std::array<GLuint, kSlots> textures{};
        int slots = 0;

        // The slot (from 1) of a texture in this draw, taking a free one; 0 when all are taken.
        int SlotOf(GLuint texture) {
            for (int i = 0; i < slots; ++i)
                if (textures[static_cast<size_t>(i)] == texture) return i + 1;
            if (slots == kSlots) return 0;
            textures[static_cast<size_t>(slots++)] = texture;
            return slots;
        }
    };

    // Converts the clip from canvas units to pixels. Canvas y grows upwards, as GL's window
    // coordinates do, so y needs no flip.
    static Scissor ScissorOf(const DrawCommand& cmd, float scale) {
        if (!cmd.clipped) return {};
        return {true, static_cast<GLint>(std::floor(cmd.clip.x * scale)), static_cast<GLint>(std::floor(cmd.clip.y * scale)),
                static_cast<GLsizei>(std::ceil(cmd.clip.width * scale)), static_cast<GLsizei>(std::ceil(cmd.clip.height * scale))};
    }

    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint screen = -1;
    uint32_t generation = 0;
    size_t vertexBytes = 0;  // the vertex buffer's size
    int indexedQuads = 0;    // quads the index buffer covers
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;

    // GL names mean something only in the context that made them; in a later one the same numbers
    // could belong to other objects. Names still 0 after a failed Build are ignored by the delete
    // calls.
    ~Gpu() {
        if (!GlContext::Owns(generation)) return;
        glDeleteProgram(program);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }

    bool Build(std::string* error) {
        // Recorded before anything is created, so the destructor can also release what a failed
        // Build leaves in the fields.
        generation = GlContext::Generation();
        GLuint vs = Compile(GL_VERTEX_SHADER, Header() + kVertexBody, error);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, Header() + kFragmentBody, error) : 0;
        if (!vs || !fs) return false;
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // The program keeps attached shaders alive, so these calls just mark them to go when the
        // program does.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            *error = "UI shader did not link";
            return false;
        }
        screen = glGetUniformLocation(program, "uScreen");
        // glUniform1i writes to the program in use, so it must be current here. The sampler units
        // are stored in the program and need setting once.
        glUseProgram(program);
        for (int i = 0; i < kSlots; ++i) {
            const std::string name = "uTexture" + std::to_string(i);
            glUniform1i(glGetUniformLocation(program, name.c_str()), i);
        }
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // The vertex array remembers this index buffer binding and, through the pointers below,
        // the vertex buffer each attribute reads. It does not remember the GL_ARRAY_BUFFER binding
        // itself, which is why PaintList binds vbo again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        // Entry a feeds shader location a. The last one reads two floats from radial on, so it
        // picks up slot as well and fills aFillSlot.
        const struct {
            GLint size;
            size_t offset;
        } attributes[] = {{2, offsetof(Vertex, x)}, {2, offsetof(Vertex, u)}, {2, offsetof(Vertex, lx)},
                          {4, offsetof(Vertex, r)}, {2, offsetof(Vertex, radial)}};
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, attributes[a].size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(attributes[a].offset));
        }
        glBindVertexArray(0);
        return true;
    }

    // The texture a command draws from and its uv there; false when it cannot be drawn now.
    static bool Source(const DrawCommand& cmd, LabelAtlas& atlas, GLuint* texture, UiRect* uv) {
        *texture = 0;
        *uv = cmd.uv;
        // A label wins over a texture. The command's uv is a part of the label, so it is mapped
        // into the label's place on the page: with a place at x 0.25 and width 0.5, a uv at x 0.5
        // and width 0.5 becomes x 0.25 + 0.5 * 0.5 = 0.5 and width 0.25.
        if (cmd.label) {
            LabelAtlas::Place place;
            if (!atlas.Find(*cmd.label, &place)) return false;
            *texture = place.texture;
            *uv = {place.uv.x + cmd.uv.x * place.uv.width, place.uv.y + cmd.uv.y * place.uv.height, cmd.uv.width * place.uv.width,
                   cmd.uv.height * place.uv.height};
            return true;
        }
        if (cmd.texture) {
            *texture = cmd.texture->glId();
            return *texture != 0;
        }
        // With neither label nor texture, the id stays 0 and the quad is drawn in flat colour.
        return true;
    }

    // Corners in the order lower-left, lower-right, upper-left, upper-right; v = 0 is the top row.
    void AddQuad(const DrawCommand& cmd, const UiRect& uv, float scale, int slot) {
        const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
        const float corners[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        // The shader skips the angle test at 1, so quads without a radial fill are never cut.
        const float radial = cmd.fill == DrawCommand::Fill::Radial ? cmd.fillAmount : 1.0f;
        for (size_t i = 0; i < 4; ++i) {
            const Vector2 p = cmd.corners[i] * scale;
            // i % 2 and the integer i / 2 give the local corner: i = 2 is (0, 1), the upper left.
            // These coordinates run 0 to 1 whatever the uv is, so the radial cut stays centred on
            // the quad.
            vertices.push_back({p.x, p.y, corners[i][0], corners[i][1], static_cast<float>(i % 2), static_cast<float>(i / 2), cmd.color.r,
                                cmd.color.g, cmd.color.b, cmd.color.a, radial, static_cast<float>(slot)});
        }
    }

    // Turns the list into quads and the draws that cover them, uploading textures on the way (so
    // nothing is bound by an upload once drawing starts).
    void Gather(const DrawList& list, float scale, LabelAtlas& atlas) {
        vertices.clear();
        batches.clear();
        for (const DrawCommand& cmd : list.commands()) {
            GLuint texture = 0;
            UiRect uv;
            if (!Source(cmd, atlas, &texture, &uv)) continue;
            const Scissor scissor = ScissorOf(cmd, scale);
            int slot = 0;
            // Just the last batch may be extended. Joining an earlier one with the same scissor
            // would draw this quad before quads that come ahead of it in the list.
            Batch* batch = batches.empty() || !(batches.back().scissor == scissor) ? nullptr : &batches.back();
            // SlotOf returns 0 once eight other textures hold the slots, so a ninth distinct
            // texture starts a new batch. Flat quads skip this and fit into any batch with their
            // scissor.
            if (batch && texture && !(slot = batch->SlotOf(texture))) batch = nullptr;
            if (!batch) {
                batch = &batches.emplace_back();
                // Taken before AddQuad, while the vertex count still stops at the previous quad.
                batch->firstQuad = static_cast<int>(vertices.size() / 4);
                batch->scissor = scissor;
                if (texture) slot = batch->SlotOf(texture);
            }
            AddQuad(cmd, uv, scale, slot);
            ++batch->quads;
        }
    }

    // Two triangles per quad over its four corners, for as many quads as the frame has.
    void CoverQuads(int quads, Stats& stats) {
        // The index pattern is the same for every frame, so it is written again just when it is
        // too short. It at least doubles: 10 quads give room for 64, then 65 give 128, then 300
        // give 300. The vertex array must be bound, as the index buffer binding belongs to it.
        if (quads <= indexedQuads) return;
        indexedQuads = std::max(quads, std::max(64, indexedQuads * 2));
        indices.resize(static_cast<size_t>(indexedQuads) * 6);
        for (int q = 0; q < indexedQuads; ++q) {
            const uint32_t v = static_cast<uint32_t>(q) * 4;
            uint32_t* i = &indices[static_cast<size_t>(q) * 6];
            // The triangles share the edge from lower right to upper left; quad 1 gets 4, 5, 6 and
            // 6, 5, 7.
            i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v + 2, i[4] = v + 1, i[5] = v + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
        ++stats.bufferUploads;
    }

    // The store never shrinks, so its size settles at the largest frame so far while just this
    // frame's bytes are copied. Expects vbo to be bound to GL_ARRAY_BUFFER.
    void Upload(Stats& stats) {
        const size_t bytes = vertices.size() * sizeof(Vertex);
        // A fresh store each frame (orphaning), so the upload never waits on last frame's draws.
        vertexBytes = std::max(bytes, vertexBytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
        ++stats.bufferUploads;
    }

    void Draw(Stats& stats) {
        // Tracks what this call has bound, starting from nothing. Batch textures are never 0, so
        // the first use of a unit binds whatever was there before.
        std::array<GLuint, kSlots> bound{};
        // The default value means no scissor, which holds because the test is switched off on the
        // next line.
        Scissor current;
        glDisable(GL_SCISSOR_TEST);
        for (const Batch& batch : batches) {
            if (!(batch.scissor == current)) {
                if (batch.scissor.on) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(batch.scissor.x, batch.scissor.y, batch.scissor.width, batch.scissor.height);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
                current = batch.scissor;
            }
            // Units past the batch's slots may keep textures of an earlier batch; no vertex of
            // this batch names them.
            for (int i = 0; i < batch.slots; ++i) {
                const GLuint texture = batch.textures[static_cast<size_t>(i)];
                if (bound[static_cast<size_t>(i)] == texture) continue;
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
                glBindTexture(GL_TEXTURE_2D, texture);
                bound[static_cast<size_t>(i)] = texture;
                ++stats.textureBinds;
            }
            // The last argument is a byte offset into the index buffer: firstQuad 10 starts at
            // index 60, byte 240.
            glDrawElements(GL_TRIANGLES, batch.quads * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
            ++stats.draws;
        }
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_SCISSOR_TEST);
    }
};

// Defined here because unique_ptr needs the complete Gpu to destroy it, and the header just
// declares it.
CanvasPainter::CanvasPainter() = default;
CanvasPainter::~CanvasPainter() = default;

// Builds the GL objects on first use and again after a context change. Without a ready context it
// returns false and leaves error_ alone. A failed build drops gpu_, so the next call tries again.
bool CanvasPainter::ok() {
    if (gpu_ && gpu_->generation == GlContext::Generation()) return true;
    if (!GlContext::Ready()) return false;
    gpu_ = std::make_unique<Gpu>();
    if (gpu_->Build(&error_)) return true;
    gpu_.reset();
    return false;
}

void CanvasPainter::Paint(int width, int height) {
    Canvas::BuildDrawList(list_);
    PaintList(list_, width, height, Canvas::ScaleFactor(width, height));
}

// The stats are reset first, so a frame that draws nothing reports zeros instead of the previous
// frame's figures.
void CanvasPainter::PaintList(const DrawList& list, int width, int height, float scale) {
    stats_ = {};
    if (list.commands().empty() || !ok()) return;
    atlas_.BeginFrame();
    Gpu& gpu = *gpu_;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // Texture binds made while gathering then land on unit 0 unless they choose another.
    glActiveTexture(GL_TEXTURE0);
    gpu.Gather(list, scale, atlas_);
    const int quads = static_cast<int>(gpu.vertices.size() / 4);
    // Read after Gather, which is where labels are looked up, and before the early return, so a
    // frame without quads still reports its atlas work.
    const LabelAtlas::Counts atlas = atlas_.counts();
    stats_.labelUploads = atlas.uploads;
    stats_.atlasPages = atlas.pages;
    stats_.quads = quads;
    if (quads == 0) {
        glBindVertexArray(0);
        return;
    }
    glViewport(0, 0, width, height);
    // These settings are not put back afterwards, so a pass that follows must set its own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that coverage adds up: 0.5 over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gpu.program);
    glUniform2f(gpu.screen, static_cast<float>(width), static_cast<float>(height));
    gpu.CoverQuads(quads, stats_);
    gpu.Upload(stats_);
    gpu.Draw(stats_);
    glBindVertexArray(0);
}

}  // namespace kv
