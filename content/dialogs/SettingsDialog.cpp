/*
 * Builds the settings box as a card with a column of rows and two buttons at its foot. MakeRow
 * creates a row's panel, icon and caption, and then a pill button, a plain value well or the
 * slider is placed at its right end. BuildRows stores the captions and value texts in
 * MessageSetting, which is also the receiver of the presses, so the component has to exist before
 * the rows are made. No setting is read or changed here; the builder only connects the widgets to
 * the component.
 */
#include "content/dialogs/SettingsDialog.h"

#include <string>

#include "content/dialogs/DialogFrame.h"
#include "content/ui/UiKit.h"
#include "meta/MessageSetting.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Slider.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kCard{448.0f, 656.0f};
// Rows are 52 high and 58 apart, so 6 stays free between them. The eighth row, index 7, is centred
// at -112 - 406 = -518 and ends at -544, while the buttons at the foot start at -570 on the 656
// high card. A ninth row would run into them, so adding one means changing these numbers too.
constexpr float kRowWidth = 404.0f, kRowHeight = 52.0f, kRowStep = 58.0f, kFirstRow = -112.0f;
constexpr Vector2 kPill{176.0f, 40.0f};
// Measured from the row's right edge to the pill's centre: -88 - 8 = -96, which keeps the pill 8
// inside the row.
constexpr float kPillX = -kPill.x * 0.5f - 8.0f;

// Carries the two things the value builders and BuildRows need from a finished row; the objects
// themselves belong to the scene tree.
struct Row {
    Transform* panel = nullptr;
    Text* caption = nullptr;
};

// The index alone decides the height on the card: index 3 gives -112 - 174 = -286. Two rows with
// the same index would cover each other. The name becomes part of the object names, "Row" and
// "Text" in front of it.
Row MakeRow(Transform* card, int index, const std::string& name, const std::string& icon) {
    GameObject* panel = UiKit::Panel("Row" + name, card, DialogFrame::kTop, {0.0f, kFirstRow - kRowStep * index},
                                     {kRowWidth, kRowHeight}, P::row);
    DialogFrame::Icon("Icon", panel->transform(), icon, {0.0f, 0.5f}, {26.0f, 0.0f}, 30.0f, P::gold);
    Row row{panel->transform(), nullptr};
    row.caption = DialogFrame::Label("Text" + name, panel->transform(), {0.0f, 0.5f}, {120.0f, 0.0f},
                                     {148.0f, kRowHeight - 10.0f}, 19, Text::Anchor::MiddleLeft);
    return row;
}

// The value of a setting on a pill at the row's right; pressing it changes the setting.
Text* ValuePill(const Row& row, const std::string& name, MessageSetting* setting, const std::string& method) {
    // The button's object is named "Button" plus the name, and BuildRows relies on this to find
    // the language button again.
    Text* value = DialogFrame::BigButton("Button" + name, row.panel, "", {1.0f, 0.5f}, {kPillX, 0.0f}, kPill, P::blue,
                                         setting, method).caption;
    value->fontSize = value->maxSize = 20;
    return value;
}

// A value that is only shown.
Text* ValueShown(const Row& row, const std::string& name) {
    // Uses the pill's position and size so the values line up in one column, but with a well in
    // place of a button, so there is nothing to press.
    GameObject* well = DialogFrame::Well("Well" + name, row.panel, {1.0f, 0.5f}, {kPillX, 0.0f}, kPill);
    return DialogFrame::Label("Value" + name, well->transform(), DialogFrame::kCentre, {0.0f, 0.0f},
                              {kPill.x - 16.0f, kPill.y - 12.0f}, 20);
}

Slider* SensitivitySlider(const Row& row, MessageSetting* setting) {
    GameObject* node = UiKit::Node("SliderSensitivity", row.panel, {1.0f, 0.5f}, {kPillX, 0.0f}, {kPill.x - 12.0f, 40.0f});
    // A fully transparent image gives the 40 high node a surface for the pointer, since the
    // visible track is only 14 high.
    node->AddComponent<Image>()->color = Color(0.0f);
    GameObject* track = UiKit::Panel("Track", node->transform(), DialogFrame::kCentre, {0.0f, 0.0f},
                                     {kPill.x - 12.0f, 14.0f}, P::well);
    GameObject* fill = UiKit::Panel("Fill", track->transform(), DialogFrame::kCentre, {0.0f, 0.0f}, {0.0f, 0.0f}, P::gold);
    // The fill is created with no size and then stretched over the track, so its extent comes from
    // its anchors, not from the size passed above.
    fill->GetComponent<RectTransform>()->Stretch();
    GameObject* handle = UiKit::Node("Handle", node->transform(), {0.0f, 0.5f}, {0.0f, 0.0f}, {30.0f, 30.0f});
    Image* knob = handle->AddComponent<Image>();
    knob->sprite = ShapeSprites::Disc();
    knob->color = P::ink;
    // The knob is no raycast target, so a press on it reaches the slider's own node behind it.
    knob->raycastTarget = false;
    Slider* slider = node->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    // The listener keeps a Ref and tests it on each call, so a slider change does nothing when the
    // Ref is empty.
    Ref<MessageSetting> target = setting;
    slider->AddListener([target](float value) {
        if (target) target->SliderSensitivity(value);
    });
    return slider;
}

// The indices run from 0 at the top to 7 at the bottom and must stay unique and without gaps. To
// move a row, change its index; the order of the statements does not affect the layout.
void BuildRows(Transform* card, MessageSetting* s) {
    Row language = MakeRow(card, 0, "Language", "globe");
    s->textLanguage = language.caption;
    s->valueLanguage = ValuePill(language, "Language", s, "ButtonLanguageClick");
    // The flag has to sit on the button's face, which is reached by name: "ButtonLanguage" comes
    // from ValuePill and "Face" from DialogFrame::BigButton. Neither lookup is tested, so renaming
    // either object breaks this line.
    Transform* face = language.panel->Find("ButtonLanguage")->Find("Face");
    s->iconFlag = DialogFrame::Icon("IconFlag", face, "flag", {0.0f, 0.5f}, {24.0f, 0.0f}, 28.0f, P::ink);
    Row music = MakeRow(card, 1, "BGMusic", "note");
    s->textBGMusic = music.caption;
    s->valueVolumeBG = ValuePill(music, "VolumeBG", s, "ButtonVolumeBGClick");
    Row sound = MakeRow(card, 2, "AGMusic", "speaker");
    s->textAGMusic = sound.caption;
    s->valueVolumeAT = ValuePill(sound, "VolumeAT", s, "ButtonVolumeATClick");
    Row effect = MakeRow(card, 3, "LevelEffect", "sparkle");
    s->textLevelEffect = effect.caption;
    s->valueReducedEffect = ValuePill(effect, "ReducedEffect", s, "ButtonReducedEffects");
    Row sky = MakeRow(card, 4, "SkyEffect", "cloud");
    s->textSkyEffect = sky.caption;
    // The sky effect is the one row whose value is shown but cannot be pressed.
    s->valueSkyEffect = ValueShown(sky, "SkyEffect");
    Row sensitivity = MakeRow(card, 5, "Sensitivity", "swipe");
    s->textSensitivity = sensitivity.caption;
    s->sliderSensitivity = SensitivitySlider(sensitivity, s);
    Row competitor = MakeRow(card, 6, "Competitor", "people");
    s->textCompetitor = competitor.caption;
    s->valueCountryEnemy = ValuePill(competitor, "CountryEnemy", s, "ButtonCountryEnemy");
    Row curved = MakeRow(card, 7, "CurvedWorld", "curve");
    s->textCurvedWorld = curved.caption;
    s->valueCurvedWorld = ValuePill(curved, "CurvedWorld", s, "ButtonCurvedWorld");
}

}  // namespace

GameObject* BuildMessageSetting(Transform* canvas) {
    GameObject* box = DialogFrame::Box("MesSetting", canvas);
    MessageSetting* setting = box->AddComponent<MessageSetting>();
    GameObject* card = DialogFrame::Card(box, kCard, P::header);
    setting->textTitle = DialogFrame::TitleOf(card);
    DialogFrame::CloseButton(card, setting, "ButtonCloseMessage");
    BuildRows(card->transform(), setting);
    // The two buttons are centred 104 either side of the middle and 196 wide, so 12 lies between
    // them and 22 remains to each side of the card.
    setting->textButtonPrivacyPolicy = DialogFrame::BigButton("ButtonPrivacyPolicy", card->transform(), "shield",
                                                              DialogFrame::kBottom, {-104.0f, 52.0f}, {196.0f, 68.0f},
                                                              P::blue, setting, "ButtonPrivacyPolicy").caption;
    setting->textButtonQuitGame = DialogFrame::BigButton("ButtonQuitGame", card->transform(), "power",
                                                         DialogFrame::kBottom, {104.0f, 52.0f}, {196.0f, 68.0f}, P::red,
                                                         setting, "ButtonQuitGame").caption;
    return box;
}

}  // namespace kv
