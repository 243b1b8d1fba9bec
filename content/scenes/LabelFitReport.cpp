#include "content/scenes/LabelFitReport.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

nlohmann::json LabelFitReport::Collect() {
    nlohmann::json out = nlohmann::json::array();
    if (!Engine::Exists()) return out;
    for (GameObject* root : Engine::Current().Roots())
        for (Text* t : root->GetComponentsInChildren<Text>()) {
            if (!t->isActiveAndEnabled() || t->text.empty()) continue;
            t->Bitmap();  // lays the text out as the next frame draws it
            if (!t->overflows() && t->missingGlyphs() == 0) continue;
            out.push_back({{"path", PathOf(*t->gameObject())}, {"text", t->text}, {"overflow", t->overflows()},
                           {"missingGlyphs", t->missingGlyphs()}, {"size", t->appliedFontSize()}});
        }
    return out;
}

nlohmann::json LabelFitReport::Shown() {
    nlohmann::json out = nlohmann::json::array();
    if (!Engine::Exists()) return out;
    for (GameObject* root : Engine::Current().Roots())
        for (Text* t : root->GetComponentsInChildren<Text>())
            if (t->isActiveAndEnabled() && !t->text.empty())
                out.push_back({{"path", PathOf(*t->gameObject())}, {"text", t->text}});
    return out;
}

}  // namespace kv
