#pragma once
#include <string>
#include <utility>
#include <vector>

namespace kv {

// An ordinary web form: fields in the order they were added, sent URL-encoded.
class WebForm {
public:
    void AddField(std::string name, std::string value);
    void AddField(std::string name, long long value);

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    // "name=value&name=value" with every byte outside the unreserved set percent-encoded.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace kv
