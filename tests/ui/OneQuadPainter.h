// The plainest way to draw a draw list, to hold the interface painter's picture against: every
// quad its own draw with its colour and radial cut as uniforms, every label its own texture made
// for this paint, the scissor set per quad.
#pragma once
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/LabelBitmap.h"

namespace kv::test {

// Owns a shader program and a buffer for a single quad. A GL context must be current from
// construction through destruction. Construct it, check ok(), then call Paint as often as needed.
class OneQuadPainter {
public:
    OneQuadPainter() {
        // The version line has to come first in a shader source. OpenGL ES also has no default
        // float precision in fragment shaders, so that header sets one, and the rest of the source
        // serves both kinds of context.
        const std::string header = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
        // Positions arrive in pixels from the lower left and are mapped to the -1 to 1 clip range:
        // on a screen 1080 wide, x = 540 becomes 0.
        const std::string vs = header + R"(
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
})";
        // The radial cut measures an angle around the quad's centre, zero towards local y = 1 and
        // growing towards local x = 1. The point (1, 0.5) gives d = (0.5, 0) and a quarter turn,
        // so a fill of 0.25 keeps the part from local up to local right. Negative results of atan
        // are moved up by a full turn to give one range from 0 to 2 pi.
        const std::string fs = header + R"(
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
})";
        program_ = glCreateProgram();
        for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(type);
            const char* text = source.c_str();
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            // Failures are gathered rather than thrown, so one failed compile or link leaves ok_
            // false for good.
            ok_ = ok_ && ok;
            glAttachShader(program_, shader);
            // An attached shader is only marked here; GL frees it once the program that uses it is
            // deleted.
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        ok_ = ok_ && linked;
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Room for four vertices of six floats: position, texture coordinate and local coordinate.
        // Paint overwrites it for each quad.
        glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 24, nullptr, GL_DYNAMIC_DRAW);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            // Attribute a starts at byte 8 * a within a 24 byte vertex, matching locations 0, 1
            // and 2 in the vertex shader.
            glVertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, sizeof(float) * 6, reinterpret_cast<void*>(sizeof(float) * 2 * a));
        }
        glBindVertexArray(0);
    }
    ~OneQuadPainter() {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
    bool ok() const { return ok_; }

    // Draws into the framebuffer that is bound, without clearing it. Width and height are in
    // pixels, while the list is in canvas units that scale converts to pixels.
    void Paint(const DrawList& list, int width, int height, float scale) {
        std::unordered_map<const LabelBitmap*, GLuint> labels;
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that blending keeps an opaque target opaque: 0.5 over 1
        // gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glUniform2f(glGetUniformLocation(program_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        for (const DrawCommand& cmd : list.commands()) {
            GLuint texture = 0;
            if (cmd.label) {
                // A new entry starts at 0, so the texture is made on first use and shared by later
                // commands with the same bitmap. An empty bitmap stays at 0.
                GLuint& id = labels[cmd.label];
                if (!id && cmd.label->width > 0 && cmd.label->height > 0) id = LabelTexture(*cmd.label);
                texture = id;
            } else if (cmd.texture) {
                texture = cmd.texture->glId();
            }
            // A command that names a picture but has no texture for it is skipped; otherwise it
            // would be drawn as a solid block. A command that names neither is meant to be plain
            // colour.
            if ((cmd.label || cmd.texture) && !texture) continue;
            if (cmd.clipped) {
                glEnable(GL_SCISSOR_TEST);
                // Scissor boxes count whole pixels from the lower left, so y needs no flip. The
                // origin rounds down and the size up: x 10 and width 21 at scale 2.25 are 22.5 and
                // 47.25, giving 22 and 48.
                glScissor(static_cast<GLint>(std::floor(cmd.clip.x * scale)), static_cast<GLint>(std::floor(cmd.clip.y * scale)),
                          static_cast<GLsizei>(std::ceil(cmd.clip.width * scale)), static_cast<GLsizei>(std::ceil(cmd.clip.height * scale)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const float u0 = cmd.uv.x, v0 = cmd.uv.y, u1 = cmd.uv.x + cmd.uv.width, v1 = cmd.uv.y + cmd.uv.height;
            // In corner order for a triangle strip. The first two corners take v1 and the last two
            // v0, and the local coordinates below run (0,0), (1,0), (0,1), (1,1).
            const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
            float vertices[24];
            for (size_t i = 0; i < 4; ++i) {
                const Vector2 p = cmd.corners[i] * scale;
                float* v = vertices + i * 6;
                v[0] = p.x, v[1] = p.y, v[2] = uv[i][0], v[3] = uv[i][1];
                v[4] = static_cast<float>(i % 2), v[5] = static_cast<float>(i / 2);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
            glUseProgram(program_);
            glUniform1i(glGetUniformLocation(program_, "uTextured"), texture ? 1 : 0);
            glUniform4f(glGetUniformLocation(program_, "uColor"), cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
            // An amount of 1 switches the radial cut off in the shader.
            glUniform1f(glGetUniformLocation(program_, "uRadialFill"), cmd.fill == DrawCommand::Fill::Radial ? cmd.fillAmount : 1.0f);
            if (texture) glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            ++draws_;
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        // Waits until the drawing is complete, so the pixels can be read back once Paint returns.
        glFinish();
        // Entries left at 0 are harmless, as GL ignores that name when deleting.
        for (auto& [bitmap, id] : labels) glDeleteTextures(1, &id);
    }
    int draws() const { return draws_; }

private:
    static GLuint LabelTexture(const LabelBitmap& bitmap) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.rgba.data());
        // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture
        // would be incomplete without this setting.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    }

    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    bool ok_ = true;
    // Quads drawn over the painter's whole life; Paint adds to it and never resets it, and skipped
    // commands do not count.
    int draws_ = 0;
};

// Pixels of two RGBA pictures apart by more than the rounding of one colour level.
inline int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int pixels = 0;
    // Compares only the length both pictures share, so callers must check that the sizes match.
    // Alpha is ignored.
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
        // The largest channel difference decides: 10 against 12 passes, 10 against 13 makes the
        // pixel count once.
        pixels += most > 2 ? 1 : 0;
    }
    return pixels;
}

}  // namespace kv::test
