/*
 * Turns vertex and fragment source text into one linked GL program, owned through id_. Build
 * compiles each stage, links the pair and stores the result last; a failure on the way frees the
 * objects made so far and leaves the driver's log in *error, prefixed with the step that failed.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include "platform/render/GlContext.h"

namespace kv {
namespace {

GLuint CompileStage(GLenum stage, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // GL cuts a longer log to 2047 characters plus the terminating null.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // Deleting is a GL call and needs a context, hence the check; id_ is 0 until a Build succeeds.
    if (id_ && GlContext::Ready()) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& vertex, const std::string& fragment, std::string* error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached, the stages are freed now: the driver keeps each one's compiled form as long as a
    // program holds it, and the linked program needs none of them.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        *error = std::string("link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    // Replaced only after a good link, so a failed rebuild keeps the previous program.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

// Gives -1 for a name the linker dropped as unused; glUniform calls silently ignore that location.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace kv
