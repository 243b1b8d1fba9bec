/*
 * Walks the root objects of the running engine and lists their UI labels or buttons as JSON for
 * checks from outside. The three queries share one shape: without an engine the result is an empty
 * array, what is inactive or unusable is filtered out, and an entry begins with the path of its
 * object. Nothing is kept between calls.
 */
#include "content/scenes/LabelFitReport.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

std::string PathOf(const GameObject& go) {
    // Built from the object upward, with each parent put in front: "Text" under "Card" under
    // "Canvas" gives "Canvas/Card/Text". Siblings with equal names share a path.
    std::string path = go.name();
    for (const Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

nlohmann::json RectOf(const GameObject& go) {
    const UiRect r = RectTransform::FrameOf(&go).ToCanvas();
    // Four plain numbers in braces become a JSON array, [x, y, width, height], not an object.
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

nlohmann::json LabelFitReport::Collect() {
    nlohmann::json out = nlohmann::json::array();
    if (!Engine::Exists()) return out;
    for (GameObject* root : Engine::Current().Roots())
        for (Text* t : root->GetComponentsInChildren<Text>()) {
            if (!t->isActiveAndEnabled() || t->text.empty()) continue;
            t->Bitmap();  // lays the text out as the next frame draws it
            // Judged after the layout above. Either fault is enough for an entry; a label that
            // fits and has its glyphs is left out.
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
                out.push_back({{"path", PathOf(*t->gameObject())}, {"text", t->text}, {"rect", RectOf(*t->gameObject())}});
    return out;
}

nlohmann::json LabelFitReport::ButtonRects() {
    nlohmann::json out = nlohmann::json::array();
    if (!Engine::Exists()) return out;
    for (GameObject* root : Engine::Current().Roots())
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (b->IsClickable()) out.push_back({{"path", PathOf(*b->gameObject())}, {"rect", RectOf(*b->gameObject())}});
    return out;
}

}  // namespace kv
