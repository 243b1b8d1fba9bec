#pragma once

namespace kv {

// The hero and hoverboard templates, built once into a root that survives scene loads and
// handed to Modules::listHeroUse and Modules::listSkisUse in the order the pages show them.
class HeroCatalog {
public:
    static void Register();
};

}  // namespace kv
