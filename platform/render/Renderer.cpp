/*
 * Turns the scene's cameras, meshes, blob shadows and particles into OpenGL draws, once per Render
 * call. For each camera, Collect culls and sorts draw items into lists, and UploadInstances packs
 * them into one buffer that the draw methods address by list position, so the lists must not
 * change in between. Opaque batches go first, then sky, shadows, transparent meshes and particles;
 * the flash and overlays follow after the last camera. World shader variants are built on demand,
 * and `current` and `boundMaterial` record what is bound so that unchanged state is not sent
 * again.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShaderSources.h"

namespace kv {
namespace {

// One instance as the vertex attributes read it: 29 packed floats, 116 bytes. BindInstances
// derives its offsets from this layout, so a change here must be matched there and in the shader
// inputs.
struct InstanceData {
    float model[16];
    float normal[9];
    float tint[4];
};

// Four of these make one particle. Centre and colour repeat in all four, while `corner` holds the
// offset from the centre in world units, meant for the camera's right and up directions.
struct ParticleVertex {
    float center[3];
    float corner[2];
    float uv[2];
    float color[4];
};

// One mesh to draw for the present camera. Its pointers are borrowed from the scene, so the lists
// are rebuilt for each camera and must not be relied on after its drawing.
struct DrawItem {
    Mesh* mesh;
    Material* material;
    unsigned variant;  // world shader variant
    const Matrix4* model;
    // Used when `model` is null. It is held by value because sorting and vector growth move the
    // items, which would break a pointer into the item itself.
    Matrix4 ownModel;  // for items without a transform matrix of their own (shadows)
    Color tint;
    float distance;
    bool shadow;
    bool surrounds = false;  // the camera is inside its bounds: ground under it, a tunnel round it
};

// One system's share of the common particle buffers, counted in quads; DrawParticles turns it into
// an index offset at six indices a quad.
struct ParticleSpan {
    const ParticleSystem* system;
    int firstQuad;
    int quads;
};

// Planes of the view volume, pointing inwards (Gribb and Hartmann).
struct Frustum {
    Vector4 planes[6];
    // glm stores columns, so r0 to r3 gather the matrix rows. A point is inside when -w <= x <= w,
    // which gives the planes r3 + r0 and r3 - r0, and likewise for y and z.
    explicit Frustum(const Matrix4& m) {
        const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Dividing by the normal's length makes the plane equation yield a real distance, which
        // Touches can compare with a radius.
        for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(Vector3(p[i]));
    }
    // A sphere is rejected once it lies wholly behind one plane. Near a corner of the volume one
    // that is just outside may still pass, which costs a needless draw but loses nothing visible.
    bool Touches(const Vector3& c, float radius) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
        return true;
    }
};

// The first three columns are the transformed axes, so their lengths are the scales. A sphere
// scaled by the largest still encloses the mesh: scales of 1, 2 and 3 give 3.
float MaxScale(const Matrix4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// Makes a square texture of one colour whose alpha fades from the middle to nothing at the
// inscribed circle. A smaller `hardness` keeps the middle fuller.
std::shared_ptr<Texture> RadialTexture(int size, const Color& rgb, float hardness) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, mapped to -1..1: with a size of 32 the first column lies
            // at -0.96875.
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            // The corners lie further out than 1; the clamp gives them zero alpha and keeps the
            // base of the power from going negative.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Halfway out, at d = 0.5 with a hardness of 0.6, this is about 0.66 x 0.75 = 0.49,
            // stored as 126.
            const float a = std::pow(1.0f - d, hardness) * (1.0f - d * d);
            uint8_t* p = &px[static_cast<size_t>(y * size + x) * 4];
            p[0] = static_cast<uint8_t>(rgb.r * 255.0f);
            p[1] = static_cast<uint8_t>(rgb.g * 255.0f);
            p[2] = static_cast<uint8_t>(rgb.b * 255.0f);
            p[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
        }
    return Texture::Create(size, size, px.data());
}

// These helpers write to the program now in use, so glUseProgram must have come first.
void SetVec4(int location, const Color& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
void SetVec3(int location, const Vector3& v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

// A world shader variant, built when a material first needs it.
struct WorldProgram {
    ShaderProgram program;
    // Set by the first attempt, even a failed one, so a variant that does not build is not
    // compiled again at each draw.
    bool tried = false;
    // Starts at -1 while the renderer's own stamp counts up from 0, so the first use sends the
    // frame uniforms.
    int cameraStamp = -1;  // the camera whose frame uniforms it holds
    // BuildWorld fills this by position, so the order here and the order of its uniform names must
    // change together.
    struct {
        int viewProj, cameraPos, bend, uvTransform, fog, fogColor, fogOn, color, emission, texture, lightDir,
            lightColor, ambientSky, ambientGround;
    } u{};
};

namespace {

// Works from the material's present settings for each collected item, so switching a texture or
// lighting on or off takes effect at the next Collect. A lit material with a texture and no mask
// sets two of the bits.
unsigned VariantOf(const Material& m) {
    unsigned f = 0;
    if (m.texture) f |= WorldFeature::kTextured;
    if (m.tintMask) f |= WorldFeature::kTintMask;
    if (m.lit) f |= WorldFeature::kLit;
    return ShaderSources::WorldVariant(f);
}

}  // namespace

struct Renderer::Impl {
    ShaderProgram sky, particle, flash;
    WorldProgram worlds[ShaderSources::kWorldVariants];
    // Null whenever a program other than a world variant may be in use, which makes the next
    // UseWorld bind again.
    WorldProgram* current = nullptr;  // the world variant in use
    int cameraStamp = 0;
    // Kept for UseWorld, which may first need a variant in the middle of a camera's drawing and
    // must then give it the same view.
    Matrix4 frameViewProj{1.0f};
    Vector3 frameEye{0.0f};
    int flashColor = -1;
    bool countFragments = false;
    GLuint fragmentQuery = 0;
    struct {
        int inverseViewProj, top, horizon, bottom, tint, texture, useTexture, rotation;
    } su{};
    struct {
        int viewProj, cameraPos, bend, cameraRight, cameraUp, fog, fogColor, fogOn, color, texture;
    } pu{};
    std::string error;
    bool ok = false;
    // emptyVao has no attributes; it is bound for the sky and the flash, since a core profile
    // draws nothing without a vertex array.
    GLuint instanceBuffer = 0, emptyVao = 0, particleVao = 0, particleVbo = 0, particleIbo = 0;
    size_t particleQuadCapacity = 0;
    std::shared_ptr<Texture> white, dot;
    std::shared_ptr<Mesh> blobMesh;
    std::shared_ptr<Material> blobMaterial;
    std::vector<Camera*> cameras;
    // `scratch` is a second buffer for reordering `opaque`; the two are swapped, so both keep
    // their capacity from frame to frame.
    std::vector<DrawItem> opaque, transparent, shadows, scratch;
    // A run of items with one mesh and material. `first` is its place in `opaque` before the
    // batches are reordered, so it is stale once SortOpaqueFrontToBack returns.
    struct Batch {
        size_t first, count;
        float nearest;
        bool surrounds;
    };
    std::vector<Batch> batches;
    std::vector<InstanceData> instances;
    std::vector<ParticleVertex> particleVertices;
    std::vector<ParticleSpan> particleSpans;
    std::vector<std::pair<int, Overlay>> overlays;
    int nextOverlay = 1;
    Stats stats;
    // Compared by address, and valid only for the program in `current`.
    const Material* boundMaterial = nullptr;

    bool Build();
    bool BuildWorld(WorldProgram& w, unsigned variant);
    bool UseWorld(unsigned variant);
    void DrawCamera(Camera& cam);
    void Clear(const Camera& cam);
    void DrawSky(const Matrix4& view, const Matrix4& projection);
    void Collect(const Camera& cam, const Matrix4& viewProj, const Vector3& eye);
    void UploadInstances();
    void SetWorldFrame(const Matrix4& viewProj, const Vector3& eye);
    void ApplyMaterial(const Material& m);
    void BindInstances(size_t first);
    void SortOpaqueFrontToBack();
    void DrawOpaque();
    void DrawShadows();
    void DrawTransparent();
    void DrawParticles(const Camera& cam, const Matrix4& viewProj, const Vector3& eye);
    void EnsureParticleBuffers(size_t quads);
    void DrawFlash();
    void BeginCount();
    void EndCount(int64_t* total);
    void DrawOverlays();
};

// --- set-up ---------------------------------------------------------------------------------

bool Renderer::Impl::Build() {
    std::string log;
    // On failure leaves the shader's name and the build log in `error`, which callers read through
    // Renderer::error.
    const auto build = [&](ShaderProgram& p, const ShaderSource& s) {
        if (p.Build(ShaderSources::WithVersion(s.vertex, false), ShaderSources::WithVersion(s.fragment, false), &log))
            return true;
        error = std::string(s.name) + " shader: " + log;
        return false;
    };
    // The plain lit variant is built now, so a driver that cannot build the world says so at once.
    const unsigned plain = ShaderSources::WorldVariant(WorldFeature::kLit);
    // The chain stops at the first failure, so `error` describes that one and the objects below
    // are not created.
    if (!BuildWorld(worlds[plain], plain) || !build(sky, ShaderSources::Sky()) ||
        !build(particle, ShaderSources::Particle()) || !build(flash, ShaderSources::Flash()))
        return false;
    flashColor = flash.Uniform("uColor");
    // Filled by position, like `pu` below: the names must follow the field order of the struct.
    su = {sky.Uniform("uInverseViewProj"), sky.Uniform("uTop"), sky.Uniform("uHorizon"), sky.Uniform("uBottom"),
          sky.Uniform("uTint"), sky.Uniform("uTexture"), sky.Uniform("uUseTexture"), sky.Uniform("uRotation")};
    pu = {particle.Uniform("uViewProj"), particle.Uniform("uCameraPos"), particle.Uniform("uBend"),
          particle.Uniform("uCameraRight"), particle.Uniform("uCameraUp"), particle.Uniform("uFog"),
          particle.Uniform("uFogColor"), particle.Uniform("uFogOn"), particle.Uniform("uColor"),
          particle.Uniform("uTexture")};
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    // Bound in place of a texture whose GL name is 0; sampling white leaves the colour it is
    // multiplied with unchanged.
    white = Texture::Create(1, 1, whitePixel);
    dot = RadialTexture(32, Color(1.0f), 0.6f);
    // One unit on each side, so the scale in a shadow's model matrix is directly its width and
    // length.
    blobMesh = MeshBuilder::Plane(1.0f, 1.0f);
    blobMaterial = Material::Create(Color(1.0f));
    blobMaterial->texture = RadialTexture(64, Color(0.05f, 0.05f, 0.1f, 1.0f), 0.8f);
    // Unlit, so the shadow's darkness comes from its texture and the opacity in its tint, not from
    // the light.
    blobMaterial->lit = false;
    blobMaterial->transparent = true;
    return true;
}

// Compiles one variant and looks up its uniforms. UseWorld tells a failure by the program id
// staying 0, and the items that need the variant are then skipped.
bool Renderer::Impl::BuildWorld(WorldProgram& w, unsigned variant) {
    w.tried = true;
    const ShaderSource& s = ShaderSources::World(variant);
    std::string log;
    if (!w.program.Build(ShaderSources::WithVersion(s.vertex, false), ShaderSources::WithVersion(s.fragment, false),
                         &log)) {
        error = std::string(s.name) + " shader: " + log;
        return false;
    }
    const ShaderProgram& p = w.program;
    w.u = {p.Uniform("uViewProj"), p.Uniform("uCameraPos"), p.Uniform("uBend"),   p.Uniform("uUvTransform"),
           p.Uniform("uFog"),      p.Uniform("uFogColor"),  p.Uniform("uFogOn"),  p.Uniform("uColor"),
           p.Uniform("uEmission"), p.Uniform("uTexture"),   p.Uniform("uLightDir"), p.Uniform("uLightColor"),
           p.Uniform("uAmbientSky"), p.Uniform("uAmbientGround")};
    return true;
}

// Makes `variant` current, with this camera's frame uniforms; false when it does not build.
bool Renderer::Impl::UseWorld(unsigned variant) {
    WorldProgram& w = worlds[variant];
    // Neighbouring draws often share a variant; this early return spares them the program switch.
    if (current == &w) return true;
    if (!w.tried) BuildWorld(w, variant);
    if (!w.program.id()) return false;
    // Uniform calls act on the bound program, and SetWorldFrame writes through `current`, so both
    // are set before it runs.
    glUseProgram(w.program.id());
    current = &w;
    // Uniform values belong to a program, so the material has to be sent again after a switch,
    // even if it is the same one.
    boundMaterial = nullptr;
    // A program keeps its uniforms while another is in use. Coming back to it for the same camera
    // therefore needs no resend; a new camera has a new stamp and does.
    if (w.cameraStamp != cameraStamp) {
        SetWorldFrame(frameViewProj, frameEye);
        w.cameraStamp = cameraStamp;
    }
    return true;
}

namespace {

// The software rasteriser takes several megabytes of the heap for each frame's triangles and gives
// them back at its end. With the allocator's default trim threshold (128 KB) that memory went back
// to the system and came back page by page every frame, a quarter of the submitting thread's time.
// Keeping up to 16 MB of free heap lets each frame reuse the last one's pages.
void KeepFrameHeap() {
#if defined(__GLIBC__)
    // The setting holds for the whole process; the static runs it once however many renderers are
    // made. 16 << 20 is 16,777,216 bytes.
    static const bool once = (mallopt(M_TRIM_THRESHOLD, 16 << 20), true);
    (void)once;
#endif
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    KeepFrameHeap();
    // Without a context the renderer still exists but `ok` stays false: Render then clears the
    // stats and returns.
    if (!GlContext::Ready()) {
        impl_->error = "no GL context: open a Window first";
        return;
    }
    impl_->ok = impl_->Build();
    // Room for an ordinary scene up front, so the first frames do not regrow these lists; larger
    // scenes still grow them.
    impl_->cameras.reserve(8);
    impl_->opaque.reserve(1024);
    impl_->transparent.reserve(256);
    impl_->shadows.reserve(256);
    impl_->scratch.reserve(1024);
    impl_->batches.reserve(256);
    impl_->instances.reserve(1024);
}

Renderer::~Renderer() {
    Impl& r = *impl_;
    // With no context there is nothing to delete from. Names still 0, such as particle buffers
    // that were not needed, are ignored by the GL delete calls.
    if (!GlContext::Ready()) return;
    GLuint buffers[3] = {r.instanceBuffer, r.particleVbo, r.particleIbo};
    glDeleteBuffers(3, buffers);
    if (r.fragmentQuery) glDeleteQueries(1, &r.fragmentQuery);
    GLuint arrays[2] = {r.emptyVao, r.particleVao};
    glDeleteVertexArrays(2, arrays);
}

bool Renderer::ok() const { return impl_->ok; }
const std::string& Renderer::error() const { return impl_->error; }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }

// Counting stays off on a renderer that failed to build.
void Renderer::CountFragments(bool on) { impl_->countFragments = on && impl_->ok; }

// GL allows one active query of this kind, so BeginCount and EndCount must pair up and not nest.
// The query object is made on first use and then reused.
void Renderer::Impl::BeginCount() {
    if (!countFragments) return;
    if (!fragmentQuery) glGenQueries(1, &fragmentQuery);
    glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery);
}

void Renderer::Impl::EndCount(int64_t* total) {
    if (!countFragments) return;
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 n = 0;
    // Asking for the result waits until the GPU has drawn everything counted, so counting slows
    // the frame and suits measuring rather than play.
    glGetQueryObjectui64v(fragmentQuery, GL_QUERY_RESULT, &n);
    *total += static_cast<int64_t>(n);
}

// Overlays run in the order they were added. The id handed back is the one stored with the
// overlay; ids count up from 1 and are not reused after removal.
int Renderer::AddOverlay(Overlay overlay) {
    impl_->overlays.emplace_back(impl_->nextOverlay, std::move(overlay));
    return impl_->nextOverlay++;
}

// An unknown id removes nothing. Must not be called from inside an overlay, because DrawOverlays
// is walking this vector at that moment.
void Renderer::RemoveOverlay(int id) {
    auto& v = impl_->overlays;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& o) { return o.first == id; }), v.end());
}

// Creates the mesh's GL objects if needed, uploads changed data, and leaves the vertex array
// bound, which BindInstances and the draw calls after it count on.
uint32_t Renderer::MeshVertexArray(Mesh& m) {
    // Names from an earlier context mean nothing in this one, so they are dropped without being
    // deleted.
    if (m.vao_ && m.glGeneration_ != GlContext::Generation()) m.vao_ = m.vbo_ = m.ibo_ = 0;
    if (!m.vao_) {
        GLuint vao = 0, buffers[2] = {0, 0};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, buffers);
        m.vao_ = vao;
        m.vbo_ = buffers[0];
        m.ibo_ = buffers[1];
        m.glGeneration_ = GlContext::Generation();
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo_);
        const GLsizei stride = sizeof(Vertex);
        // Each pointer call records the buffer bound at that moment, so the vertex buffer must be
        // bound before these four.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        // Attributes 0 to 3 come from the mesh. 4 to 11 are enabled here but get their source from
        // BindInstances before each draw.
        for (GLuint a = 0; a < 12; ++a) glEnableVertexAttribArray(a);
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        for (GLuint a = 4; a < 12; ++a) glVertexAttribDivisor(a, 1);
        // The vertex array remembers its element buffer, so later draws and uploads need only bind
        // the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo_);
        // New buffers are empty, so the upload below must run even for a mesh that had been
        // uploaded before.
        m.dirty_ = true;
    }
    glBindVertexArray(m.vao_);
    if (m.dirty_) {
        const std::vector<Vertex>& vertices = m.vertices();  // read back if a closed context had it
        const std::vector<uint32_t>& indices = m.indices();
        // Unlike the element buffer, the array buffer binding is not part of the vertex array;
        // BindInstances leaves the instance buffer there, so it is set again before the upload.
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        m.dirty_ = false;
        m.Uploaded();
    }
    return m.vao_;
}

// RenderTexture names Renderer as its friend, so Impl gets the private framebuffer name through
// here. The result is 0 when there is no GL.
uint32_t Renderer::Framebuffer(RenderTexture& target) { return target.framebufferId(); }

// --- the frame ------------------------------------------------------------------------------

void Renderer::Render() {
    Impl& r = *impl_;
    // Cleared before the early return, so a renderer that failed to build reports zeros.
    r.stats = {};
    if (!r.ok) return;
    // Works on a copy, so sorting does not disturb the order of the registered cameras.
    r.cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Lower depth draws first, so higher cameras paint over it. Equal depths fall back to the
    // object's index, which keeps their order the same from frame to frame.
    std::stable_sort(r.cameras.begin(), r.cameras.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->id().index < b->id().index;
    });
    for (Camera* cam : r.cameras) r.DrawCamera(*cam);
    // The flash and overlays go to the screen after the last camera, so the flash covers the world
    // but not the overlays.
    r.DrawFlash();
    r.DrawOverlays();
    // About 2 ms of packing a frame: a freshly loaded scene's pools are packed within seconds.
    Mesh::PackWaiting(256 * 1024);
    Texture::PackWaiting(256 * 1024);
}

void Renderer::Impl::DrawCamera(Camera& cam) {
    RenderTexture* target = cam.targetTexture.get();
    const GLuint fbo = target ? Renderer::Framebuffer(*target) : 0;
    // Name 0 is the screen, so a camera whose texture has no framebuffer is skipped rather than
    // drawn onto the screen by mistake.
    if (target && !fbo) return;
    const int fullWidth = target ? target->width() : Device::ScreenWidth();
    const int fullHeight = target ? target->height() : Device::ScreenHeight();
    // Adding 0.5 rounds to the nearest pixel: a start of 0.5 on a width of 1365 is 682.5 and
    // becomes 683.
    const int x = static_cast<int>(cam.viewport.x * static_cast<float>(fullWidth) + 0.5f);
    const int y = static_cast<int>(cam.viewport.y * static_cast<float>(fullHeight) + 0.5f);
    const int w = cam.pixelWidth(), h = cam.pixelHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, but the scissor does; without it a camera with a small
    // viewport would wipe the whole target.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    Clear(cam);
    const Matrix4 view = cam.viewMatrix();
    const Matrix4 projection = cam.projectionMatrix(static_cast<float>(w) / static_cast<float>(h));
    const Matrix4 viewProj = projection * view;
    const Vector3 eye = cam.transform()->position();
    Collect(cam, viewProj, eye);
    // Must follow Collect, since instance positions in the buffer are the final positions in the
    // sorted lists.
    UploadInstances();
    // A new stamp marks the uniforms held by every world variant as stale; each is refreshed when
    // it is next used.
    ++cameraStamp;
    frameViewProj = viewProj;
    frameEye = eye;
    // Particles, the flash or overlays may have put another program in use since. Clearing this
    // also makes the material be sent again, so edits made between frames are picked up.
    current = nullptr;
    BeginCount();
    DrawOpaque();
    EndCount(&stats.opaqueFragments);
    // The sky after the opaque world, behind it by depth: only the pixels still open are shaded.
    BeginCount();
    if (cam.clearFlags == CameraClear::Skybox) DrawSky(view, projection);
    EndCount(&stats.skyFragments);
    BeginCount();
    DrawShadows();
    DrawTransparent();
    DrawParticles(cam, viewProj, eye);
    EndCount(&stats.blendedFragments);
    glDisable(GL_SCISSOR_TEST);
    ++stats.cameras;
}

void Renderer::Impl::Clear(const Camera& cam) {
    // glClear obeys the depth mask, and DrawSky leaves it off, so without this the depth buffer
    // could keep the previous picture's values.
    glDepthMask(GL_TRUE);
    // The horizon colour fills in for any pixel the sky pass does not reach.
    const Color& c = cam.clearFlags == CameraClear::Skybox ? RenderSettings::sky.horizon : cam.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    switch (cam.clearFlags) {
        case CameraClear::Skybox:
        case CameraClear::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        // Keeps the colours already drawn and lets this camera's objects cover them regardless of
        // the earlier depths.
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
}

void Renderer::Impl::DrawSky(const Matrix4& view, const Matrix4& projection) {
    const SkySettings& s = RenderSettings::sky;
    glEnable(GL_DEPTH_TEST);
    // Lets through depths equal to the cleared value, while anything opaque that is nearer still
    // hides the sky.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky.id());
    // The sky has its own program and uses texture unit 0, so the next world draw has to bind both
    // again.
    current = nullptr;
    // Dropping the view's translation keeps the sky infinitely far: it turns with the camera but
    // does not shift as the camera moves.
    const Matrix4 rotationOnly = Matrix4(glm::mat3(view));
    glUniformMatrix4fv(su.inverseViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(projection * rotationOnly)));
    SetVec3(su.top, Vector3(s.top));
    SetVec3(su.horizon, Vector3(s.horizon));
    SetVec3(su.bottom, Vector3(s.bottom));
    const Material* m = s.material.get();
    SetVec4(su.tint, m ? m->color : Color(1.0f));
    // A texture without a GL name counts as none: white is bound so that the sampler has something
    // valid, and uUseTexture turns it off.
    const uint32_t tex = m && m->texture ? m->texture->glId() : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white->glId());
    glUniform1i(su.texture, 0);
    glUniform1f(su.useTexture, tex ? 1.0f : 0.0f);
    glUniform1f(su.rotation, glm::radians(m ? m->rotation : 0.0f));
    glBindVertexArray(emptyVao);
    // Three vertices without any attributes; the shader has only the vertex index to place them
    // by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Fills the three lists for one camera, leaving out what its layers hide or its view volume does
// not touch, and sorts them into drawing order.
void Renderer::Impl::Collect(const Camera& cam, const Matrix4& viewProj, const Vector3& eye) {
    opaque.clear();
    transparent.clear();
    shadows.clear();
    const Frustum frustum(viewProj);
    for (MeshRenderer* mr : MeshRenderer::all()) {
        if (!mr->mesh || !mr->material || mr->mesh->indexCount() == 0) continue;
        if (!cam.Sees(mr->gameObject()->layer())) continue;
        const Matrix4& model = mr->transform()->localToWorldMatrix();
        // The shader bends vertices, so the bounds are tested where they will appear; an unbent
        // centre could be culled while its mesh is on screen.
        const Vector3 centre = RenderSettings::Bend(Vector3(model * Vector4(mr->mesh->boundsCenter(), 1.0f)), eye);
        // A bounds radius of 2 at a scale of 3 gives 2 x 3 x 1.2 + 0.01 = 7.21.
        const float radius = mr->mesh->boundsRadius() * MaxScale(model) * 1.2f + 0.01f;  // the far mesh fits inside
        if (!frustum.Touches(centre, radius)) continue;
        const float scale = MaxScale(model);
        const float eyeDistance = glm::length(centre - eye);
        Mesh* mesh = mr->mesh.get();
        // The switch distance grows with the object: a far distance of 40 at scale 2 takes effect
        // beyond 80. The culling above has already used the near mesh's bounds.
        if (mesh->farMesh() && eyeDistance > mesh->farDistance() * scale) mesh = mesh->farMesh();
        // The huge distance sends a background last among opaque batches, where depth hides most
        // of it, and first among transparent items, where the others blend over it.
        const float distance = mr->material->background ? 1e30f : eyeDistance;
        DrawItem item{mesh, mr->material.get(), VariantOf(*mr->material), &model, Matrix4(1.0f), Color(1.0f), distance,
                      false, radius > eyeDistance};
        (mr->material->transparent ? transparent : opaque).push_back(item);
    }
    for (BlobShadow* b : BlobShadow::all()) {
        if (!cam.Sees(b->gameObject()->layer())) continue;
        const Transform* t = b->transform();
        const Vector3 scale = t->lossyScale();
        // Width follows the x scale. A length of 0 or less means as long as wide, and `size` is
        // already scaled by then.
        const float size = b->size * scale.x;
        const float length = b->length > 0.0f ? b->length * scale.z : size;
        const Vector3 centre = RenderSettings::Bend(t->position(), eye);
        // Half the longer side is enough, since the shadow's texture has faded to nothing outside
        // the circle within the square.
        if (!frustum.Touches(centre, 0.5f * std::max(size, length))) continue;
        // Turned with its object about the vertical only: it lies flat on the ground.
        const Vector3 f = t->forward();
        // The angle that turns +z towards the flattened forward vector: facing +x gives atan2(1,
        // 0), a quarter turn.
        const float yaw = std::atan2(f.x, f.z);
        // Applied right to left: sized along its own axes, turned, then moved. The position is the
        // unbent one, because the shader adds the bend.
        const Matrix4 model = glm::scale(glm::rotate(glm::translate(Matrix4(1.0f), t->position()), yaw, Vector3(0, 1, 0)),
                                         Vector3(size, 1.0f, length));
        // Distance stays 0 because shadows are not sorted, and the opacity travels in the tint's
        // alpha so that all of them can share one material.
        shadows.push_back({blobMesh.get(), blobMaterial.get(), VariantOf(*blobMaterial), nullptr, model,
                           Color(1.0f, 1.0f, 1.0f, b->opacity), 0.0f, true});
    }
    SortOpaqueFrontToBack();
    // Far to near, so blending layers correctly; shadows lie on the ground under everything.
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    stats.objects += static_cast<int>(opaque.size() + transparent.size() + shadows.size());
}

// Batches of one mesh and material stay whole (one instanced draw each) but go nearest first, and
// so do the instances inside a batch: the depth test then rejects hidden pixels before shading.
void Renderer::Impl::SortOpaqueFrontToBack() {
    // The first sort only gathers equal materials and meshes. Pointer order has no meaning for
    // drawing; the distance as the last key makes the first item of a run its nearest.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.distance < b.distance;
    });
    batches.clear();
    for (size_t i = 0; i < opaque.size();) {
        size_t j = i + 1;
        while (j < opaque.size() && opaque[j].mesh == opaque[i].mesh && opaque[j].material == opaque[i].material) ++j;
        // With mesh A at 5 and 20 and mesh B at 8, the batches are A (first 0, count 2, nearest 5)
        // and B (first 2, count 1, nearest 8).
        batches.push_back({i, j - i, opaque[i].distance, opaque[i].surrounds});
        i = j;
    }
    // What surrounds the camera (the ground it rides on) lies behind most of what stands on it, so
    // it goes after the rest: drawn first it would be shaded under every object in front of it.
    // A background still goes after everything.
    const auto rank = [](const Batch& b) { return b.nearest >= 1e30f ? 2 : b.surrounds ? 1 : 0; };
    // A drawn before B in that case; if the camera is inside A's bounds, A has rank 1 and B goes
    // first.
    std::sort(batches.begin(), batches.end(), [&rank](const Batch& a, const Batch& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.nearest < b.nearest;
    });
    scratch.clear();
    // Copies whole batches in their new order. Runs stay unbroken, so DrawOpaque can find them
    // again by comparing neighbours.
    for (const Batch& b : batches) scratch.insert(scratch.end(), opaque.begin() + b.first, opaque.begin() + b.first + b.count);
    opaque.swap(scratch);
}

void Renderer::Impl::UploadInstances() {
    instances.clear();
    const auto add = [this](const DrawItem& item) {
        const Matrix4& model = item.model ? *item.model : item.ownModel;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the model matrix itself would tilt them.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        InstanceData d;
        std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
        std::memcpy(d.normal, glm::value_ptr(normal), sizeof d.normal);
        std::memcpy(d.tint, glm::value_ptr(item.tint), sizeof d.tint);
        instances.push_back(d);
    };
    // This order fixes where each pass finds its data: opaque from 0, shadows from opaque.size(),
    // transparent after both. DrawShadows and DrawTransparent compute their starts from it.
    for (const DrawItem& item : opaque) add(item);
    for (const DrawItem& item : shadows) add(item);
    for (const DrawItem& item : transparent) add(item);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

// Frame uniforms of the current world variant.
void Renderer::Impl::SetWorldFrame(const Matrix4& viewProj, const Vector3& eye) {
    const FogSettings& fog = RenderSettings::fog;
    const WorldBendSettings& b = RenderSettings::bend;
    // Zero strengths make the offset zero at any distance, so a disabled bend needs no switch of
    // its own.
    const Vector4 bend = b.enabled ? Vector4(b.horizontalBend, b.verticalBend, b.horizontalBias, b.verticalBias)
                                   : Vector4(0.0f);
    const auto& u = current->u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    SetVec3(u.cameraPos, eye);
    SetVec4(u.bend, bend);
    SetVec4(u.fog, Vector4(fog.start, fog.end, fog.height, fog.heightFalloff));
    SetVec3(u.fogColor, Vector3(fog.color));
    const Light* light = Light::main();
    if (light) {
        // Negated, so it points from the surface towards the light.
        SetVec3(u.lightDir, -glm::normalize(light->transform()->forward()));
        SetVec3(u.lightColor, Vector3(light->color) * light->intensity);
        SetVec3(u.ambientSky, Vector3(light->ambientSky));
        SetVec3(u.ambientGround, Vector3(light->ambientGround));
    } else {
        // Without a light there is no direct part and full white ambient from both sides, so lit
        // materials show their plain colours instead of turning black.
        SetVec3(u.lightDir, Vector3(0.0f, 1.0f, 0.0f));
        SetVec3(u.lightColor, Vector3(0.0f));
        SetVec3(u.ambientSky, Vector3(1.0f));
        SetVec3(u.ambientGround, Vector3(1.0f));
    }
    glUniform1i(u.texture, 0);
}

// Material uniforms on the current world variant.
void Renderer::Impl::ApplyMaterial(const Material& m) {
    // Batches sort by nearness, not by material, but where neighbours do share one this saves
    // sending it again. UseWorld clears the record on a program change.
    if (boundMaterial == &m) return;
    boundMaterial = &m;
    const auto& u = current->u;
    SetVec4(u.color, m.color);
    SetVec3(u.emission, Vector3(m.emission));
    SetVec4(u.uvTransform, Vector4(m.textureScale, m.textureOffset));
    // Without a texture, unit 0 is left as it was: VariantOf has then picked a variant without the
    // textured feature.
    if (m.texture) {
        const uint32_t tex = m.texture->glId();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : white->glId());
    }
    // Fog needs both the scene's switch and the material's.
    glUniform1f(u.fogOn, RenderSettings::fog.enabled && m.fog ? 1.0f : 0.0f);
}

// Points the per-instance attributes of the bound vertex array at instance `first`.
void Renderer::Impl::BindInstances(size_t first) {
    // The pointers are stored in the bound vertex array, so MeshVertexArray must run first, and
    // this must run before each draw because the start differs.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    // For instance 10 the base is 1160 bytes: its model matrix starts there, its normal matrix at
    // 1224 and its tint at 1260.
    const size_t base = first * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + c * 12));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
}

void Renderer::Impl::DrawOpaque() {
    // Sets its whole state anew, since overlays or an earlier camera may have left depth testing,
    // blending or culling otherwise. The shadow and transparent passes go on using the depth test
    // from here.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind counter-clockwise about their normals in a left-handed world
    for (size_t i = 0; i < opaque.size();) {
        size_t j = i + 1;
        while (j < opaque.size() && opaque[j].mesh == opaque[i].mesh && opaque[j].material == opaque[i].material) ++j;
        Mesh& mesh = *opaque[i].mesh;
        // If the variant does not build, the whole run is passed over and the rest of the world
        // still draws.
        if (!UseWorld(opaque[i].variant)) {
            i = j;
            continue;
        }
        ApplyMaterial(*opaque[i].material);
        Renderer::MeshVertexArray(mesh);
        BindInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indexCount()), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        // A box of 36 indices drawn 10 times counts as 120 triangles.
        stats.triangles += static_cast<int>(mesh.indexCount() / 3 * (j - i));
        ++stats.drawCalls;
        i = j;
    }
}

// Every contact shadow in one instanced draw: they lie on the ground, under everything that blends.
void Renderer::Impl::DrawShadows() {
    // All shadows share one material, so the first one's variant stands for the list.
    if (shadows.empty() || !UseWorld(shadows.front().variant)) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows test depth but do not write it, so overlapping ones blend instead of cutting each
    // other off.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the shadow slightly towards the camera in depth, so it wins over the
    // ground it lies flat on instead of flickering with it.
    glPolygonOffset(-1.0f, -4.0f);
    ApplyMaterial(*blobMaterial);
    Renderer::MeshVertexArray(*blobMesh);
    BindInstances(opaque.size());
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(blobMesh->indexCount()), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(shadows.size()));
    stats.triangles += static_cast<int>(blobMesh->indexCount() / 3 * shadows.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void Renderer::Impl::DrawTransparent() {
    if (transparent.empty()) return;
    // The sky pass turned culling off, so it is switched on again here.
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const size_t base = opaque.size() + shadows.size();
    // One draw per item: the far-to-near order runs across different meshes and materials, and
    // grouping them would break the blending.
    for (size_t i = 0; i < transparent.size(); ++i) {
        const DrawItem& item = transparent[i];
        if (!UseWorld(item.variant)) continue;
        // Additive items add their light to what is behind; the others cover it in proportion to
        // their alpha.
        glBlendFunc(GL_SRC_ALPHA, item.material->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        ApplyMaterial(*item.material);
        Renderer::MeshVertexArray(*item.mesh);
        BindInstances(base + i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indexCount()), GL_UNSIGNED_INT,
                                nullptr, 1);
        stats.triangles += static_cast<int>(item.mesh->indexCount() / 3);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

// Makes the vertex array once and grows the index buffer when needed. It leaves the array bound
// for the caller, which uploads the vertices itself.
void Renderer::Impl::EnsureParticleBuffers(size_t quads) {
    if (!particleVao) {
        glGenVertexArrays(1, &particleVao);
        GLuint buffers[2];
        glGenBuffers(2, buffers);
        particleVbo = buffers[0];
        particleIbo = buffers[1];
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const GLsizei stride = sizeof(ParticleVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, center)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
        for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    }
    glBindVertexArray(particleVao);
    if (quads <= particleQuadCapacity) return;
    // At least doubles, so a slowly growing count does not rebuild the indices each frame: from
    // 100, a need for 150 makes room for 200.
    particleQuadCapacity = std::max(quads, particleQuadCapacity * 2);
    std::vector<uint32_t> indices;
    indices.reserve(particleQuadCapacity * 6);
    // The pattern depends only on the quad's number, so the indices outlive the vertices: quad 2
    // uses 8, 9, 10 and 8, 10, 11.
    for (uint32_t q = 0; q < particleQuadCapacity; ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void Renderer::Impl::DrawParticles(const Camera& cam, const Matrix4& viewProj, const Vector3& eye) {
    particleVertices.clear();
    particleSpans.clear();
    static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // V runs against the corner's y, so the first row of the texture is at the top of the
    // particle.
    static const float kUvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Gathers the visible systems into one vertex list, so there is one upload a camera. Systems
    // are tested by layer and particle count, not against the view volume.
    for (const ParticleSystem* ps : ParticleSystem::all()) {
        if (ps->particleCount() == 0 || !cam.Sees(ps->gameObject()->layer())) continue;
        particleSpans.push_back({ps, static_cast<int>(particleVertices.size() / 4), ps->particleCount()});
        for (int i = 0; i < ps->particleCount(); ++i) {
            const ParticleSystem::Particle& p = ps->particles()[i];
            const Color c = ps->ColorAt(p);
            // SizeAt gives the full width and the corners go from -1 to 1, so a size of 0.3 puts
            // them at 0.15 either side of the centre.
            const float half = ps->SizeAt(p) * 0.5f;
            for (int k = 0; k < 4; ++k)
                particleVertices.push_back({{p.position.x, p.position.y, p.position.z},
                                            {kCorners[k][0] * half, kCorners[k][1] * half},
                                            {kUvs[k][0], kUvs[k][1]},
                                            {c.r, c.g, c.b, c.a}});
        }
    }
    if (particleSpans.empty()) return;
    EnsureParticleBuffers(particleVertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const auto bytes = static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particleVertices.data());

    const FogSettings& fog = RenderSettings::fog;
    const WorldBendSettings& b = RenderSettings::bend;
    glUseProgram(particle.id());
    glUniformMatrix4fv(pu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    SetVec3(pu.cameraPos, eye);
    SetVec4(pu.bend, b.enabled ? Vector4(b.horizontalBend, b.verticalBend, b.horizontalBias, b.verticalBias)
                               : Vector4(0.0f));
    SetVec3(pu.cameraRight, cam.transform()->right());
    SetVec3(pu.cameraUp, cam.transform()->up());
    SetVec4(pu.fog, Vector4(fog.start, fog.end, fog.height, fog.heightFalloff));
    SetVec3(pu.fogColor, Vector3(fog.color));
    glUniform1i(pu.texture, 0);
    // Depth is tested so that solid things hide particles, but not written, so particles do not
    // cut holes in one another.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (const ParticleSpan& span : particleSpans) {
        const Material* m = span.system->material.get();
        // A system without a material glows: it is blended additively, in white, with the soft dot
        // as its texture.
        glBlendFunc(GL_SRC_ALPHA, m && !m->additive ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        SetVec4(pu.color, m ? m->color : Color(1.0f));
        glUniform1f(pu.fogOn, fog.enabled && (!m || m->fog) ? 1.0f : 0.0f);
        const uint32_t tex = m && m->texture ? m->texture->glId() : dot->glId();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        // The last argument is a byte offset into the index buffer: a span starting at quad 64
        // begins at 64 x 6 x 4 = 1536. The indices there already name the right vertices.
        glDrawElements(GL_TRIANGLES, span.quads * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(span.firstQuad) * 6 * sizeof(uint32_t)));
        stats.particles += span.quads;
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawFlash() {
    const Color& c = RenderSettings::flash;
    // An alpha this low is less than one step of an 8-bit channel, so the full-screen pass is
    // skipped.
    if (c.a <= 0.003f) return;
    // The last camera may have left a texture target or a part of the screen selected, so the
    // whole screen is set again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Device::ScreenWidth(), Device::ScreenHeight());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flash.id());
    // Alpha is capped at 1, since a larger value would make the destination's blend factor
    // negative where the target does not clamp.
    SetVec4(flashColor, Color(c.r, c.g, c.b, std::min(c.a, 1.0f)));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void Renderer::Impl::DrawOverlays() {
    // Sets the screen up here because DrawFlash usually returns early and so cannot be counted on
    // to have done it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The state is set once before the loop, so an overlay that changes it hands the change on to
    // those after it.
    for (auto& [id, overlay] : overlays) overlay(w, h);
    // Unbinding keeps GL calls made after the frame from altering the last overlay's vertex array
    // by accident.
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace kv
