// An error answer of the back-end API: a code the client switches on, a readable message and the
// HTTP status it travels with.
#pragma once

#include <stdexcept>
#include <string>

namespace kv::services {

class ApiError : public std::runtime_error {
public:
    ApiError(std::string code, const std::string& message) : std::runtime_error(message), code_(std::move(code)) {}

    const std::string& Code() const { return code_; }
    int HttpStatus() const;

private:
    std::string code_;
};

}  // namespace kv::services
