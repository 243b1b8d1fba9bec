/*
 * Builds the sharing box for a recorded video: a thumbnail in a portrait well, the file's path,
 * and buttons to play it, open its folder and copy the path. MessageShareVideo receives the
 * presses and gets pointers to the picture and labels, whose content it has to supply. Its
 * Register call comes last, when these fields are bound.
 */
#include "content/dialogs/ShareVideoDialog.h"

#include "content/dialogs/DialogFrame.h"
#include "content/ui/UiKit.h"
#include "meta/MessageShareVideo.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kShareCard{420.0f, 600.0f};
}  // namespace

GameObject* BuildMessageShareVideo(Transform* canvas) {
    GameObject* box = DialogFrame::Box("ShareVideoBox", canvas);
    auto* share = box->AddComponent<MessageShareVideo>();
    GameObject* card = DialogFrame::Card(box, kShareCard, P::red);
    share->textTitle = DialogFrame::TitleOf(card);
    // The close button is renamed so that it can be told apart by name from those of other boxes.
    DialogFrame::CloseButton(card, share, "ButtonCloseClick")->gameObject()->SetName("ButtonCloseShare");
    Transform* body = card->transform();
    // The first frame, at the video's portrait shape.
    GameObject* well = DialogFrame::Well("WellThumbnail", body, DialogFrame::kTop, {0.0f, -200.0f}, {150.0f, 240.0f});
    // The picture is 12 smaller than the well both ways, which leaves a rim of 6 all round.
    Image* thumb = UiKit::Icon("ImageThumbnail", well->transform(), "video", DialogFrame::kCentre, {0.0f, 0.0f},
                               {138.0f, 228.0f}, P::ink);
    // Keeps a frame of other proportions from being stretched; it is fitted inside the 138 by 228
    // area instead.
    thumb->preserveAspect = true;
    share->imgThumbnail = thumb;
    share->textPath = DialogFrame::Label("TextVideoPath", body, DialogFrame::kCentre, {0.0f, -42.0f}, {380.0f, 60.0f}, 16);
    // The three buttons are 62 high and 72 apart, at 190, 118 and 46 from the bottom, so 10 stays
    // free between them.
    share->textPlay = DialogFrame::BigButton("ButtonPlayVideo", body, "play", DialogFrame::kBottom, {0.0f, 190.0f},
                                             {300.0f, 62.0f}, P::green, share, "ButtonPlayClick").caption;
    share->textFolder = DialogFrame::BigButton("ButtonOpenFolder", body, "", DialogFrame::kBottom, {0.0f, 118.0f},
                                               {300.0f, 62.0f}, P::blue, share, "ButtonFolderClick").caption;
    share->textCopy = DialogFrame::BigButton("ButtonCopyPath", body, "", DialogFrame::kBottom, {0.0f, 46.0f},
                                             {300.0f, 62.0f}, P::header, share, "ButtonCopyClick").caption;
    // Must follow the assignments above, so that the component is complete once it is registered.
    share->Register();
    return box;
}

}  // namespace kv
