/*
 * Builds the dialogs, result stage, opponent panel and network object for online play, and hands
 * their widgets to the components that run them. Buttons reach those components by handler name.
 * The order of calls matters: BuildPanelViewEnemy has to run before BuildResultScreen and
 * BuildNetworkManager, which look for its component and its picture. BuildNetworkManager also
 * reads the find, room and network boxes from the page, so they must be stored there first; a
 * missing box or panel just leaves its links unset.
 */
#include "content/dialogs/OnlineDialogs.h"

#include "content/dialogs/DialogFrame.h"
#include "content/ui/IconPainter.h"
#include "content/ui/UiKit.h"
#include "meta/DialogText.h"
#include "meta/ColorBGWinLose.h"
#include "online/ButtonRoom.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageRoom.h"
#include "online/MessageResultOnline.h"
#include "online/NetworkMagnager.h"
#include "online/ScoreClient.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "run/TextLoading.h"
#include "platform/ui/ShapeSprites.h"
#include "run/PageMainGame.h"
#include "state/AllLanguages.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kOnlineCard{400.0f, 420.0f};
// Shared by the sender templates and the race camera's texture so the two sizes agree; 60 by 80 is
// the same 3:4 shape as the 84 by 112 picture on the opponent panel.
constexpr int kPictureWidth = 60, kPictureHeight = 80;

// Names are built from one stem: "MyAvatar" yields the well "WellMyAvatar" and the label
// "TextMyAvatar". BuildFindOpponents climbs from the returned image to the well and finds the
// label by that name, so both must change together.
Image* AvatarFrame(const char* name, Transform* parent, const Vector2& position, const char* caption) {
    GameObject* well = DialogFrame::Well(std::string("Well") + name, parent, DialogFrame::kCentre, position, {120.0f, 150.0f});
    Image* avatar = UiKit::Node(name, well->transform(), DialogFrame::kTop, {0.0f, -62.0f}, {100.0f, 100.0f})->AddComponent<Image>();
    avatar->sprite = IconPainter::Get("avatar");
    avatar->raycastTarget = false;
    DialogFrame::Label(std::string("Text") + name, well->transform(), DialogFrame::kBottom, {0.0f, 20.0f}, {112.0f, 30.0f}, 18)
        ->text = caption;
    return avatar;
}

// The template is switched off itself, so it stays idle even after BuildNetworkManager activates
// the manager above it.
GameObject* SenderTemplate(const char* name, Transform* parent) {
    GameObject* sender = GameObject::Create(name, parent);
    SendViewEnemyNew* view = sender->AddComponent<SendViewEnemyNew>();
    view->widthImage = kPictureWidth;
    view->heighImage = kPictureHeight;
    sender->SetActive(false);
    return sender;
}

// The well doubles as the field's background and target graphic. Its text ignores raycasts so that
// a press on the letters reaches the well.
InputField* NameField(const char* name, Transform* parent, const Vector2& position) {
    GameObject* well = DialogFrame::Well(name, parent, DialogFrame::kTop, position, {300.0f, 46.0f});
    InputField* field = well->AddComponent<InputField>();
    Text* text = DialogFrame::Label("Text", well->transform(), DialogFrame::kCentre, {0.0f, 0.0f}, {280.0f, 40.0f}, 22);
    text->raycastTarget = false;
    field->textComponent = text;
    field->characterLimit = 24;
    field->targetGraphic = well->GetComponent<Image>();
    return field;
}

Text* Caption(Transform* parent, const char* name, const Vector2& position, const char* text, float width = 90.0f) {
    Text* label = DialogFrame::Label(name, parent, DialogFrame::kTop, position, {width, 30.0f}, 18, Text::Anchor::MiddleLeft);
    label->text = text;
    return label;
}

// One row of the room list: players "1/2" and the room's name; the row joins that room.
GameObject* RoomRowTemplate(Transform* list, MessageNetwork* browser) {
    GameObject* row = DialogFrame::Well("Item", list, DialogFrame::kTop, {0.0f, -28.0f}, {330.0f, 48.0f});
    auto* room = row->AddComponent<ButtonRoom>();
    // The row keeps the browser's object, so a press handled by ButtonRoom can get back to the
    // dialog that lists the rooms.
    room->networkManagerBox = browser->gameObject();
    Button* button = row->AddComponent<Button>();
    button->targetGraphic = row->GetComponent<Image>();
    button->AddListener(Ref<Component>(room), "ClickButton");
    // Anchored to the left edge, with the member count anchored to the right. ButtonRoom gets no
    // pointer to either label, so their names are the way to find them.
    DialogFrame::Label("Name", row->transform(), {0.0f, 0.5f}, {120.0f, 0.0f}, {220.0f, 40.0f}, 22, Text::Anchor::MiddleLeft);
    DialogFrame::Label("Member", row->transform(), {1.0f, 0.5f}, {-40.0f, 0.0f}, {70.0f, 40.0f}, 22);
    return row;
}

// The multiplayer ranking's list: "Content" holds the row "Item" with "Index", "Avatar", "Name", "Score".
GameObject* MultiplayerListTemplate(Transform* parent) {
    // Built once and left inactive as a pattern; the browser gets the list root alone, so
    // "Content", "Item" and the row's labels are reached by name. The texts set here are
    // placeholders.
    GameObject* list = UiKit::Node("ListTempMultiPlayer", parent, DialogFrame::kCentre, {0.0f, 0.0f}, {380.0f, 440.0f});
    GameObject* content = UiKit::Root("Content", list->transform());
    GameObject* item = DialogFrame::Well("Item", content->transform(), DialogFrame::kTop, {0.0f, -22.0f}, {370.0f, 42.0f});
    Transform* row = item->transform();
    DialogFrame::Label("Index", row, {0.0f, 0.5f}, {24.0f, 0.0f}, {40.0f, 36.0f}, 20)->text = "1";
    DialogFrame::Icon("Avatar", row, "avatar", {0.0f, 0.5f}, {66.0f, 0.0f}, 32.0f, P::ink);
    DialogFrame::Label("Name", row, {0.0f, 0.5f}, {170.0f, 0.0f}, {170.0f, 36.0f}, 20, Text::Anchor::MiddleLeft)->text = "-";
    DialogFrame::Label("Score", row, {1.0f, 0.5f}, {-46.0f, 0.0f}, {80.0f, 36.0f}, 20, Text::Anchor::MiddleRight)->text = "0";
    list->SetActive(false);
    return list;
}

}  // namespace

// Both panels occupy the same place in the card, and the ranking starts inactive, so the rooms
// show first. Each panel pairs a loading text with a content object that starts hidden: the A
// fields belong to the rooms, the B fields to the ranking.
GameObject* OnlineDialogs::BuildNetworkBox(Transform* canvas) {
    GameObject* box = DialogFrame::Box("NetworkBox", canvas);
    auto* browser = box->AddComponent<MessageNetwork>();
    GameObject* card = DialogFrame::Card(box, {420.0f, 600.0f}, P::blue);
    DialogText::Set(DialogFrame::TitleOf(card), AllLanguages::menuOnline);
    DialogFrame::CloseButton(card, browser, "ButtonCloseBox");
    Transform* c = card->transform();
    DialogFrame::BigButton("ButtonNetwork", c, "globe", DialogFrame::kTop, {-60.0f, -100.0f}, {100.0f, 48.0f}, P::blue,
                           browser, "ButtonNetwork", false);
    DialogFrame::BigButton("ButtonRanking", c, "trophy", DialogFrame::kTop, {60.0f, -100.0f}, {100.0f, 48.0f}, P::gold,
                           browser, "ButtonRanking", false);

    GameObject* rooms = UiKit::Node("PanelNetwork", c, DialogFrame::kCentre, {0.0f, -30.0f}, {400.0f, 460.0f});
    browser->panelNetwork = rooms;
    Transform* r = rooms->transform();
    Text* loading = DialogFrame::Label("LoadingTextA", r, DialogFrame::kCentre, {0.0f, 0.0f}, {300.0f, 40.0f}, 24);
    // Added to the label's own object, so deactivating loadingTextA hides the text and stops this
    // component with it.
    auto* dots = loading->gameObject()->AddComponent<TextLoading>();
    dots->textLoading = loading;
    browser->loadingTextA = loading->gameObject();
    GameObject* content = UiKit::Node("ContentFullA", r, DialogFrame::kCentre, {0.0f, 0.0f}, {400.0f, 460.0f});
    browser->contentFullA = content;
    Transform* f = content->transform();
    DialogText::Set(Caption(f, "TextNamePlay", {-150.0f, -10.0f}, "", 120.0f), AllLanguages::onlineName);
    browser->inputNamePlay = NameField("InputNamePlay", f, {40.0f, -10.0f});
    DialogText::Set(Caption(f, "TextNameRoom", {-150.0f, -62.0f}, "", 120.0f), AllLanguages::onlineRoom);
    browser->inputNameRoom = NameField("InputNameRoom", f, {40.0f, -62.0f});
    DialogFrame::Made create = DialogFrame::BigButton("ButtonCreateRoom", f, "", DialogFrame::kTop, {-90.0f, -122.0f},
                                                      {160.0f, 52.0f}, P::green, browser, "ButtonCreateRoom");
    DialogText::Set(create.caption, AllLanguages::onlineCreate);
    DialogFrame::Made random = DialogFrame::BigButton("ButtonJoinRandom", f, "", DialogFrame::kTop, {90.0f, -122.0f},
                                                      {160.0f, 52.0f}, P::blue, browser, "ButtonJoinRandom");
    DialogText::Set(random.caption, AllLanguages::onlineRandom);
    GameObject* list = DialogFrame::Well("ContentListRoom", f, DialogFrame::kBottom, {0.0f, 140.0f}, {350.0f, 270.0f});
    // The pattern row stays inside the list as an inactive child, so code that walks or empties
    // contentListRoom has to allow for it.
    RoomRowTemplate(list->transform(), browser)->SetActive(false);
    browser->contentListRoom = list;
    content->SetActive(false);

    GameObject* ranking = UiKit::Node("PanelRanking", c, DialogFrame::kCentre, {0.0f, -30.0f}, {400.0f, 460.0f});
    Text* loadingB = DialogFrame::Label("LoadingTextB", ranking->transform(), DialogFrame::kCentre, {0.0f, 0.0f},
                                        {300.0f, 40.0f}, 24);
    auto* dotsB = loadingB->gameObject()->AddComponent<TextLoading>();
    dotsB->textLoading = loadingB;
    browser->loadingTextB = loadingB->gameObject();
    browser->contentFullB = UiKit::Node("ContentFullB", ranking->transform(), DialogFrame::kCentre, {0.0f, 0.0f},
                                        {400.0f, 460.0f});
    browser->contentFullB->SetActive(false);
    browser->listTempMultiPlayer = MultiplayerListTemplate(ranking->transform());
    browser->pointListMultiPlayer = Vector3(0.0f, 0.0f, 0.0f);
    auto* scores = ranking->AddComponent<ScoreClient>();
    // A Ref can be tested for a missing target, which a captured raw pointer could not. Boards
    // other than multiplayer are ignored.
    Ref<MessageNetwork> owner = browser;
    scores->onList = [owner](ScoreBoard board, const std::vector<RankingRow>& rows) {
        if (owner && board == ScoreBoard::multiplayer) owner->OnMultiplayerList(rows);
    };
    browser->scoreClient = scores;
    // Switched off after ScoreClient and its callback are in place, so opening the panel finds
    // them ready.
    ranking->SetActive(false);
    browser->panelRanking = ranking;

    // A strip for short messages, shared by both panels because it hangs from the card and not
    // from either of them.
    GameObject* notice = DialogFrame::Well("QuickMessageBox", c, DialogFrame::kBottom, {0.0f, 60.0f}, {380.0f, 80.0f});
    browser->textContentMessage =
        DialogFrame::Label("TextContentMessage", notice->transform(), DialogFrame::kCentre, {0.0f, 0.0f}, {360.0f, 72.0f}, 20);
    browser->textContentMessage->wrap = true;
    notice->SetActive(false);
    browser->quickMessageBox = notice;
    return box;
}

GameObject* OnlineDialogs::BuildRoomBox(Transform* canvas) {
    GameObject* box = DialogFrame::Box("RoomBox", canvas);
    auto* room = box->AddComponent<MessageRoom>();
    GameObject* card = DialogFrame::Card(box, {400.0f, 360.0f}, P::green);
    // The title goes to MessageRoom instead of DialogText, so the component decides what it says.
    room->textTitleMessage = DialogFrame::TitleOf(card);
    DialogFrame::CloseButton(card, room, "ButtonClose");
    Transform* c = card->transform();
    GameObject* well = DialogFrame::Well("WellCompetitor", c, DialogFrame::kCentre, {0.0f, 30.0f}, {320.0f, 90.0f});
    DialogFrame::Icon("IconCompetitor", well->transform(), "avatar", {0.0f, 0.5f}, {46.0f, 0.0f}, 60.0f, P::ink);
    room->nameCompetitor = DialogFrame::Label("NameCompetitor", well->transform(), DialogFrame::kCentre, {30.0f, 0.0f},
                                              {220.0f, 60.0f}, 26);
    DialogFrame::Made kick = DialogFrame::BigButton("ButtonKick", c, "close", DialogFrame::kBottom, {-90.0f, 56.0f},
                                                    {150.0f, 64.0f}, P::red, room, "ButtonKick", false);
    DialogFrame::Made start = DialogFrame::BigButton("ButtonStart", c, "flag", DialogFrame::kBottom, {90.0f, 56.0f},
                                                     {150.0f, 64.0f}, P::green, room, "ButtonStart", false);
    room->butKick = kick.button;
    room->butStart = start.button;
    // Has to follow the assignments of the title, name and buttons, so that whatever it resets is
    // already there.
    room->ResetDefault();
    return box;
}

GameObject* OnlineDialogs::BuildFindOpponents(Transform* canvas) {
    GameObject* box = DialogFrame::Box("FindOpponentsBox", canvas);
    auto* finder = box->AddComponent<MessageFindOpponent>();
    GameObject* card = DialogFrame::Card(box, kOnlineCard, P::blue);
    Text* title = DialogFrame::TitleOf(card);
    title->gameObject()->SetName("TextFindOpponents");
    DialogText::Set(title, AllLanguages::menuFindOpponents);
    DialogFrame::CloseButton(card, finder, "ButtonCloseBox");
    Transform* c = card->transform();
    finder->myAvatar = AvatarFrame("MyAvatar", c, {-120.0f, 30.0f}, "");
    // Climbs from the image to its well, then down to the label that AvatarFrame named. The
    // lookups are used unchecked, so the names must match exactly.
    DialogText::Set(finder->myAvatar->transform()->parent()->Find("TextMyAvatar")->gameObject()->GetComponent<Text>(),
                    AllLanguages::onlineYou);
    finder->enemyAvatar = AvatarFrame("EnemyAvatar", c, {120.0f, 30.0f}, "?");
    DialogText::Set(finder->enemyAvatar->transform()->parent()->Find("TextEnemyAvatar")->gameObject()->GetComponent<Text>(),
                    AllLanguages::menuCompititor);
    GameObject* spinner = UiKit::Node("IconLoading", c, DialogFrame::kCentre, {0.0f, 30.0f}, {70.0f, 70.0f});
    Image* ring = spinner->AddComponent<Image>();
    ring->sprite = ShapeSprites::Disc();
    // Filling 0.7 of the circle leaves a gap of 108 degrees, which makes turning visible on an
    // otherwise even disc.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0.7f;
    ring->color = P::gold;
    finder->iconLoading = spinner;
    // Takes the same centre spot as the spinner and starts hidden, so the two are meant to be
    // shown in turn.
    GameObject* number = UiKit::Node("NumLoading", c, DialogFrame::kCentre, {0.0f, 30.0f}, {80.0f, 80.0f});
    finder->textCount = DialogFrame::Label("TextCount", number->transform(), DialogFrame::kCentre, {0.0f, 0.0f}, {80.0f, 80.0f}, 60);
    finder->textCount->text = "3";
    finder->numLoading = number;
    number->SetActive(false);
    finder->textStatus = DialogFrame::Label("TextStatus", c, DialogFrame::kBottom, {0.0f, 112.0f}, {360.0f, 40.0f}, 22);
    finder->textStatus->gameObject()->SetActive(false);
    // The way to the room browser, for a named room: under the status, clear of the title.
    DialogFrame::BigButton("ButtonOpenRooms", c, "flag", DialogFrame::kBottom, {0.0f, 48.0f}, {58.0f, 58.0f}, P::gold, finder,
                           "ButtonOpenRooms", false);
    return box;
}

void OnlineDialogs::BuildResultScreen(PageMainGame* page, Transform* canvas) {
    // The page stores the root alone. No pointer to "Line" or its labels is kept, so their names
    // must stay as they are for code that looks them up.
    GameObject* words = UiKit::Root("PanelTextEffectWinLose", canvas);
    UiKit::Panel("Background", words->transform(), DialogFrame::kTop, {0.0f, -230.0f}, {480.0f, 200.0f}, Rgba(6, 12, 32, 150));
    GameObject* line = UiKit::Node("Line", words->transform(), DialogFrame::kTop, {0.0f, -230.0f}, {480.0f, 200.0f});
    DialogFrame::Label("TextResult", line->transform(), DialogFrame::kTop, {0.0f, -50.0f}, {460.0f, 90.0f}, 64);
    DialogFrame::Label("TextTitle", line->transform(), DialogFrame::kTop, {0.0f, -120.0f}, {460.0f, 40.0f}, 28);
    DialogFrame::Label("TextCoins", line->transform(), DialogFrame::kTop, {0.0f, -165.0f}, {460.0f, 40.0f}, 28)->color = P::gold;
    words->SetActive(false);
    page->panelTextEffectWinLose = words;

    // The stage faces the camera a few metres ahead of it, below the words.
    GameObject* stage = GameObject::Create("ParentResultOnline", page->gameObject()->transform());
    // Five units ahead of the page's object and turned half round, so the stage's +z points back
    // at the camera and negative z lies farther away. The wall at -2 ends up at depth 7, the glow
    // at -1.9 just in front of it at 6.9.
    stage->transform()->SetLocalPosition(Vector3(0.0f, -1.4f, 5.0f));
    stage->transform()->SetLocalRotation(EulerToQuaternion(Vector3(0.0f, 180.0f, 0.0f)));
    GameObject* backdrop = GameObject::Create("BGWinLose", stage->transform());
    auto* colors = backdrop->AddComponent<ColorBGWinLose>();
    // Each build makes its own two materials. ColorBGWinLose and the meshes below share them, so a
    // colour set on them shows on the wall and glow and nowhere else.
    colors->matBackground = Material::Create();
    colors->matGlow = Material::Create();
    // Unlit, so the scene's lights do not alter the colours chosen below.
    colors->matBackground->lit = colors->matGlow->lit = false;
    colors->winBackground = Rgba(28, 120, 60);
    colors->loseBackground = Rgba(120, 28, 40);
    colors->winGlow = Rgba(150, 240, 150);
    colors->loseGlow = Rgba(250, 150, 150);
    // A wall behind the hero and a round glow at its feet's height, both facing the camera.
    auto facing = [&](const char* name, std::shared_ptr<Mesh> mesh, float z, const std::shared_ptr<Material>& material) {
        GameObject* q = GameObject::Create(name, backdrop->transform());
        q->transform()->SetLocalPosition(Vector3(0.0f, 1.2f, z));
        // The meshes lie flat when made; a quarter turn about x brings their upward side onto the
        // stage's +z, which faces the camera.
        q->transform()->SetLocalRotation(EulerToQuaternion(Vector3(90.0f, 0.0f, 0.0f)));
        q->AddComponent<MeshRenderer>(std::move(mesh), material);
    };
    facing("Background", MeshBuilder::Plane(14.0f, 14.0f), -2.0f, colors->matBackground);
    facing("Glow", MeshBuilder::Cylinder(1.5f, 0.02f, 40), -1.9f, colors->matGlow);
    stage->SetActive(false);
    page->parentResultOnline = stage;
    // The backdrop is passed on when the panel already carries its effect component; if the panel
    // comes later, backgroundResult stays unset.
    if (auto* effect = page->panelViewEnemy ? page->panelViewEnemy->GetComponent<RunEffectViewEnemy>() : nullptr)
        effect->backgroundResult = backdrop;
}

GameObject* OnlineDialogs::BuildResultOnline(Transform* canvas) {
    // A bare root without a card, so the single button covers little of the result stage.
    GameObject* box = UiKit::Root("ResultOnlineBox", canvas);
    auto* result = box->AddComponent<MessageResultOnline>();
    DialogFrame::Made okay = DialogFrame::BigButton("ButtonOkay", box->transform(), "", DialogFrame::kBottom,
                                                    {0.0f, 110.0f}, {220.0f, 76.0f}, P::green, result, "ButtonOkayClick");
    result->textButOkay = okay.caption;
    DialogText::Set(okay.caption, AllLanguages::playBonusButton);
    // Root is used instead of DialogFrame::Box, so the starting state is set by hand here.
    box->SetActive(false);
    return box;
}

// Equips a panel that the caller has already made. BuildNetworkManager searches it for the name
// "ImageCheck" to set imageShowLive, so renaming that picture would cut off the live view without
// an error.
void OnlineDialogs::BuildPanelViewEnemy(GameObject* panel) {
    auto* effect = panel->AddComponent<RunEffectViewEnemy>();
    Transform* p = panel->transform();
    // The opponent's screen, at the picture's own 3:4 shape.
    Image* live = UiKit::Node("ImageCheck", p, DialogFrame::kTop, {0.0f, -64.0f}, {84.0f, 112.0f})->AddComponent<Image>();
    live->raycastTarget = false;
    // Has no sprite yet, so the tint gives a dim plate behind the loading text.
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
    // Kept inactive while its fields are filled, so the component does not start with half of them
    // unset; the last step switches it on.
    manager->SetActive(false);
    auto* network = manager->AddComponent<NetworkMagnager>();
    network->messageFindBox = page->findOpponentsBox;
    // Gives the finder its way to the room browser, and below it the browser its way to the room
    // box and back to the finder.
    if (auto* finder = page->findOpponentsBox ? page->findOpponentsBox->GetComponent<MessageFindOpponent>() : nullptr)
        finder->roomBrowser = page->networkBox;
    if (auto* browser = page->networkBox ? page->networkBox->GetComponent<MessageNetwork>() : nullptr) {
        browser->roomBox = page->roomBox;
        browser->messageFindBox = page->findOpponentsBox;
    }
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
    // Copies the lens and the layer mask once. The camera is a child of the page's object with no
    // offset, so it follows the player's view; a later change to the main camera's settings does
    // not reach it.
    if (auto* main = page->gameObject()->GetComponent<Camera>()) {
        camera->fieldOfView = main->fieldOfView;
        camera->farClipPlane = main->farClipPlane;
        camera->cullingMask = main->cullingMask;
    }
    camera->depth = -10.0f;
    // Rendering into a texture keeps this view off the screen, at the size the sender templates
    // are given.
    camera->targetTexture = RenderTexture::Create(kPictureWidth, kPictureHeight);
    // Left off so that the scene is not drawn a second time until NetworkMagnager, which holds the
    // object, switches it on.
    race->SetActive(false);
    network->cameraRender = race;
    manager->SetActive(true);
    return manager;
}

}  // namespace kv
