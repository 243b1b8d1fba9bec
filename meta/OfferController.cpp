/*
 * Runs an offer dialog from stored record to accepted one. StartShowMessage shows the active
 * record if it is valid and otherwise fetches; GetValue polls the service, keeps an acceptable
 * answer in fresh and shows it, and Accept copies fresh into use and saves. The button's label and
 * the no-content text decide whether a press cancels, accepts or closes. request_ marks the fetch
 * in progress, and replacing or clearing it tells an older GetValue to stop. Derived classes
 * supply the state through kind().
 */
#include "meta/OfferController.h"

#include <algorithm>
#include <chrono>

#include "meta/DialogText.h"
#include "meta/DialogTriggers.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/web/WebAddress.h"
#include "platform/web/WebForm.h"
#include "platform/web/WebRequests.h"
#include "state/AllLanguages.h"

namespace kv {
namespace {

constexpr size_t kMaxLoggedAnswer = 120;

void Show(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void Show(const Ref<Text>& label, bool shown) {
    if (label) label->gameObject()->SetActive(shown);
}

}  // namespace

void OfferController::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    // Starts from the empty look, which stays up while a fetch runs; showing an offer below undoes
    // it.
    HandleFailLoad();
    const Kind& k = kind();
    // A bad stored record is cleared and saved here, so the next test takes it for none and
    // fetches.
    if (!k.use->empty() && !k.valid(*k.use)) {
        Debug::Log(std::string("Dropped a bad ") + k.what + " record: " + *k.use);
        k.use->clear();
        k.save();
    }
    if (k.use->empty()) {
        StartFetch();
        return;
    }
    *k.autoGet = false;
    ShowOffer(*k.use);
    LabelButton(true);
    k.reset();
}

void OfferController::UpdateLanguage() {
    const Kind& k = kind();
    DialogText::Set(textTitle, *k.title);
    DialogText::Set(textNoContent, *k.noContent);
    DialogText::Set(textInfo, *k.info, DialogText::FontSet::B);
    DialogText::Set(textNote, *k.note, DialogText::FontSet::B);
    DialogText::Set(textApplyCancel, k.use->empty() ? AllLanguages::menuApply : AllLanguages::menuCancel);
}

void OfferController::ButtonApplyCancelClick() {
    DialogTriggers::ButtonSound();
    const Kind& k = kind();
    if (LabelReadsCancel()) {
        LabelButton(false);
        k.use->clear();
        k.save();
        StartFetch();
    } else if (!textNoContent || textNoContent->gameObject()->activeSelf()) {
        // Nothing is on offer in this branch, so the button acts as a close.
        k.save();
        DialogTriggers::Close(messageBox.get());
    } else {
        Accept();
    }
}

void OfferController::ButtonCloseClick() {
    kind().save();
    DialogTriggers::ButtonSound();
    DialogTriggers::Close(messageBox.get());
}

void OfferController::HandleFailLoad() {
    LabelButton(false);
    Show(butApplyCancel, false);
    Show(parentContent, false);
    Show(textNoContent, true);
}

void OfferController::OnDisable() {
    // With request_ empty, a GetValue that still wakes finds its own request replaced and ends
    // without touching the dialog.
    if (request_) request_->Abort();
    request_.reset();
}

void OfferController::Accept() {
    const Kind& k = kind();
    // Only a record that passed the fetch's checks becomes active: never a stale or empty one.
    if (!k.valid(*k.fresh)) {
        HandleFailLoad();
        return;
    }
    LabelButton(true);
    *k.use = *k.fresh;
    k.save();
    k.reset();
    *k.autoGet = false;
}

Routine OfferController::GetValue() {
    const Kind& k = kind();
    WebForm form;
    form.AddField("table", k.table);
    const std::shared_ptr<WebRequest> request = WebRequests::PostForm(*k.link, form);
    request_ = request;
    // The limit is the player's wait: on a device game time and the clock agree; a headless run's
    // frames outpace the clock, and the service still gets its full time there.
    const auto started = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<float>(maxTime);
    float polled = 0.0f;
    // Ends early on an answer, otherwise once both clocks have passed maxTime: in 0.1 s steps up
    // to 10 s that is about a hundred waits, or more if the real clock lags behind.
    while (!request->isDone() && (polled < maxTime || std::chrono::steady_clock::now() - started < limit)) {
        polled += requestTime;
        co_await WaitForSeconds(requestTime);
    }
    // A newer fetch took over while this one waited: its answer is no longer wanted.
    if (request_ != request) co_return;
    // Cleared before the answer is handled, so Fetching() reads false from here on.
    request_.reset();
    std::string answer;
    if (!request->isDone()) {
        request->Abort();
        Debug::Log(std::string("No ") + k.what + " from " + WebAddress::ForLog(*k.link) + " in time");
    } else if (!request->succeeded()) {
        Debug::Log(std::string("Fetching the ") + k.what + " failed: " + request->error());
    } else {
        answer = request->text();
    }
    if (!Acceptable(answer)) {
        // An empty answer, "null" and the record last completed are refused without a log line.
        if (!answer.empty() && answer != "null" && answer != *k.old)
            Debug::Log(std::string("Refused a ") + k.what + " record: " + answer.substr(0, kMaxLoggedAnswer));
        HandleFailLoad();
        co_return;
    }
    *k.fresh = answer;
    ShowOffer(answer);
    LabelButton(false);
    // Accept reads fresh, so this has to follow the assignment above. Without autoGet the offer
    // waits for the button.
    if (*k.autoGet) Accept();
}

void OfferController::StartFetch() {
    if (request_) request_->Abort();
    request_.reset();
    StopAllCoroutines();
    // An inactive object starts no fetch, and the dialog keeps the look its caller gave it.
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(GetValue());
}

void OfferController::ShowOffer(const std::string& record) {
    Show(textNoContent, false);
    Show(butApplyCancel, true);
    Show(parentContent, true);
    SetValueContent(record);
}

void OfferController::LabelButton(bool cancel) {
    DialogText::Set(textApplyCancel, cancel ? AllLanguages::menuCancel : AllLanguages::menuApply);
    if (imageButApplyCancel) imageButApplyCancel->color = cancel ? colorCancel : colorApply;
}

// The label says which way the button works, in whichever language it was last written.
bool OfferController::LabelReadsCancel() const {
    // Without a label the active record decides: one in use means the button cancels.
    if (!textApplyCancel) return !kind().use->empty();
    const std::vector<std::string>& cancel = AllLanguages::menuCancel;
    return std::find(cancel.begin(), cancel.end(), textApplyCancel->text) != cancel.end();
}

bool OfferController::Acceptable(const std::string& answer) const {
    const Kind& k = kind();
    if (answer.empty() || answer == "null" || !k.valid(answer)) return false;
    // The record last completed is refused until a new day: with old "A" and isNew false, "A" is
    // dropped and a valid "B" taken; with isNew true both pass.
    return *k.isNew || answer != *k.old;
}

}  // namespace kv
