#pragma once
#include <cstdint>
#include <string>

namespace kv {

// A linked GL program. Needs a current GL context.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in *error.
    bool Build(const std::string& vertex, const std::string& fragment, std::string* error);
    uint32_t id() const { return id_; }
    int Uniform(const char* name) const;

private:
    uint32_t id_ = 0;
};

}  // namespace kv
