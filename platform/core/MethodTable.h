#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace kv {

class Component;

// The names a behaviour can be called by (delayed calls, repeating calls, messages). Each class
// keeps one table next to it:
//   const MethodTable* Methods() const override {
//       static const MethodTable t = MethodTable::Of<Hero>().Add("CheckCeintBlock", &Hero::CheckCeintBlock);
//       return &t;
//   }
class MethodTable {
public:
    // Calls the method; the argument is empty for a call without one. False when the argument
    // does not fit the method.
    using Call = std::function<bool(Component&, const std::any&)>;

    template <class T>
    struct Builder;
    template <class T>
    static Builder<T> Of();

    const Call* Find(std::string_view name) const {
        auto it = calls_.find(name);
        return it == calls_.end() ? nullptr : &it->second;
    }

private:
    template <class T>
    friend struct Builder;
    // Looked up by a view of the name, so a call by name builds no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Call, NameHash, std::equal_to<>> calls_;

    template <class A>
    static bool Convert(const std::any& arg, std::decay_t<A>* out) {
        using V = std::decay_t<A>;
        if (const V* v = std::any_cast<V>(&arg)) {
            *out = *v;
            return true;
        }
        if constexpr (std::is_arithmetic_v<V>) {
            if (const int* i = std::any_cast<int>(&arg)) { *out = static_cast<V>(*i); return true; }
            if (const float* f = std::any_cast<float>(&arg)) { *out = static_cast<V>(*f); return true; }
            if (const double* d = std::any_cast<double>(&arg)) { *out = static_cast<V>(*d); return true; }
            if (const bool* b = std::any_cast<bool>(&arg)) { *out = static_cast<V>(*b); return true; }
        }
        if constexpr (std::is_same_v<V, std::string>) {
            if (const char* const* s = std::any_cast<const char*>(&arg)) { *out = *s; return true; }
        }
        return false;
    }

};

template <class T>
struct MethodTable::Builder {
    MethodTable table;

    Builder&& Add(std::string name, void (T::*fn)()) && {
        table.calls_[std::move(name)] = [fn](Component& c, const std::any&) {
            (static_cast<T&>(c).*fn)();
            return true;
        };
        return std::move(*this);
    }
    template <class A>
    Builder&& Add(std::string name, void (T::*fn)(A)) && {
        table.calls_[std::move(name)] = [fn](Component& c, const std::any& arg) {
            std::decay_t<A> value{};
            if (!MethodTable::Convert<A>(arg, &value)) return false;
            (static_cast<T&>(c).*fn)(value);
            return true;
        };
        return std::move(*this);
    }
    operator MethodTable() && { return std::move(table); }
};

template <class T>
MethodTable::Builder<T> MethodTable::Of() {
    return Builder<T>{};
}

}  // namespace kv
