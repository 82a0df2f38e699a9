// The keyboard of the game window: Alt+Enter, the letter buffer and its codes, the key table,
// and the release of the drop key.

#include "engine/game_engine.h"
#include "engine/wrapping.h"
#include "platform/virtual_keys.h"

namespace brikko {

namespace {

constexpr std::int32_t kCodeScoreBonus = 10000;

// What each letter code does, in the order of GameEngine::LetterCodes().
enum LetterCode : int { kClearWell, kLandNow, kScoreBonus, kStopTimer, kStartTimer };

} // namespace

void GameEngine::FormKeyDown(std::uint16_t& Key, TShiftState Shift) {
    if ((Shift & ssAlt) != 0 && Key == vk::Return) {
        const ScreenSize screen = Ports.window->Screen();
        const ScreenSize window = Ports.window->Window();
        const std::int32_t top = (screen.height - window.height) / 2;
        const std::int32_t left = (screen.width - window.width) / 2;
        Ports.window->MoveWindow(left, top);
        Key = 0;
    }

    if (Key >= vk::A && Key <= vk::Y)
        KeyBuffer.push_back(static_cast<char>(Key));
    else
        KeyBuffer.clear();

    const auto& codes = LetterCodes();
    for (std::size_t code = 0; code < codes.size(); ++code) {
        if (KeyBuffer == Encode(codes[code])) {
            LetterCodeAction(static_cast<int>(code));
            KeyBuffer.clear();
        }
    }

    switch (Key) {
    case vk::Back:
        Ports.window->MinimizeApplication();
        break;
    case vk::Return:
        if (InGame)
            sbPauseClick();
        else
            sbNewGameClick();
        break;
    case vk::Space:
    case vk::Down:
        Drop();
        break;
    case vk::Left:
        MoveLeft();
        break;
    case vk::Up:
        Turn();
        break;
    case vk::Right:
        MoveRight();
        break;
    case vk::F1:
        pbTitulClick();
        break;
    case vk::F2:
        sbSaveClick();
        break;
    case vk::F3:
        sbLoadClick();
        break;
    case vk::F4:
        sbNewGameClick();
        break;
    case vk::F5:
        sbPauseClick();
        break;
    case vk::F6:
        sbTableClick();
        break;
    case vk::F7:
        sbMSelectClick();
        break;
    case vk::F8:
        EffectsSwitch();
        break;
    case vk::F9:
        sbMPlayClick();
        break;
    case vk::F10:
        sbQuitClick();
        break;
    case vk::F11:
        Ports.dialogs->ShowBoss();
        break;
    case vk::F12:
        sbInitClick();
        break;
    default:
        break;
    }
}

void GameEngine::FormKeyUp(std::uint16_t& Key, TShiftState /*Shift*/) {
    if (!Ports.options->Checked(Option::cbDownKey)) return;
    if (Key != vk::Down && Key != vk::Space) return;
    Dropping = kFalse;
    IntervalRule();
}

void GameEngine::LetterCodeAction(int code) {
    switch (code) {
    case kClearWell:
        GlassInit();
        Ports.view->pbFieldPaint();
        FDraw();
        break;
    case kLandNow: // with no game there is no figure; a paused game's lands after the resume
        if (InGame) LandNow = kTrue;
        break;
    case kScoreBonus:
        Score = WrapAdd(Score, kCodeScoreBonus);
        Ports.view->pbScorePaint();
        break;
    case kStopTimer:
        Ports.tBrikko->SetEnabled(false);
        break;
    case kStartTimer: // ticks without a running game would play a game nobody sees
        if (InGame && !Paused) Ports.tBrikko->SetEnabled(true);
        break;
    default:
        break;
    }
}

void GameEngine::MoveLeft() {
    if (!InGame || Paused) return;
    FErase();
    if (TestPlace(FigX - 1, FigY)) --FigX;
    FDraw();
}

void GameEngine::MoveRight() {
    if (!InGame || Paused) return;
    FErase();
    if (TestPlace(FigX + 1, FigY)) ++FigX;
    FDraw();
}

void GameEngine::Turn() {
    if (!InGame || Paused) return;
    const std::int8_t turn = FigTurn;
    FErase();
    FigTurn = static_cast<std::int8_t>(FigTurn + 1);
    FCopy();
    if (!TestPlace(FigX, FigY)) {
        FigTurn = turn;
        FCopy();
    }
    FDraw();
}

void GameEngine::Drop() {
    if (!InGame || Paused || Dropping) return; // a repeated drop key does nothing
    RewindEffect(PlayerId::mpBoom);
    PlayEffect(PlayerId::mpDown);
    Dropping = kTrue;
    Ports.tBrikko->SetInterval(kDropInterval);
}

} // namespace brikko
