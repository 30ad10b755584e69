/*
 * Builds the battle's whole interface in code: one canvas with a panel manager and a set of
 * full-screen panels under it. Small helpers make the elements (a placed node, an image, a text, a
 * button, a bar), and one builder per panel, or a shared template, puts them together. Each
 * builder adds the panel's component, creates the children, stores references to them in that
 * component's fields, and hides the root at the end. Behaviour lives in the panel classes; here
 * only layout, colours, language keys and object names are set. Siblings made later lie over
 * earlier ones, so the order of creation matters.
 */
#include "game/content/BattleCanvas.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/graphics/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/content/HintCaption.h"
#include "game/content/SafeColours.h"
#include "game/ui/LangText.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelQuit.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIConfetti.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIReadingChoices.h"
#include "game/ui/UILevelSpot.h"
#include "game/ui/UIResultSummary.h"
#include "game/ui/UISlicedBar.h"
#include "game/ui/UIToggleSwap.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using glm::vec2;

// Serves both as the anchor for the parent's middle and as the default pivot, so an offset of zero
// centres an element on its parent.
constexpr vec2 CENTER{0.5f, 0.5f};
// Height of the level progress over the canvas's bottom edge: in the grass between the board and
// the friendly base.
constexpr float SPOTS_Y = 600.0f;
// The corner buttons keep to a square column in the middle of a wide window, so they stay near
// the field the camera shows there instead of out at the window's far corners.
constexpr float CORNER_COLUMN = 1920.0f;
constexpr Color ARMY_NUMBER_PLATE = Color::Rgb(18, 22, 36, 0.88f);

// An element anchored at one point of its parent, pos being its pivot's offset from that point.
GameObject& Node(GameObject& pParent, const std::string& pName, vec2 pAnchor, vec2 pPos, vec2 pSize,
                 vec2 pPivot = CENTER) {
    // Both anchors get the same point, so the element does not stretch with its parent and pSize
    // is its full size. Positive y goes up: a child anchored to a top edge needs a negative y to
    // come inside.
    GameObject& go = *GameObject::Create(pName, &pParent.GetTransform());
    auto* rect = go.AddComponent<eng::UIRect>();
    rect->SetAnchors(pAnchor, pAnchor);
    rect->mPivot = pPivot;
    rect->mAnchoredPosition = pPos;
    rect->mSizeDelta = pSize;
    // Full and Build set the same layer on what they create, so change the number in all three
    // places together.
    go.SetLayer(5);
    return go;
}

// The counterpart of Node for things that cover their whole parent: it follows the parent's size
// instead of having one of its own. Panel roots and the confetti use it.
GameObject& Full(GameObject& pParent, const std::string& pName) {
    GameObject& go = *GameObject::Create(pName, &pParent.GetTransform());
    go.AddComponent<eng::UIRect>()->Stretch();
    go.SetLayer(5);
    return go;
}

// Pass false for pRaycast on pure decoration, so the picture is no target for the pointer and a
// press can reach what lies behind it. Button faces and the dimming sheets of the panels keep the
// default.
eng::Image& Img(GameObject& pOn, Color pColor, bool pRaycast = true) {
    auto* image = pOn.AddComponent<eng::Image>();
    image->SetColor(pColor);
    image->mRaycastTarget = pRaycast;
    return *image;
}

eng::Text& Txt(GameObject& pOn, const std::string& pText, int pSize, Color pColor = Color::Rgb(255, 255, 255)) {
    auto* text = pOn.AddComponent<eng::Text>();
    text->SetText(pText);
    text->SetFontSize(pSize);
    text->SetColor(pColor);
    return *text;
}

// A text whose words come from the language table.
eng::Text& Label(GameObject& pParent, const std::string& pName, const std::string& pKey, vec2 pAnchor, vec2 pPos,
                 vec2 pSize, int pFontSize, Color pColor = Color::Rgb(255, 255, 255)) {
    GameObject& go = Node(pParent, pName, pAnchor, pPos, pSize);
    // The key itself is the first text; LangText holds the same key to look the words up. A text
    // with changing content, such as a score, uses Node and Txt instead, so it has no fixed key.
    eng::Text& text = Txt(go, pKey, pFontSize, pColor);
    go.AddComponent<LangText>()->Key = pKey;
    return text;
}

eng::Button& Btn(GameObject& pParent, const std::string& pName, const std::string& pKey, vec2 pAnchor, vec2 pPos,
                 vec2 pSize, Color pColor) {
    GameObject& go = Node(pParent, pName, pAnchor, pPos, pSize);
    Img(go, pColor);
    auto* button = go.AddComponent<eng::Button>();
    // An empty key makes a button without a label. BuildReadingChoices relies on this, because its
    // buttons show the current choice and need a text they can rewrite.
    if (!pKey.empty()) Label(go, "Label", pKey, CENTER, vec2(0.0f), pSize, 56);
    return *button;
}

UISlicedBar& Bar(GameObject& pParent, const std::string& pName, vec2 pAnchor, vec2 pPos, vec2 pSize, Color pBack,
                 Color pFill) {
    GameObject& bg = Node(pParent, pName, pAnchor, pPos, pSize);
    Img(bg, pBack, false);
    // The fill is anchored and pivoted at the middle of the back's left edge, so a change of width
    // moves only its right end. It starts as wide as the back, which means a full bar until
    // UISlicedBar is given another value.
    GameObject& fill = Node(bg, "Fill", vec2(0.0f, 0.5f), vec2(0.0f), pSize, vec2(0.0f, 0.5f));
    Img(fill, pFill, false);
    auto* bar = bg.AddComponent<UISlicedBar>();
    bar->mRectBG = eng::Ref<eng::UIRect>(bg.GetComponent<eng::UIRect>());
    bar->mRectBar = eng::Ref<eng::UIRect>(fill.GetComponent<eng::UIRect>());
    return *bar;
}

// The name is the first part of script paths such as PanelPause/BtnResume, so renaming a panel
// breaks the scripts that press its buttons.
GameObject& PanelRoot(GameObject& pCanvas, const std::string& pName) {
    GameObject& go = Full(pCanvas, pName);
    return go;
}

void BuildMain(GameObject& pCanvas) {
    GameObject& root = PanelRoot(pCanvas, "PanelMain");
    Img(root, Color::Rgb(0, 0, 0, 0.15f));
    auto* panel = root.AddComponent<PanelMain>();
    // The root itself is the button, so a tap anywhere on the screen counts. That is why the image
    // on the root above stays a raycast target even though it is only a faint tint.
    panel->mBtnBG = eng::Ref<eng::Button>(root.AddComponent<eng::Button>());
    // The picture behind shows the enemy's castle at the top, its army below it and the board in
    // the middle: the title goes above the castle, the level progress between the board and the
    // friendly base, the tap tip over the base's front wall.
    Label(root, "Title", "GameTitle", vec2(0.5f, 1.0f), vec2(0.0f, -100.0f), vec2(600.0f, 130.0f), 96);
    panel->mBarLevel = eng::Ref<UISlicedBar>(
        &Bar(root, "BarLevel", vec2(0.5f, 0.0f), vec2(0.0f, SPOTS_Y), vec2(800.0f, 24.0f),
             Color::Rgb(60, 60, 80, 0.8f), Color::Rgb(255, 200, 40)));
    // Shares the bar's anchor and height, so the spots sit in a row on the bar, and being made
    // after it they cover it.
    GameObject& spots = Node(root, "Spots", vec2(0.5f, 0.0f), vec2(0.0f, SPOTS_Y), vec2(1000.0f, 160.0f));
    panel->mConSpots = eng::Ref<GameObject>(&spots);
    for (int i = 0; i < PanelMain::GROUP_SIZE; ++i) {
        // Spots are 200 apart, starting at -400: the first is centred on the left end of the 800
        // wide bar, and with i = 4 the fifth lands at 400, its right end. A change of GROUP_SIZE
        // needs a new start, spacing and bar width to stay centred.
        GameObject& spotGo = Node(spots, "Spot" + std::to_string(i + 1), CENTER,
                                  vec2(-400.0f + 200.0f * static_cast<float>(i), 0.0f), vec2(110.0f, 110.0f));
        Img(spotGo, Color::Rgb(90, 90, 120), false);
        auto* spot = spotGo.AddComponent<UILevelSpot>();
        GameObject& finish = Node(spotGo, "Finish", CENTER, vec2(0.0f), vec2(110.0f, 110.0f));
        Img(finish, Color::Rgb(80, 200, 90), false);
        // At 140 against the spot's 110, this mark shows as a border of 15 units on each side. The
        // number is created after both marks so that neither covers it.
        GameObject& current = Node(spotGo, "Current", CENTER, vec2(0.0f), vec2(140.0f, 140.0f));
        Img(current, Color::Rgb(255, 200, 40, 0.6f), false);
        GameObject& number = Node(spotGo, "Level", CENTER, vec2(0.0f), vec2(110.0f, 110.0f));
        // The "1" only fills the place until the level spot is given its real number.
        spot->mTxtLevel = eng::Ref<eng::Text>(&Txt(number, "1", 52));
        spot->mGoFinish = eng::Ref<GameObject>(&finish);
        spot->mGoCurrent = eng::Ref<GameObject>(&current);
    }
    panel->mBtnSettings = eng::Ref<eng::Button>(&Btn(root, "BtnSettings", "Settings", vec2(1.0f, 1.0f),
                                                      vec2(-125.0f, -100.0f), vec2(210.0f, 110.0f),
                                                      Color::Rgb(70, 80, 110)));
    panel->mBtnSettings->GetGameObject().GetComponent<eng::UIRect>()->mColumnWidth = CORNER_COLUMN;
    eng::Text& tapTip =
        Label(root, "TapTip", "TapToStart", vec2(0.5f, 0.0f), vec2(0.0f, 110.0f), vec2(1000.0f, 120.0f), 72);
    // The keyboard's ring goes round the words, not round the whole screen the button covers.
    panel->mBtnBG->mFocusFrame = eng::Ref<eng::UIRect>(tapTip.GetGameObject().GetComponent<eng::UIRect>());
    root.SetActive(false);
}

// A small round button with the two bars of a pause sign.
eng::Button& PauseButton(GameObject& pParent) {
    GameObject& go = Node(pParent, "BtnPause", vec2(0.0f, 1.0f), vec2(70.0f, -62.0f), vec2(96.0f, 96.0f));
    go.GetComponent<eng::UIRect>()->mColumnWidth = CORNER_COLUMN;
    Img(go, Color::Rgb(70, 80, 110));
    auto* button = go.AddComponent<eng::Button>();
    // The sign of x picks the name as well as the side. Each bar is 14 wide and centred at 14 from
    // the middle, so they span -21 to -7 and 7 to 21, with a gap as wide as one bar.
    for (float x : {-14.0f, 14.0f}) Img(Node(go, x < 0 ? "BarL" : "BarR", CENTER, vec2(x, 0.0f), vec2(14.0f, 44.0f)),
                                        Color::Rgb(255, 255, 255), false);
    return *button;
}

// Builds what is on screen during play: army ratio, army numbers, base health, fight and pause
// buttons, and two plates under the board. Elements for the enemy hang from the top edge and the
// friend's health bar from the bottom edge, while the plates follow the middle, where the board
// is.
void BuildGame(GameObject& pCanvas) {
    GameObject& root = PanelRoot(pCanvas, "PanelGame");
    auto* panel = root.AddComponent<PanelGame>();
    GameObject& ratioBack = Node(root, "ArmyRatioBack", vec2(0.5f, 1.0f), vec2(0.0f, -140.0f), vec2(900.0f, 50.0f));
    Img(ratioBack, Color::Rgb(220, 70, 60), false);
    GameObject& ratio = Node(ratioBack, "ArmyRatio", CENTER, vec2(0.0f), vec2(900.0f, 50.0f));
    eng::Image& ratioImage = Img(ratio, Color::Rgb(60, 130, 230), false);
    // The blue image has the full size of the red one behind it and is cut off from the right by
    // its fill amount. At 0.5 the left half shows blue and the right half red, so one number draws
    // both shares.
    ratioImage.mType = eng::ImageType::Filled;
    ratioImage.mFillOrigin = eng::FillOrigin::Left;
    ratioImage.SetFillAmount(0.5f);
    panel->mImgArmyRatio = eng::Ref<eng::Image>(&ratioImage);
    // The numbers stay at the ends of the ratio bar, in a wide window too.
    GameObject& friendText = Node(root, "TxtFriendArmy", vec2(0.5f, 1.0f), vec2(-390.0f, -230.0f), vec2(260.0f, 80.0f));
    // Each number on a dark plate: it reads against grass, sky or soldiers alike.
    Img(friendText, ARMY_NUMBER_PLATE, false);
    // Plate and text share one object, so the plate is always exactly the text's own rectangle and
    // the two cannot drift apart.
    panel->mTxtFriendArmy = eng::Ref<eng::Text>(&Txt(friendText, "0", 60, Color::Rgb(120, 180, 255)));
    GameObject& enemyText = Node(root, "TxtEnemyArmy", vec2(0.5f, 1.0f), vec2(390.0f, -230.0f), vec2(260.0f, 80.0f));
    Img(enemyText, ARMY_NUMBER_PLATE, false);
    panel->mTxtEnemyArmy = eng::Ref<eng::Text>(&Txt(enemyText, "0", 60, Color::Rgb(255, 130, 120)));
    panel->mBarFriendBaseHp = eng::Ref<UISlicedBar>(&Bar(root, "BarFriendBaseHp", vec2(0.5f, 0.0f),
                                                         vec2(0.0f, 120.0f), vec2(600.0f, 30.0f),
                                                         Color::Rgb(40, 40, 40, 0.7f), Color::Rgb(60, 130, 230)));
    // Sits just under the army numbers: those are centred at -230 and 80 high, so they end at
    // -270, and this bar, 30 high around -300, begins at -285.
    panel->mBarEnemyBaseHp = eng::Ref<UISlicedBar>(&Bar(root, "BarEnemyBaseHp", vec2(0.5f, 1.0f),
                                                        vec2(0.0f, -300.0f), vec2(600.0f, 30.0f),
                                                        Color::Rgb(40, 40, 40, 0.7f), Color::Rgb(220, 70, 60)));
    panel->mBtnFight = eng::Ref<eng::Button>(&Btn(root, "BtnFight", "Fight", vec2(0.5f, 0.0f), vec2(0.0f, 300.0f),
                                                  vec2(420.0f, 160.0f), Color::Rgb(230, 90, 40)));
    // Under the board (the merge camera shows it in the middle of the picture), clear of its
    // bottom row.
    GameObject& stuck = Node(root, "StuckTip", CENTER, vec2(0.0f, -560.0f), vec2(900.0f, 400.0f));
    Img(stuck, Color::Rgb(20, 20, 30, 0.8f));
    Label(stuck, "Tip", "NoMoreMoves", vec2(0.5f, 1.0f), vec2(0.0f, -90.0f), vec2(860.0f, 100.0f), 60);
    // A second fight button with the same words, made as a child of the stuck tip so that it
    // appears and goes with it. The panel holds it in a field of its own, apart from mBtnFight.
    panel->mBtnFight2 = eng::Ref<eng::Button>(&Btn(stuck, "BtnFight2", "Fight", vec2(0.5f, 0.0f),
                                                   vec2(0.0f, 120.0f), vec2(420.0f, 150.0f),
                                                   Color::Rgb(230, 90, 40)));
    panel->mGobStuck = eng::Ref<GameObject>(&stuck);
    // The first-run hint's words, on a plate under the board where the hand swipes; the stuck tip
    // never shows with them (the first swipe ends the hint).
    GameObject& words = Node(root, "HintWords", CENTER, vec2(0.0f, -390.0f), vec2(760.0f, 130.0f));
    Img(words, Color::Rgb(20, 20, 30, 0.8f), false);
    Label(words, "Text", "SwipeToMerge", CENTER, vec2(0.0f), vec2(740.0f, 120.0f), 64);
    words.SetActive(false);
    // The component sits on the panel's root and only refers to the words. It would be inactive
    // along with them if it sat on their own object, and could not bring them back.
    root.AddComponent<HintCaption>()->mWords = eng::Ref<GameObject>(&words);
    panel->mBtnPause = eng::Ref<eng::Button>(&PauseButton(root));
    root.SetActive(false);
}

// Win and lose share this layout. T must have an mSummary field, and pButton names the field that
// takes the button, since it differs between them (mBtnContinue, mBtnRetry). The panel comes back
// already hidden.
template <typename T>
T& ResultPanel(GameObject& pCanvas, const std::string& pName, const std::string& pTitle, const std::string& pLevelKey,
               const std::string& pButtonName, const std::string& pButtonKey, Color pColor,
               eng::Ref<eng::Button> T::*pButton) {
    GameObject& root = PanelRoot(pCanvas, pName);
    Img(root, Color::Rgb(0, 0, 0, 0.7f));
    auto* panel = root.AddComponent<T>();
    // The words and the button sit on a solid plate: the rubble, the soldiers left standing and
    // their bars stay behind it instead of crossing the texts.
    Img(Node(root, "Plate", CENTER, vec2(0.0f, 35.0f), vec2(1040.0f, 880.0f)), Color::Rgb(30, 36, 56), false);
    // The contents must stay within the plate, which spans from 475 down to -405. The title's top
    // edge is at 430 and the button's bottom edge at -355, so about 50 units remain at either end.
    Label(root, "Title", pTitle, CENTER, vec2(0.0f, 330.0f), vec2(1000.0f, 200.0f), 130, pColor);
    auto* summary = root.AddComponent<UIResultSummary>();
    // The summary gets a key rather than a finished text, because the level line differs between a
    // cleared and a failed level. Its three texts start empty and are filled through the
    // references set below.
    summary->mLevelKey = pLevelKey;
    GameObject& level = Node(root, "TxtLevel", CENTER, vec2(0.0f, 170.0f), vec2(1000.0f, 110.0f));
    summary->mTxtLevel = eng::Ref<eng::Text>(&Txt(level, "", 76));
    GameObject& friendPoints = Node(root, "TxtFriendPoints", CENTER, vec2(0.0f, 40.0f), vec2(900.0f, 90.0f));
    summary->mTxtFriendPoints = eng::Ref<eng::Text>(&Txt(friendPoints, "", 60, Color::Rgb(120, 180, 255)));
    GameObject& enemyPoints = Node(root, "TxtEnemyPoints", CENTER, vec2(0.0f, -50.0f), vec2(900.0f, 90.0f));
    summary->mTxtEnemyPoints = eng::Ref<eng::Text>(&Txt(enemyPoints, "", 60, Color::Rgb(255, 140, 130)));
    panel->mSummary = eng::Ref<UIResultSummary>(summary);
    // Writes through the member pointer, so for PanelWin this sets mBtnContinue.
    panel->*pButton = eng::Ref<eng::Button>(&Btn(root, pButtonName, pButtonKey, CENTER, vec2(0.0f, -270.0f),
                                                 vec2(500.0f, 170.0f), Color::Rgb(70, 160, 80)));
    root.SetActive(false);
    return *panel;
}

void BuildWin(GameObject& pCanvas) {
    PanelWin& panel = ResultPanel<PanelWin>(pCanvas, "PanelWin", "Victory", "LevelCleared", "BtnContinue", "Continue",
                                            Color::Rgb(255, 210, 60), &PanelWin::mBtnContinue);
    // Over the texts and the button: the paper flies out of the title.
    GameObject& confetti = Full(panel.GetGameObject(), "Confetti");
    auto* burst = confetti.AddComponent<UIConfetti>();
    // The same point as the title's position in ResultPanel; move both together, or the paper no
    // longer starts at the title.
    burst->mFrom = vec2(0.0f, 330.0f);
    panel.mConfetti = eng::Ref<UIConfetti>(burst);
}

// A panel over the dimmed scene with a window in its middle; what it holds goes on the panel
// itself, over the window.
template <typename T>
T& DialogPanel(GameObject& pCanvas, const std::string& pName, vec2 pWindowSize) {
    // Unlike ResultPanel, this leaves the root active: each caller adds its contents and then has
    // to hide it. The window is centred on the root, so offsets from the root's middle are also
    // offsets from the window's middle.
    GameObject& root = PanelRoot(pCanvas, pName);
    Img(root, Color::Rgb(0, 0, 0, 0.55f));
    auto* panel = root.AddComponent<T>();
    Img(Node(root, "Window", CENTER, vec2(0.0f), pWindowSize), Color::Rgb(40, 50, 75));
    return *panel;
}

// Script paths PanelPause/BtnResume and PanelPause/BtnHome.
void BuildPause(GameObject& pCanvas) {
    PanelPause* panel = &DialogPanel<PanelPause>(pCanvas, "PanelPause", vec2(760.0f, 720.0f));
    GameObject& root = panel->GetGameObject();
    Label(root, "Title", "Paused", CENTER, vec2(0.0f, 250.0f), vec2(700.0f, 130.0f), 90);
    panel->mBtnResume = eng::Ref<eng::Button>(&Btn(root, "BtnResume", "Resume", CENTER, vec2(0.0f, 10.0f),
                                                   vec2(500.0f, 150.0f), Color::Rgb(70, 160, 80)));
    // Between the two buttons there are 65 units: Resume is 150 high around 10 and ends at -65,
    // Home begins at -130.
    panel->mBtnHome = eng::Ref<eng::Button>(&Btn(root, "BtnHome", "Home", CENTER, vec2(0.0f, -205.0f),
                                                 vec2(500.0f, 150.0f), Color::Rgb(70, 80, 110)));
    root.SetActive(false);
}

// Over the main panel: leave the game, or stay (script paths PanelQuit/BtnStay and PanelQuit/BtnQuit).
void BuildQuit(GameObject& pCanvas) {
    PanelQuit* panel = &DialogPanel<PanelQuit>(pCanvas, "PanelQuit", vec2(820.0f, 620.0f));
    GameObject& root = panel->GetGameObject();
    Label(root, "Title", "QuitQuestion", CENTER, vec2(0.0f, 170.0f), vec2(760.0f, 150.0f), 72);
    panel->mBtnStay = eng::Ref<eng::Button>(&Btn(root, "BtnStay", "Stay", CENTER, vec2(0.0f, -20.0f),
                                                 vec2(500.0f, 140.0f), Color::Rgb(70, 160, 80)));
    // Quit ends at -270, inside the window's lower edge at -310. A taller button or another row
    // needs a taller window.
    panel->mBtnQuit = eng::Ref<eng::Button>(&Btn(root, "BtnQuit", "Quit", CENTER, vec2(0.0f, -200.0f),
                                                 vec2(500.0f, 140.0f), Color::Rgb(200, 80, 70)));
    root.SetActive(false);
}

// One settings row: the words on the left, the switch on the right, both centred on pY. The toggle
// component is returned so the caller can keep it or, as for the safe colours, add another
// component to its object.
UIToggleSwap& ToggleRow(GameObject& pWindow, const std::string& pName, const std::string& pKey, float pY) {
    Label(pWindow, pName + "Label", pKey, CENTER, vec2(-170.0f, pY), vec2(400.0f, 110.0f), 60);
    GameObject& go = Node(pWindow, pName, CENTER, vec2(230.0f, pY), vec2(220.0f, 110.0f));
    Img(go, Color::Rgb(60, 60, 70));
    go.AddComponent<eng::Button>();
    auto* toggle = go.AddComponent<UIToggleSwap>();
    // Both signs lie on the same spot at the full size of the switch, and UISlicedBar plays no
    // part here: the toggle gets both references and shows the state by swapping them. Neither
    // image is a raycast target, so presses go to the button's own image.
    GameObject& on = Node(go, "On", CENTER, vec2(0.0f), vec2(220.0f, 110.0f));
    Img(on, Color::Rgb(70, 190, 90), false);
    Label(on, "Text", "On", CENTER, vec2(0.0f), vec2(220.0f, 110.0f), 50);
    GameObject& off = Node(go, "Off", CENTER, vec2(0.0f), vec2(220.0f, 110.0f));
    Img(off, Color::Rgb(120, 120, 130), false);
    Label(off, "Text", "Off", CENTER, vec2(0.0f), vec2(220.0f, 110.0f), 50);
    toggle->mSignOn = eng::Ref<GameObject>(&on);
    toggle->mSignOff = eng::Ref<GameObject>(&off);
    return *toggle;
}

// The language and text-size rows: a label and a button showing the choice; the language's note
// says when a new one shows.
void BuildReadingChoices(GameObject& pWindow) {
    auto* choices = pWindow.AddComponent<UIReadingChoices>();
    // The last two parameters are references to fields of choices, so each call of the lambda both
    // builds a row and fills in the component's button and text.
    const auto row = [&](const std::string& pName, const std::string& pKey, float pY, eng::Ref<eng::Button>& pButton,
                         eng::Ref<eng::Text>& pText) {
        Label(pWindow, pName + "Label", pKey, CENTER, vec2(-170.0f, pY), vec2(400.0f, 110.0f), 60);
        eng::Button& button = Btn(pWindow, pName, "", CENTER, vec2(230.0f, pY), vec2(260.0f, 110.0f),
                                  Color::Rgb(70, 80, 110));
        GameObject& text = Node(button.GetGameObject(), "Text", CENTER, vec2(0.0f), vec2(240.0f, 110.0f));
        pButton = eng::Ref<eng::Button>(&button);
        // A plain text without LangText, because it shows the chosen value and not a fixed phrase.
        // It stays empty until the component writes to it.
        pText = eng::Ref<eng::Text>(&Txt(text, "", 50));
    };
    row("BtnLanguage", "Language", 120.0f, choices->mBtnLanguage, choices->mTxtLanguage);
    // The note fits exactly under the language row: that row is 110 high around 120 and ends at
    // 65, and the note, 70 high around 30, spans 65 to -5. The text-size row begins at -45.
    Label(pWindow, "LanguageNote", "LanguageNote", CENTER, vec2(0.0f, 30.0f), vec2(820.0f, 70.0f), 38);
    row("BtnTextSize", "TextSize", -100.0f, choices->mBtnTextSize, choices->mTxtTextSize);
}

void BuildSettings(GameObject& pCanvas) {
    GameObject& root = PanelRoot(pCanvas, "PanelSettings");
    Img(root, Color::Rgb(0, 0, 0, 0.5f));
    auto* panel = root.AddComponent<PanelSettings>();
    // Here the contents are children of the window, not of the root as in the pause and quit
    // dialogs. Their offsets are therefore relative to the window, and their paths contain its
    // name, as in PanelSettings/Window/BtnClose.
    GameObject& window = Node(root, "Window", CENTER, vec2(0.0f), vec2(900.0f, 1360.0f));
    Img(window, Color::Rgb(40, 50, 75));
    Label(window, "Title", "Settings", vec2(0.5f, 1.0f), vec2(0.0f, -100.0f), vec2(800.0f, 120.0f), 80);
    panel->mTglSound = eng::Ref<UIToggleSwap>(&ToggleRow(window, "TglSound", "Sound", 400.0f));
    panel->mTglVibrate = eng::Ref<UIToggleSwap>(&ToggleRow(window, "TglVibrate", "Vibration", 260.0f));
    BuildReadingChoices(window);
    // PanelSettings gets no reference to this switch; the component added to the same object looks
    // after it.
    ToggleRow(window, "TglSafeColours", "SafeColours", -230.0f).GetGameObject().AddComponent<SafeColoursToggle>();
    panel->mBtnPrivacy = eng::Ref<eng::Button>(&Btn(window, "BtnPrivacy", "PrivacyPolicy", CENTER,
                                                    vec2(0.0f, -380.0f), vec2(600.0f, 110.0f),
                                                    Color::Rgb(70, 80, 110)));
    // Anchored to the window's bottom edge, unlike the rows above, which count from its middle.
    // With a window 1360 high its centre is at -570, so it begins at -510, 75 below the privacy
    // button's end at -435.
    panel->mBtnClose = eng::Ref<eng::Button>(&Btn(window, "BtnClose", "Close", vec2(0.5f, 0.0f),
                                                  vec2(0.0f, 110.0f), vec2(400.0f, 120.0f),
                                                  Color::Rgb(200, 80, 70)));
    root.SetActive(false);
}

// A labelled box for a whole number. The visible digits are a separate child text handed to the
// field, 320 wide in a box of 340, which leaves 10 units on each side.
eng::InputField& Field(GameObject& pWindow, const std::string& pName, const std::string& pKey, float pY) {
    Label(pWindow, pName + "Label", pKey, CENTER, vec2(-200.0f, pY), vec2(360.0f, 110.0f), 56);
    GameObject& go = Node(pWindow, pName, CENTER, vec2(180.0f, pY), vec2(340.0f, 110.0f));
    Img(go, Color::Rgb(235, 235, 240));
    auto* field = go.AddComponent<eng::InputField>();
    field->mContentType = eng::InputContentType::IntegerNumber;
    // Six characters allow at most 999999, which fits a 32-bit int with room to spare.
    field->mCharacterLimit = 6;
    GameObject& text = Node(go, "Text", CENTER, vec2(0.0f), vec2(320.0f, 100.0f));
    field->mTextComponent = eng::Ref<eng::Text>(&Txt(text, "", 56, Color::Rgb(20, 20, 20)));
    return *field;
}

void BuildDebug(GameObject& pCanvas) {
    GameObject& root = PanelRoot(pCanvas, "PanelDebug");
    Img(root, Color::Rgb(0, 0, 0, 0.3f));
    auto* panel = root.AddComponent<PanelDebug>();
    // As in the main panel, the root doubles as a button the size of the screen, apart from the
    // window's own controls.
    panel->mBtnBG = eng::Ref<eng::Button>(root.AddComponent<eng::Button>());
    // Lowered by 200 from the middle; the fields and the button are its children and move with it.
    GameObject& window = Node(root, "Window", CENTER, vec2(0.0f, -200.0f), vec2(820.0f, 620.0f));
    Img(window, Color::Rgb(60, 40, 40));
    Label(window, "Title", "Debug", vec2(0.5f, 1.0f), vec2(0.0f, -70.0f), vec2(760.0f, 100.0f), 64);
    panel->mIptSkin = eng::Ref<eng::InputField>(&Field(window, "IptSkin", "Skin", 100.0f));
    panel->mIptLevel = eng::Ref<eng::InputField>(&Field(window, "IptLevel", "Level", -40.0f));
    panel->mBtnRestart = eng::Ref<eng::Button>(&Btn(window, "BtnRestart", "Restart", vec2(0.5f, 0.0f),
                                                    vec2(0.0f, 100.0f), vec2(420.0f, 120.0f),
                                                    Color::Rgb(200, 120, 40)));
    root.SetActive(false);
}

}  // namespace

// Creates the canvas with its manager first, then the panels as its children. The quit dialog is
// made after the main panel because it has to lie over it. Every panel is hidden when this
// returns, so nothing shows until one is activated.
GameObject& BattleCanvas::Build() {
    GameObject& canvas = *GameObject::Create("Canvas");
    canvas.SetLayer(5);
    canvas.AddComponent<eng::Canvas>();
    canvas.AddComponent<UIManager>();
    BuildMain(canvas);
    BuildGame(canvas);
    BuildWin(canvas);
    // Called directly, without a builder of its own, because the lose panel adds nothing to the
    // shared layout; the returned panel is not needed.
    ResultPanel<PanelLose>(canvas, "PanelLose", "Defeat", "LevelFailed", "BtnRetry", "Retry",
                           Color::Rgb(230, 90, 80), &PanelLose::mBtnRetry);
    BuildPause(canvas);
    BuildSettings(canvas);
    BuildDebug(canvas);
    BuildQuit(canvas);
    return canvas;
}

}  // namespace game
