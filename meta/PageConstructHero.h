#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class AudioClip;
class AudioSource;
class Image;
class PageMainGame;
class Text;

// The hero construction page, on the page root's child "MainCamera": the hero tab and the
// hoverboard tab, each a list of entries built one per physics step, a large turning preview of
// the item looked at, and the button that chooses an owned item or buys it with coins.
class PageConstructHero final : public Component {
    KV_COMPONENT(PageConstructHero)
public:
    Ref<Text> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyHero, panelBuySkis;
    Ref<Text> textValueHero, textValueSkis, textNoteHero, textNoteSkis;
    Ref<GameObject> contentHero, contentSkis, itemTempHero, itemTempSkis;
    Vector3 pointShowHero{0.0f}, pointShowSkis{0.0f}, pointShowThumHero{0.0f}, pointShowThumSkis{0.0f};
    Vector3 scaleShowHero{1.0f}, scaleShowSkis{1.0f}, scaleShowThumHero{1.0f}, scaleShowThumSkis{1.0f};
    Color colorError{1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<float> valueScrollHero, valueScrollSkis;
    std::vector<std::shared_ptr<AudioClip>> audioHero;
    Ref<Image> iconHeroSale, iconSkisSale;
    Color colorOriginButBuyHero{1.0f}, colorOriginButBuySkis{1.0f};
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
    Ref<GameObject> heroChooseShow;
    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    int runLoadListHero = 0, runLoadListSkis = 0;
    bool showErrorHero = false, showErrorSkis = false;
    Ref<Text> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
    // The page's own player of the hero sounds.
    Ref<AudioSource> audioPlayer;
    // The main page that play and home return to.
    Ref<PageMainGame> pageMainGame;

    void LateUpdate() override;
    void FixedUpdate() override;

    void CallStart();
    void ChangeAllLanguage();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

    void LoadListHero();
    void LoadListSkis();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void ResetButtonListHero(const std::string& codeActive);
    void ResetButtonListSkis(const std::string& codeActive);
    void ShowMessageErrorHero(const std::string& textError);
    void ShowMessageErrorSkis(const std::string& textError);
    void ResetValueOriginHero();
    void ResetValueOriginSkis();
    void PlayAudioHero(const std::shared_ptr<AudioClip>& audioPlay);

    const MethodTable* Methods() const override;

private:
    struct List;
    List HeroList();
    List SkisList();
    void ClearList(const List& list);
    void StepList(const List& list);
    void BuildEntry(const List& list, int index);
    void ResetButtonList(const Ref<GameObject>& content, const std::string& codeActive);
    void ShowSale(const Ref<Image>& badge, const std::shared_ptr<class Sprite>& sale);
    // Charges, unlocks and takes the item into use; false when the coins do not reach.
    bool Buy(const Ref<Text>& label, std::vector<std::string>& unlocked, const std::string& code,
             std::string& codeUse, void (*saveUse)(), void (*saveUnlocked)());
    void LeaveTo(const Ref<GameObject>& page);
    GameObject* PageRoot() const;
};

}  // namespace kv
