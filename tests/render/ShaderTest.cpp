/*
 * Checks the shader sources first as text, which needs no window, and then by building each one on
 * the fixture's GL context. The text tests look for constructs outside the shared subset and check
 * the header that WithVersion() puts in front; the build test runs once for each dialect.
 */
#include <epoxy/gl.h>

#include <regex>

#include "RenderTestScene.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShaderSources.h"

namespace kv {
namespace {

// Constructs of desktop GLSL that GLSL ES 3.00 lacks, or that need extensions there.
const char* const kDesktopOnly[] = {"gl_FragColor", "texture2D", "attribute ", "varying ", "#version", "double",
                                    "noperspective", "layout(binding", "gl_ClipDistance", "textureQueryLevels",
                                    "uniform block", "#extension"};

// A plain substring search, so a listed word in a shader's comment fails too. "#version" is listed
// because WithVersion() adds that line itself.
TEST(ShaderSourcesTest, UseNothingOutsideTheCommonSubset) {
    for (const ShaderSource* s : ShaderSources::All())
        for (const std::string* body : {&s->vertex, &s->fragment})
            for (const char* token : kDesktopOnly) EXPECT_EQ(body->find(token), std::string::npos) << s->name << ": " << token;
}

TEST(ShaderSourcesTest, EsVersionDeclaresPrecisionFirst) {
    const std::string es = ShaderSources::WithVersion("void main() {}", true);
    // rfind() with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;", 0), 0u);
    EXPECT_EQ(ShaderSources::WithVersion("x", false), "#version 330 core\nx");
}

struct VersionCase {
    bool es;
};

// The parameter is true for GLSL ES and false for desktop GLSL.
class ShaderCompileTest : public RenderTest, public ::testing::WithParamInterface<bool> {};

// Mesa's desktop drivers take "#version 300 es" through ES3 compatibility, so both dialects are
// compiled for real where the driver allows.
TEST_P(ShaderCompileTest, EveryShaderCompilesAndLinks) {
    const bool es = GetParam();
    // epoxy gives the version as major * 10 + minor, so 43 is OpenGL 4.3, where ES 3 compatibility
    // became core.
    if (es && !epoxy_has_gl_extension("GL_ARB_ES3_compatibility") && epoxy_gl_version() < 43)
        GTEST_SKIP() << "driver compiles no GLSL ES 3.00";
    for (const ShaderSource* s : ShaderSources::All()) {
        ShaderProgram p;
        std::string error;
        // EXPECT rather than ASSERT, so one broken shader does not hide errors in the rest.
        EXPECT_TRUE(p.Build(ShaderSources::WithVersion(s->vertex, es), ShaderSources::WithVersion(s->fragment, es), &error))
            << s->name << (es ? " (ES)" : " (desktop)") << ": " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShaderCompileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "gles300" : "gl330"; });

}  // namespace
}  // namespace kv
