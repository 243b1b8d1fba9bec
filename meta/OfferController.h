#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class GameObject;
class Image;
class Text;
class WebRequest;

// What the missions and the challenge dialogs share: the daily fetch from the score service,
// offering the fetched record, accepting and cancelling it, and the dialog's texts. Each derived
// controller names its own records, service table, texts and how a record is shown.
class OfferController : public Component {
public:
    Ref<GameObject> messageBox;     // the dialog, opened and closed by "TriOpen" / "TriClose"
    Ref<GameObject> parentContent;  // the record's display
    Ref<Image> imageButApplyCancel;
    Ref<GameObject> butApplyCancel;  // hidden while there is no record to accept or cancel
    Ref<Text> textApplyCancel, textTitle, textInfo, textNote, textNoContent;
    Color colorApply = Rgba(64, 196, 96), colorCancel = Rgba(232, 70, 88);
    float requestTime = 0.1f;  // polling step, seconds
    float maxTime = 10.0f;     // polling limit, seconds

    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();
    void HandleFailLoad();
    virtual void SetValueContent(const std::string& dataString) = 0;
    // Whether a fetch is waiting for the service.
    bool Fetching() const { return request_ != nullptr; }

    void OnDisable() override;

protected:
    // The state one kind of offer lives in, all of it in Modules.
    struct Kind {
        std::string* use;    // the active record, "" when none; saved
        std::string* fresh;  // the record last fetched
        std::string* old;    // the record last completed; saved
        bool* isNew;         // a new day since the last completion
        bool* autoGet;       // accept the next fetched record without asking
        const std::string* link;
        const char* table;
        const char* what;  // for the log
        bool (*valid)(const std::string&);
        void (*save)();
        void (*reset)();
        const std::vector<std::string>* title;
        const std::vector<std::string>* info;
        const std::vector<std::string>* note;
        const std::vector<std::string>* noContent;
    };
    virtual const Kind& kind() const = 0;

    // Makes the fetched record the active one.
    void Accept();
    // The fetch: posts the service's table name and polls every requestTime seconds for up to
    // maxTime (of game time and of the clock both); a slower answer counts as none.
    Routine GetValue();

private:
    void StartFetch();
    void ShowOffer(const std::string& record);
    void LabelButton(bool cancel);
    bool LabelReadsCancel() const;
    bool Acceptable(const std::string& answer) const;

    std::shared_ptr<WebRequest> request_;
};

}  // namespace kv
