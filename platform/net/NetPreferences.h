#pragma once
#include <string>

namespace kv {

// The part of the preference store the client needs: the cached best region lives there.
class NetPreferences {
public:
    virtual ~NetPreferences() = default;
    virtual std::string GetString(const std::string& key, const std::string& fallback) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
};

}  // namespace kv
