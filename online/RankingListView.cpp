/*
 * Turns ranking entries into a visible list of row objects cloned from a template. Build copies
 * the whole template, fills the copy's own "Item" and clones that item for the remaining entries;
 * Rows later walks the same "Content" children. FillRow writes the texts through SetLabel, which
 * skips a label the template lacks.
 */
#include "online/RankingListView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

void SetLabel(const Transform& row, const char* child, const std::string& value, bool markup) {
    Transform* label = row.Find(child);
    Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr;
    if (!text) return;
    text->richText = markup;
    text->text = value;
}

void FillRow(GameObject& row, const RankingRow& entry) {
    // Names are other players' text: markup off, so a name shows exactly as it was typed.
    SetLabel(*row.transform(), "Name", entry.name, false);
    SetLabel(*row.transform(), "Score", entry.score, false);
    SetLabel(*row.transform(), "Index", std::to_string(entry.rank), false);
}

}  // namespace

GameObject* RankingListView::Build(const GameObject& listTemplate, const std::vector<RankingRow>& rows,
                                   const Color& oddRowColor, Transform* container, const Vector3& localPosition) {
    // Checked on the template before cloning, so a null return leaves no half-built list behind.
    Transform* templateItem = listTemplate.transform()->Find("Content/Item");
    if (!templateItem) return nullptr;
    GameObject* list = Instantiate(&listTemplate);
    Transform* content = list->transform()->Find("Content");
    GameObject* item = content->Find("Item")->gameObject();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The clones copy an item already filled with row 0, so FillRow must overwrite the texts
        // of each one. Row 0 is even and never tinted, so they start with the template's
        // background; of three rows only index 1 gets oddRowColor.
        GameObject* row = i == 0 ? item : Instantiate(item, content);
        if (i % 2 == 1)
            if (Image* background = row->GetComponent<Image>()) background->color = oddRowColor;
        FillRow(*row, rows[i]);
    }
    list->transform()->SetParent(container, false);
    list->transform()->SetLocalPosition(localPosition);
    list->SetActive(true);
    return list;
}

std::vector<GameObject*> RankingListView::Rows(const GameObject& list) {
    std::vector<GameObject*> rows;
    if (Transform* content = list.transform()->Find("Content"))
        for (Transform* child : content->children()) rows.push_back(child->gameObject());
    return rows;
}

}  // namespace kv
