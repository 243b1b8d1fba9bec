/*
 * Turns the plain fields of Modules into one JSON object by expanding the shared field list, with
 * a ToJson overload chosen by each field's type; a new field type needs a matching overload here.
 */
#include "state/ModulesDump.h"

#include <charconv>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "state/Modules.h"

namespace kv {
namespace {

// Floats as their shortest text (0.78, not 0.7799999713897705).
nlohmann::json ToJson(float v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    // Parsed back as a double, since widening the float directly would bring the extra digits into
    // the output.
    return std::stod(std::string(buf, end));
}
nlohmann::json ToJson(int v) { return v; }
nlohmann::json ToJson(bool v) { return v; }
nlohmann::json ToJson(const std::string& v) { return v; }
nlohmann::json ToJson(StatusGame v) { return static_cast<int32_t>(v); }
nlohmann::json ToJson(const Vector2& v) { return {ToJson(v.x), ToJson(v.y)}; }
nlohmann::json ToJson(const Color& v) { return {ToJson(v.r), ToJson(v.g), ToJson(v.b), ToJson(v.a)}; }
template <class T>
nlohmann::json ToJson(const std::vector<T>& list) {
    // Starts as an array so that an empty list dumps as [] and not null.
    nlohmann::json array = nlohmann::json::array();
    for (const T& item : list) array.push_back(ToJson(item));
    return array;
}

}  // namespace

nlohmann::json ModulesToJson() {
    nlohmann::json modules = nlohmann::json::object();
#define KV_MODULES_DUMP_FIELD(type, name, value) modules[#name] = ToJson(Modules::name);
    KV_MODULES_PLAIN_FIELDS(KV_MODULES_DUMP_FIELD)
#undef KV_MODULES_DUMP_FIELD
    return modules;
}

}  // namespace kv
