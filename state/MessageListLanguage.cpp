/*
 * Builds a pick-list from the language tables in AllLanguages and applies the player's choice.
 * Opening it fills one row for each supported entry, and the row's button receives the entry's
 * table index and this dialog. A choice is checked, stored in Modules and saved, then passed on by
 * method name to the settings box, the pause box and the main camera before the dialog closes.
 * Table positions link all of this, so the AllLanguages lists must keep the same order.
 */
#include "state/MessageListLanguage.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/ButtonLanguage.h"
#include "state/Modules.h"

namespace kv {

namespace {

// An index past the end of a shorter table yields T{}, so a missing font is null and leaves the
// Text as it was, and a missing name is empty.
template <class T>
T At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : T{};
}

// Runs a language operation on an object's behaviours even while the object is hidden, so a
// closed dialog shows the new language when it opens.
void CallOn(GameObject* object, const std::string& method) {
    if (object) object->CallOnComponents(method);
}

}  // namespace

void MessageListLanguage::StartShowMessage() {
    const int lang = Modules::indexLanguage;
    if (Text* title = textTitle.get()) {
        if (auto font = At(AllLanguages::listFontLangA, lang)) title->font = font;
        title->text = At(AllLanguages::menuLanguage, lang);
    }
    Transform* list = contentList.get();
    Transform* item = list ? list->Find("Item") : nullptr;
    if (!item) {
        Debug::Log("MessageListLanguage: the list has no row named \"Item\"");
        return;
    }
    // Rows left from an earlier opening go first, or each reopening would add a second set; the
    // template stays because new rows are cloned from it.
    for (Transform* child : list->children())
        if (child != item) Destroy(child->gameObject());
    for (int i = 0; i < static_cast<int>(AllLanguages::listSupport.size()); ++i) {
        if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
        // Entry 0 uses the template itself, so support flags of 1, 0, 1 give the template for 0
        // and one clone for 2.
        GameObject* row = i == 0 ? item->gameObject() : Instantiate(item->gameObject(), list);
        FillRow(row, i);
    }
}

void MessageListLanguage::FillRow(GameObject* row, int index) {
    if (Transform* avatar = row->transform()->Find("Avatar"))
        if (auto* image = avatar->gameObject()->GetComponent<Image>();
            image && index < static_cast<int>(AllLanguages::listIconLang.size()))
            image->sprite = AllLanguages::listIconLang[static_cast<size_t>(index)];
    if (Transform* name = row->transform()->Find("Name"))
        if (auto* text = name->gameObject()->GetComponent<Text>()) {
            if (auto font = At(AllLanguages::listFontLangA, index)) text->font = font;
            text->text = At(AllLanguages::listLanguage, index);
        }
    if (auto* button = row->GetComponent<ButtonLanguage>()) {
        button->indexLang = index;
        button->listLanguageBox = gameObject();
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    const int count = static_cast<int>(AllLanguages::listLangShort.size());
    // An index of -1, one past the short codes or an unsupported one leaves the language and the
    // dialog unchanged.
    if (indexLang < 0 || indexLang >= count || !At(AllLanguages::listSupport, indexLang)) {
        Debug::Log("MessageListLanguage: no supported language at index " + std::to_string(indexLang));
        return;
    }
    // Stored first so that the save and the redraws below already work with the new language.
    Modules::indexLanguage = indexLang;
    Modules::SaveSettingValue();
    CallOn(settingBox.get(), "StartShowMessage");
    CallOn(pauseBox.get(), "UpdateLanguages");
    if (Camera* main = Camera::main()) CallOn(main->gameObject(), "ChangeAllLanguage");
    Close();
}

void MessageListLanguage::CloseListLanguage() { Close(); }

void MessageListLanguage::Close() {
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageListLanguage::Update() {
    if (Input::backPressed()) CloseListLanguage();
}

const MethodTable* MessageListLanguage::Methods() const {
    // Built on the first call and shared by all instances; callers use the strings, so renaming
    // one breaks calls made by name without a compile error.
    static const MethodTable t = MethodTable::Of<MessageListLanguage>()
                                     .Add("StartShowMessage", &MessageListLanguage::StartShowMessage)
                                     .Add("ChangeLanguage", &MessageListLanguage::ChangeLanguage)
                                     .Add("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
    return &t;
}

}  // namespace kv
