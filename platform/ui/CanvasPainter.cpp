#include "platform/ui/CanvasPainter.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/render/GlContext.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LabelBitmap.h"

namespace kv {

namespace {

// One source for desktop GL 3.3 and GLES 3.0; only the header differs.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentBody = R"(
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec4 uColor;
uniform float uRadialFill;
in vec2 vUv;
in vec2 vLocal;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uTextured == 1) c *= texture(uTexture, vUv);
    if (uRadialFill < 1.0) {
        vec2 d = vLocal - vec2(0.5);
        float angle = atan(d.x, d.y);
        if (angle < 0.0) angle += 6.2831853;
        if (angle > uRadialFill * 6.2831853) discard;
    }
    fragColor = c;
}
)";

std::string Header() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
}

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

struct LabelTexture {
    GLuint id = 0;
    uint32_t generation = 0;
    ~LabelTexture() {
        if (id && GlContext::Owns(generation)) glDeleteTextures(1, &id);
    }
};

GLuint LabelTextureOf(const LabelBitmap& bitmap) {
    auto* existing = static_cast<LabelTexture*>(bitmap.gpu.get());
    if (existing && existing->generation == GlContext::Generation()) return existing->id;
    auto texture = std::make_shared<LabelTexture>();
    texture->generation = GlContext::Generation();
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLuint id = texture->id;
    bitmap.gpu = std::move(texture);
    return id;
}

// Position, uv and the quad's own coordinates (for the radial cut) of each corner, as a triangle
// strip in the corners' order; v = 0 is the top row.
void QuadVertices(const DrawCommand& cmd, float scale, float (&out)[24]) {
    const float u0 = cmd.uv.x, v0 = cmd.uv.y, u1 = cmd.uv.x + cmd.uv.width, v1 = cmd.uv.y + cmd.uv.height;
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 p = cmd.corners[i] * scale;
        float* v = out + i * 6;
        v[0] = p.x;
        v[1] = p.y;
        v[2] = uv[i][0];
        v[3] = uv[i][1];
        v[4] = static_cast<float>(i % 2);
        v[5] = static_cast<float>(i / 2);
    }
}

}  // namespace

struct CanvasPainter::Gpu {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint screen = -1, textured = -1, color = -1, radial = -1, sampler = -1;
    uint32_t generation = 0;

    ~Gpu() {
        if (!GlContext::Owns(generation)) return;
        glDeleteProgram(program);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }

    bool Build(std::string* error) {
        generation = GlContext::Generation();
        GLuint vs = Compile(GL_VERTEX_SHADER, Header() + kVertexBody, error);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, Header() + kFragmentBody, error) : 0;
        if (!vs || !fs) return false;
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            *error = "UI shader did not link";
            return false;
        }
        screen = glGetUniformLocation(program, "uScreen");
        textured = glGetUniformLocation(program, "uTextured");
        color = glGetUniformLocation(program, "uColor");
        radial = glGetUniformLocation(program, "uRadialFill");
        sampler = glGetUniformLocation(program, "uTexture");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 24, nullptr, GL_DYNAMIC_DRAW);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 6, reinterpret_cast<void*>(sizeof(float) * 2 * a));
        }
        return true;
    }

    void Draw(const DrawCommand& cmd, float scale) {
        GLuint texture = 0;
        if (cmd.label) texture = LabelTextureOf(*cmd.label);
        else if (cmd.texture) texture = cmd.texture->glId();
        if ((cmd.label || cmd.texture) && !texture) return;
        if (cmd.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(cmd.clip.x * scale)), static_cast<GLint>(std::floor(cmd.clip.y * scale)),
                      static_cast<GLsizei>(std::ceil(cmd.clip.width * scale)), static_cast<GLsizei>(std::ceil(cmd.clip.height * scale)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        float vertices[24];
        QuadVertices(cmd, scale, vertices);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
        glUniform1i(textured, texture ? 1 : 0);
        glUniform4f(color, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
        glUniform1f(radial, cmd.fill == DrawCommand::Fill::Radial ? cmd.fillAmount : 1.0f);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

CanvasPainter::CanvasPainter() = default;
CanvasPainter::~CanvasPainter() = default;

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
    if (list_.commands().empty() || !ok()) return;
    const float scale = Canvas::ScaleFactor(width, height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gpu_->program);
    glUniform2f(gpu_->screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(gpu_->sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gpu_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->vbo);
    for (const DrawCommand& cmd : list_.commands()) gpu_->Draw(cmd, scale);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace kv
