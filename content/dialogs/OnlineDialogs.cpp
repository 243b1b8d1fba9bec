#include "content/dialogs/OnlineDialogs.h"

#include "content/dialogs/DialogFrame.h"
#include "content/ui/IconPainter.h"
#include "content/ui/UiKit.h"
#include "meta/DialogText.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageResultOnline.h"
#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeSprites.h"
#include "run/PageMainGame.h"
#include "state/AllLanguages.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kCard{400.0f, 420.0f};
constexpr int kPictureWidth = 60, kPictureHeight = 80;

Image* AvatarFrame(const char* name, Transform* parent, const Vector2& position, const char* caption) {
    GameObject* well = DialogFrame::Well(std::string("Well") + name, parent, DialogFrame::kCentre, position, {120.0f, 150.0f});
    Image* avatar = UiKit::Node(name, well->transform(), DialogFrame::kTop, {0.0f, -62.0f}, {100.0f, 100.0f})->AddComponent<Image>();
    avatar->sprite = IconPainter::Get("avatar");
    avatar->raycastTarget = false;
    DialogFrame::Label(std::string("Text") + name, well->transform(), DialogFrame::kBottom, {0.0f, 20.0f}, {112.0f, 30.0f}, 18)
        ->text = caption;
    return avatar;
}

GameObject* SenderTemplate(const char* name, Transform* parent) {
    GameObject* sender = GameObject::Create(name, parent);
    SendViewEnemyNew* view = sender->AddComponent<SendViewEnemyNew>();
    view->widthImage = kPictureWidth;
    view->heighImage = kPictureHeight;
    sender->SetActive(false);
    return sender;
}

}  // namespace

GameObject* OnlineDialogs::BuildFindOpponents(Transform* canvas) {
    GameObject* box = DialogFrame::Box("FindOpponentsBox", canvas);
    auto* finder = box->AddComponent<MessageFindOpponent>();
    GameObject* card = DialogFrame::Card(box, kCard, P::blue);
    Text* title = DialogFrame::TitleOf(card);
    title->gameObject()->SetName("TextFindOpponents");
    DialogText::Set(title, AllLanguages::menuFindOpponents);
    DialogFrame::CloseButton(card, finder, "ButtonCloseBox");
    Transform* c = card->transform();
    finder->myAvatar = AvatarFrame("MyAvatar", c, {-120.0f, 10.0f}, "YOU");
    finder->enemyAvatar = AvatarFrame("EnemyAvatar", c, {120.0f, 10.0f}, "?");
    DialogText::Set(finder->enemyAvatar->transform()->parent()->Find("TextEnemyAvatar")->gameObject()->GetComponent<Text>(),
                    AllLanguages::menuCompititor);
    GameObject* spinner = UiKit::Node("IconLoading", c, DialogFrame::kCentre, {0.0f, 10.0f}, {70.0f, 70.0f});
    Image* ring = spinner->AddComponent<Image>();
    ring->sprite = ShapeSprites::Disc();
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0.7f;
    ring->color = P::gold;
    finder->iconLoading = spinner;
    GameObject* number = UiKit::Node("NumLoading", c, DialogFrame::kCentre, {0.0f, 10.0f}, {80.0f, 80.0f});
    finder->textCount = DialogFrame::Label("TextCount", number->transform(), DialogFrame::kCentre, {0.0f, 0.0f}, {80.0f, 80.0f}, 60);
    finder->textCount->text = "3";
    finder->numLoading = number;
    number->SetActive(false);
    finder->textStatus = DialogFrame::Label("TextStatus", c, DialogFrame::kBottom, {0.0f, 60.0f}, {360.0f, 40.0f}, 22);
    finder->textStatus->gameObject()->SetActive(false);
    return box;
}

GameObject* OnlineDialogs::BuildResultOnline(Transform* canvas) {
    GameObject* box = UiKit::Root("ResultOnlineBox", canvas);
    auto* result = box->AddComponent<MessageResultOnline>();
    DialogFrame::Made okay = DialogFrame::BigButton("ButtonOkay", box->transform(), "", DialogFrame::kBottom,
                                                    {0.0f, 110.0f}, {220.0f, 76.0f}, P::green, result, "ButtonOkayClick");
    result->textButOkay = okay.caption;
    DialogText::Set(okay.caption, AllLanguages::playBonusButton);
    box->SetActive(false);
    return box;
}

void OnlineDialogs::BuildPanelViewEnemy(GameObject* panel) {
    auto* effect = panel->AddComponent<RunEffectViewEnemy>();
    Transform* p = panel->transform();
    // The opponent's screen, at the picture's own 3:4 shape.
    Image* live = UiKit::Node("ImageCheck", p, DialogFrame::kTop, {0.0f, -64.0f}, {84.0f, 112.0f})->AddComponent<Image>();
    live->raycastTarget = false;
    live->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    effect->imageCheck = live;
    Text* loading = UiKit::Label("ImageLoading", live->transform(), DialogFrame::kCentre, {0.0f, 0.0f}, {84.0f, 30.0f}, 16);
    DialogText::Set(loading, AllLanguages::topLoading);
    effect->imageLoading = loading->gameObject();
    Image* avatar = UiKit::Node("AvatarEnemy", p, DialogFrame::kBottom, {0.0f, 22.0f}, {36.0f, 36.0f})->AddComponent<Image>();
    avatar->sprite = IconPainter::Get("avatar");
    avatar->raycastTarget = false;
    effect->avatarEnemy = avatar;
    Text* message = UiKit::Label("TextMessage", p, DialogFrame::kCentre, {0.0f, 0.0f}, {120.0f, 110.0f}, 30);
    message->gameObject()->SetActive(false);
    effect->textMessage = message;
}

GameObject* OnlineDialogs::BuildNetworkManager(PageMainGame* page) {
    GameObject* manager = GameObject::Create("NetworkManager");
    manager->SetActive(false);
    auto* network = manager->AddComponent<NetworkMagnager>();
    network->messageFindBox = page->findOpponentsBox;
    network->networkBox = page->networkBox;
    network->roomBox = page->roomBox;
    network->tranSyncServer = SenderTemplate("PreSyncServer", manager->transform());
    network->tranSyncClient = SenderTemplate("PreSyncClient", manager->transform());
    if (page->panelViewEnemy)
        if (Transform* live = page->panelViewEnemy->transform()->Find("ImageCheck"))
            network->imageShowLive = live->gameObject()->GetComponent<Image>();
    // The race camera sees what the player sees, from the same place, into the small picture.
    GameObject* race = GameObject::Create("CameraRender", page->gameObject()->transform());
    auto* camera = race->AddComponent<Camera>();
    if (auto* main = page->gameObject()->GetComponent<Camera>()) {
        camera->fieldOfView = main->fieldOfView;
        camera->farClipPlane = main->farClipPlane;
        camera->cullingMask = main->cullingMask;
    }
    camera->depth = -10.0f;
    camera->targetTexture = RenderTexture::Create(kPictureWidth, kPictureHeight);
    race->SetActive(false);
    network->cameraRender = race;
    manager->SetActive(true);
    return manager;
}

}  // namespace kv
