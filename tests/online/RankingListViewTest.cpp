/*
 * Builds ranking lists from a small hand-made template and checks the copies that come out. SetUp
 * makes an inactive template whose Content child holds a single Item row; the tests pass it to
 * RankingListView::Build with rows and a container, then read the result back through
 * RankingListView::Rows. The child names matter, since the tests find each label by name.
 */
#include "online/RankingListView.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

const Color kLine(235.0f / 255.0f, 235.0f / 255.0f, 235.0f / 255.0f, 1.0f);

class RankingListViewTest : public testing::Test {
protected:
    void SetUp() override {
        listTemplate_ = GameObject::Create("ListTempWorld");
        // Build has to activate its copy, which the first test checks with activeInHierarchy.
        listTemplate_->SetActive(false);
        GameObject* content = GameObject::Create("Content", listTemplate_->transform());
        GameObject* item = GameObject::Create("Item", content->transform());
        // An offset other than zero shows whether cloned rows keep the template's local position.
        item->transform()->SetLocalPosition({0, -40, 0});
        item->AddComponent<Image>();
        GameObject::Create("Avatar", item->transform())->AddComponent<Image>();
        // The labels share one filler text, so a label left unfilled, or a template changed by
        // mistake, shows up in the comparisons.
        for (const char* label : {"Name", "Score", "Index"})
            GameObject::Create(label, item->transform())->AddComponent<Text>()->text = "template";
        container_ = GameObject::Create("ParentListWorld");
    }

    static std::string Label(GameObject* row, const char* child) {
        return row->transform()->Find(child)->gameObject()->GetComponent<Text>()->text;
    }

    Engine engine_;
    GameObject* listTemplate_ = nullptr;
    GameObject* container_ = nullptr;
};

TEST_F(RankingListViewTest, FillsOneRowPerEntryWithAlternateBackgrounds) {
    // The ranks 1, 3 and 4 leave a gap on purpose: the Index label has to come from the row's rank
    // and not from its place in the list.
    const std::vector<RankingRow> rows = {{"Ann", "Null", "900", 1}, {"Bo", "Null", "500", 3}, {"Cy", "Null", "10", 4}};
    GameObject* list = RankingListView::Build(*listTemplate_, rows, kLine, container_->transform(), {0, 120, 0});
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->activeInHierarchy());
    EXPECT_EQ(list->transform()->parent(), container_->transform());
    EXPECT_EQ(list->transform()->localPosition(), Vector3(0, 120, 0));

    const std::vector<GameObject*> shown = RankingListView::Rows(*list);
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(Label(shown[i], "Name"), rows[i].name);
        EXPECT_EQ(Label(shown[i], "Score"), rows[i].score);
        EXPECT_EQ(Label(shown[i], "Index"), std::to_string(rows[i].rank));
        // The background follows the place in the list, counted from 0, and not the rank. Of these
        // three rows only the second, with rank 3, gets the line colour.
        EXPECT_EQ(shown[i]->GetComponent<Image>()->color == kLine, i % 2 == 1) << i;
        EXPECT_EQ(shown[i]->transform()->localPosition(), Vector3(0, -40, 0));
    }
    // The template itself stays untouched for the next answer.
    EXPECT_EQ(RankingListView::Rows(*listTemplate_).size(), 1u);
    EXPECT_EQ(Label(RankingListView::Rows(*listTemplate_)[0], "Name"), "template");
}

TEST_F(RankingListViewTest, OneRowUsesTheTemplateRowWithoutAClone) {
    GameObject* list = RankingListView::Build(*listTemplate_, {{"Ann", "Null", "900", 1}}, kLine, container_->transform(), {});
    const std::vector<GameObject*> shown = RankingListView::Rows(*list);
    ASSERT_EQ(shown.size(), 1u);
    // The plain name serves as the sign that this is the row that came with the copied list and
    // not a further clone of it.
    EXPECT_EQ(shown[0]->name(), "Item");
}

TEST_F(RankingListViewTest, NamesAreShownWithMarkupOff) {
    GameObject* list =
        RankingListView::Build(*listTemplate_, {{"<color=red>Eve</color>", "Null", "1", 1}}, kLine, container_->transform(), {});
    Text* name = RankingListView::Rows(*list)[0]->transform()->Find("Name")->gameObject()->GetComponent<Text>();
    // With rich text off the tags show as plain characters, so a player's name cannot restyle the
    // list; the text itself is kept whole.
    EXPECT_FALSE(name->richText);
    EXPECT_EQ(name->text, "<color=red>Eve</color>");
}

TEST_F(RankingListViewTest, ATemplateWithoutItsRowBuildsNothing) {
    GameObject* bare = GameObject::Create("Bare");
    GameObject::Create("Content", bare->transform());
    // Content is there but has no Item below it. The result is null and not an empty list, so a
    // caller has to check for it.
    EXPECT_EQ(RankingListView::Build(*bare, {{"Ann", "Null", "1", 1}}, kLine, container_->transform(), {}), nullptr);
}

}  // namespace
}  // namespace kv
