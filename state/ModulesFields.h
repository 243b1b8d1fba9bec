/*
 * Feeds lists of fields, entry by entry, to whichever macro is passed as X. Modules.h passes one
 * that declares static members, Modules.cpp one that assigns the defaults again, and
 * ModulesDump.cpp one that writes JSON keys. Plain fields carry three arguments; scene references
 * and assets carry two and start as type{}. The types only have to be known where a list is
 * expanded, so StatusGame can be declared after this header is included. A comma in a default must
 * sit inside round brackets, as in Vector2(10.0f, 12.0f), since braces would not stop it from
 * splitting the entry.
 */
#pragma once
// The plain-value fields of Modules, each listed once with its type and static default, so that the
// declaration, ResetToDefaults and the JSON dump can never disagree. X(type, name, default).

#define KV_MODULES_SAVED_PROGRESS(X)                 \
    X(int, versionCode, 2)                           \
    X(int, totalCoin, 0)                             \
    X(int, totalKey, 10)                             \
    X(int, totalSkis, 5)                             \
    X(int, totalHeadStart, 0)                        \
    X(int, totalScoreBooster, 0)                     \
    X(float, totalScore, 100.0f)                     \
    X(std::string, codeHeroUse, "001")               \
    X(std::string, codeSkisUse, "001")               \
    X(std::vector<std::string>, listHeroUnlock, {"001"}) \
    X(std::vector<std::string>, listSkisUnlock, {"001"}) \
    X(int, levelUpgradePower, 0)                     \
    X(int, levelUpgradeMagnet, 0)                    \
    X(int, levelUpgradeRocket, 0)                    \
    X(int, levelUpgradeXPoint, 0)                    \
    X(int, levelUpgradeCable, 0)                     \
    X(int, levelUpgradeSkis, 0)                      \
    X(std::string, gameGuide, "YES")                 \
    X(std::string, dataMissionsUse, "")              \
    X(std::string, dataChallengeUse, "")             \
    X(std::string, dataMissionsOld, "")              \
    X(std::string, dataChallengeOld, "")             \
    X(int, indexTypeTerrain, 0)                      \
    X(int, indexRunTerrain, 0)                       \
    X(float, pointRunTerrain, 0.0f)                  \
    X(float, pointHeroTerrain, 0.0f)                 \
    X(std::string, listCodeTerrain, "")              \
    X(int, bonusFirst, 0)                            \
    X(int, bonusWin, 0)                              \
    X(int, totalWin, 0)                              \
    X(int, clickRate, 0)                             \
    X(std::string, namePlayOnline, "")               \
    X(std::string, nameRoomOnline, "")               \
    X(int, totalUseGame, 0)                          \
    X(bool, newMissions, false)                      \
    X(bool, newChallenge, false)

// LoadSettings and LoadLanguage replace most of these starting values at start-up, using fallbacks
// of their own written as text. A default changed here must therefore be changed there too:
// valueSensitivity is 60 here and "60" in LoadSettings. indexLanguage is a position in the
// AllLanguages tables, while the save is read back as a language code, so reordering the tables
// moves the index but does not upset a saved choice. autoCheckLang stays 1 while the device
// language is still to be tried, and becomes 0 once a supported one has been adopted.
#define KV_MODULES_SETTINGS(X)      \
    X(int, indexLanguage, 0)        \
    X(int, autoCheckLang, 1)        \
    X(int, volumeBackground, 1)     \
    X(int, volumeAction, 1)         \
    X(int, reducedEffect, 0)        \
    X(int, skyEffect, 0)            \
    X(int, valueSensitivity, 60)    \
    X(int, countryEnemy, 1)         \
    X(int, curvedWorld, 1)

// Put back at the start of every run.
#define KV_MODULES_RUN_STATE(X)                  \
    X(StatusGame, statusGame, StatusGame::menu)  \
    X(float, speedGame, 0.78f)                   \
    X(float, speedAddMoreUse, 1.0f)              \
    X(int, coinPlayer, 0)                        \
    X(float, scorePlayer, 0.0f)                  \
    X(int, xPointPlayer, 1)                      \
    X(int, numberXpoint, 1)                      \
    X(int, timeSaveMe, 0)                        \
    X(int, totalMysteryBox, 0)                   \
    X(bool, showScorePlay, false)                \
    X(bool, useSkis, false)                      \
    X(bool, usePower, false)                     \
    X(bool, useMagnet, false)                    \
    X(bool, useRocket, false)                    \
    X(bool, useJumper, false)                    \
    X(bool, useXPoint, false)                    \
    X(bool, useCable, false)                     \
    X(bool, useBonus, false)                     \
    X(bool, allowUseHoverbike, true)             \
    X(bool, startBonusRoad, false)               \
    X(bool, runGameOverEffect, false)            \
    X(bool, getPointFirst, false)                \
    X(int, distanceEnemy, 1)                     \
    X(int, stepGuide, 0)                         \
    X(float, pitchCoin, 0.95f)                   \
    X(float, oldTime, 0.0f)                      \
    X(bool, startViewOnline, false)

// Kept across runs, from the static default.
#define KV_MODULES_SESSION_STATE(X)                         \
    X(float, totalScoreNow, 0.0f)                           \
    X(float, moreSpeedAni, 0.0f)                            \
    X(bool, autoTapPlay, false)                             \
    X(bool, runAffterDownBonus, false)                      \
    X(float, oldTimePlayCoin, 0.0f)                         \
    X(int, winNow, 0)                                       \
    X(int, loseNow, 0)                                      \
    X(int, failNow, 0)                                      \
    X(int, oldTypeMessage, 2)                               \
    X(std::string, nextPageOpenBox, "ShowAchievement")      \
    X(std::string, codeSkisReward, "002")                   \
    X(std::string, itemBonusViewAds, "")

// The loader assigns the saved records dataMissionsUse and dataChallengeUse and leaves these
// fields at their defaults. The two halves are not alike: missions have an index, a total and a
// run value for items as well as an index and a total for the bonus, while challenges have only
// the bonus pair, so code for one cannot be turned into code for the other by changing names. The
// {} default empties both lists again on a reset, and they then dump as []. The names are also
// JSON keys, so listTextColect must keep its spelling unless readers of the dump change with it.
#define KV_MODULES_MISSION_STATE(X)                   \
    X(std::string, dataMissionsNew, "")               \
    X(std::string, dataChallengeNew, "")              \
    X(bool, autoGetMissions, true)                    \
    X(bool, autoGetChallenge, true)                   \
    X(int, indexItemMissions, 0)                      \
    X(int, totalItemMissions, 0)                      \
    X(int, runItemMissions, 0)                        \
    X(int, indexBonusMissions, 0)                     \
    X(int, totalBonusMissions, 0)                     \
    X(int, indexBonusChallenge, 0)                    \
    X(int, totalBonusChallenge, 0)                    \
    X(std::vector<std::string>, listTextRequire, {})  \
    X(std::vector<std::string>, listTextColect, {})

// Tuning: distances in world units along the track from the hero, times in seconds. Pairs are
// (lowest, highest).
#define KV_MODULES_TUNING(X)                                           \
    X(float, maxSpeedGame, 1.5f)                                       \
    X(float, maxSpeedAni, 1.75f)                                       \
    X(float, speedAddUseRocket, 2.0f)                                  \
    X(float, speedSlowCollider, 0.0f)                                  \
    X(int, timeFarEnemy, 5)                                            \
    X(int, maxLevelItem, 10)                                           \
    X(float, timeAddPerLevel, 3.0f)                                    \
    X(Vector2, timeUseSkis, Vector2(10.0f, 12.0f))                     \
    X(Vector2, timeUsePower, Vector2(5.0f, 10.0f))                     \
    X(Vector2, timeUseMagnet, Vector2(5.0f, 10.0f))                    \
    X(Vector2, timeUseRocket, Vector2(5.0f, 10.0f))                    \
    X(Vector2, timeUseXPoint, Vector2(5.0f, 10.0f))                    \
    X(Vector2, timeUseCable, Vector2(5.0f, 10.0f))                     \
    X(int, maxHoverboard, 9999)                                        \
    X(int, maxHeadstart, 10)                                           \
    X(int, maxScorebooster, 7)                                         \
    X(float, rangeReborn, 100.0f)                                      \
    X(float, rangeRunObj, 100.0f)                                      \
    X(float, rangeShowCoin, 50.0f)                                     \
    X(float, rangeTakeOff, 30.0f)                                      \
    X(float, rangeHireBack, 10.0f)                                     \
    X(float, timeShowChest, 1.5f)                                      \
    X(Vector2, KTCScenes, Vector2(480.0f, 800.0f))                     \
    X(float, maxPitchCoin, 0.95f)                                      \
    X(float, minPitchCoin, 0.75f)                                      \
    X(float, numChangePith, 0.04f)                                     \
    X(int, coinBonusInvite, 300)                                       \
    X(float, requestTime, 0.1f)                                        \
    X(float, maxTime, 10.0f)                                           \
    X(Color, colorListLine, Color(235.0f / 255.0f, 235.0f / 255.0f, 235.0f / 255.0f, 1.0f))

// These defaults are calls and not literals. They run during static initialisation and again on
// each ResetToDefaults, so a reset takes whatever address GameSettings returns at that time and
// drops a link assigned in between. GameSettings.h must be included before the list is expanded,
// as Modules.h does. Each path begins with its own slash, and the mission and challenge paths lack
// the KV ending of the score ones, so a path cannot be worked out from the field name. In
// linkChange the identifier becomes a std::string first, which lets + join it to the address.
#define KV_MODULES_LINKS(X)                                                                  \
    X(std::string, linkPost, GameSettings::ServiceUrl("/PostScoreKV.php"))         \
    X(std::string, linkGet, GameSettings::ServiceUrl("/GetScoreKV.php"))           \
    X(std::string, linkGetCountry, GameSettings::ServiceUrl("/GetScoreCountryKV.php")) \
    X(std::string, linkGetDataMultiplayer, GameSettings::ServiceUrl("/GetDataMultiplayerKV.php")) \
    X(std::string, linkGetMissions, GameSettings::ServiceUrl("/GetMissions.php"))  \
    X(std::string, linkGetChallenge, GameSettings::ServiceUrl("/GetChallenge.php")) \
    X(std::string, linkChange, GameSettings::StorePageAddress() + std::string(GameSettings::kApplicationIdentifier))

// The text "Null" is an ordinary string, neither a null pointer nor empty text. LoadLanguage
// compares fbName with exactly this spelling and swaps in the topNoName entry for the current
// language: at indexLanguage 2 it becomes topNoName[2], provided the table is that long. Once
// swapped, the name no longer matches, so a later load in another language leaves it alone until
// ResetToDefaults restores the marker. Changing the marker here means changing that comparison as
// well. The lists start empty, so an index into them has to be checked against their size.
#define KV_MODULES_SOCIAL(X)                          \
    X(std::string, fbID, "Null")                      \
    X(std::string, fbName, "Null")                    \
    X(std::string, fbLinkAvatar, "Null")              \
    X(std::vector<std::string>, fbAvatarEnemy, {})    \
    X(std::vector<std::string>, fbNameEnemy, {})      \
    X(std::vector<float>, fbHighScore, {})            \
    X(std::vector<std::string>, listNamePlayer, {})

// Joins the groups into the one list that the declaration, the reset and the dump expand. A new
// group must be added here, or its entries become neither members nor JSON keys. X is handed on as
// a bare name, so it is not expanded until a group applies it to an entry. The groups land in one
// class together with the references and assets, so a name may appear only once across all of
// them. The order here sets the order of declaration and of reset, but not that of the dump,
// because nlohmann::json sorts object keys by default.
#define KV_MODULES_PLAIN_FIELDS(X) \
    KV_MODULES_SAVED_PROGRESS(X)   \
    KV_MODULES_SETTINGS(X)         \
    KV_MODULES_RUN_STATE(X)        \
    KV_MODULES_SESSION_STATE(X)    \
    KV_MODULES_MISSION_STATE(X)    \
    KV_MODULES_TUNING(X)           \
    KV_MODULES_LINKS(X)            \
    KV_MODULES_SOCIAL(X)

// Handles and assets handed over by the scene; Modules does not own them. X(type, name).
#define KV_MODULES_SCENE_REFERENCES(X)                                                          \
    X(Ref<GameObject>, containMainGame) X(Ref<GameObject>, containHeroConstruct)                \
    X(Ref<GameObject>, containAchievement) X(Ref<GameObject>, containShopItem)                  \
    X(Ref<GameObject>, containHighScore) X(Ref<GameObject>, containOpenBox)                     \
    X(Ref<Text>, textCoinPlay) X(Ref<Text>, textScorePlay) X(Ref<Text>, textXPointPlay)         \
    X(Ref<Text>, textHighScore)                                                                 \
    X(Ref<GameObject>, containMesItems) X(Ref<GameObject>, containButtonBuy)                    \
    X(Ref<GameObject>, containEffectAddPoint) X(Ref<GameObject>, panelShowEatItemsLeft)         \
    X(Ref<GameObject>, panelShowEatItemsRight) X(Ref<GameObject>, panelEffectAddPoint)          \
    X(Ref<GameObject>, panelHighScoreNow) X(Ref<GameObject>, panelViewEnemy)                    \
    X(Ref<GameObject>, panelGameGuide) X(Ref<GameObject>, panelMissions)                        \
    X(Ref<GameObject>, panelChallenge) X(Ref<GameObject>, panelBonus)                           \
    X(Ref<GameObject>, panelCrackGlass) X(Ref<GameObject>, panelBGEffectBonus)                  \
    X(Ref<GameObject>, panelTextEffectBonus) X(Ref<GameObject>, panelTextEffectWinLose)         \
    X(Ref<GameObject>, panelFakeCity)                                                           \
    X(Ref<GameObject>, mesSaveMeBox) X(Ref<GameObject>, mesNotEnoughKey)                        \
    X(Ref<GameObject>, bonusFirstBox) X(Ref<GameObject>, resultOnlineBox)                       \
    X(Ref<GameObject>, parentResultOnline)                                                      \
    X(Ref<GameObject>, parSpeedFly) X(Ref<GameObject>, parReborn) X(Ref<GameObject>, parSkisCollider) \
    X(Ref<GameObject>, itemShoeLeft) X(Ref<GameObject>, itemShoeRight) X(Ref<GameObject>, itemMagnet) \
    X(Ref<GameObject>, itemRocket) X(Ref<GameObject>, itemCable)                                \
    X(Ref<GameObject>, mainCharacter)                                                           \
    X(Ref<GameObject>, poolTerrains) X(Ref<GameObject>, poolOthers) X(Ref<GameObject>, listResources) \
    X(std::vector<Ref<GameObject>>, listHeroUse) X(std::vector<Ref<GameObject>>, listSkisUse)   \
    X(Ref<Text>, textDebug)                                                                     \
    X(Ref<GameObject>, networkManager)                                                          \
    X(std::vector<Ref<AudioSource>>, audioSource)

// Each entry holds a std::shared_ptr, alone or in a vector, so the field shares in its asset's
// lifetime and can keep it alive until it is assigned again or reset. The pointers start null and
// the vectors empty, so code that may run before they are set has to allow for that. Forward
// declarations of Sprite and AudioClip are enough for Modules.h, since a shared_ptr to an
// incomplete type may be declared and cleared. A type with a comma in it, such as a map, would
// split into extra macro arguments and needs an alias. ToJson has no overload for these pointers,
// so they cannot simply join KV_MODULES_PLAIN_FIELDS.
#define KV_MODULES_ASSETS(X)                                                                    \
    X(std::shared_ptr<Sprite>, fbMyAvatar) X(std::shared_ptr<Sprite>, fbEnemyAvatar)            \
    X(std::vector<std::shared_ptr<Sprite>>, listIconItem)                                       \
    X(std::vector<std::shared_ptr<Sprite>>, listIconBonus)                                      \
    X(std::shared_ptr<Sprite>, iconHeadStart) X(std::shared_ptr<Sprite>, iconScoreBooster)      \
    X(std::shared_ptr<Sprite>, iconAvatarNull)                                                  \
    X(std::shared_ptr<AudioClip>, audioBackgrond) X(std::shared_ptr<AudioClip>, audioRoadBonus) \
    X(std::shared_ptr<AudioClip>, audioButton) X(std::shared_ptr<AudioClip>, audioTapPlay)      \
    X(std::shared_ptr<AudioClip>, audioOpenBox) X(std::shared_ptr<AudioClip>, audioSwipeMove)   \
    X(std::shared_ptr<AudioClip>, audioSwipeUp) X(std::shared_ptr<AudioClip>, audioSwipeDown)   \
    X(std::shared_ptr<AudioClip>, audioUpSkis) X(std::shared_ptr<AudioClip>, audioCollider)     \
    X(std::shared_ptr<AudioClip>, audioColliderDie) X(std::shared_ptr<AudioClip>, audioSurprise) \
    X(std::shared_ptr<AudioClip>, audioShowMessage) X(std::shared_ptr<AudioClip>, audioRocket)  \
    X(std::shared_ptr<AudioClip>, audioCable) X(std::shared_ptr<AudioClip>, audioTrapoline)     \
    X(std::shared_ptr<AudioClip>, audioBrokenGlass) X(std::shared_ptr<AudioClip>, audioParReborn) \
    X(std::shared_ptr<AudioClip>, audioParColSkis) X(std::shared_ptr<AudioClip>, audioBonusText) \
    X(std::shared_ptr<AudioClip>, audioEatBonusBox) X(std::shared_ptr<AudioClip>, audioPoStart) \
    X(std::shared_ptr<AudioClip>, audioPoNear) X(std::shared_ptr<AudioClip>, audioPoFar)
