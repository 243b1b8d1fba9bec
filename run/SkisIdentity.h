#pragma once
#include <string>

namespace kv {

// A hoverboard template tells which board it is, so the page can give the chosen one to the hero.
class SkisIdentity {
public:
    virtual ~SkisIdentity() = default;
    virtual std::string IdSkis() const = 0;
};

}  // namespace kv
