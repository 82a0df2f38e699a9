// The keyboard of the game window: Alt+Enter, the letter buffer and its codes, the key table,
// and the release of the drop key.

#include "engine/game_engine.h"
#include "engine/wrapping.h"
#include "sound/media_player.h"

namespace brikko {

namespace {

// Windows virtual-key codes of the keys the game knows.
enum : std::uint16_t {
    kBack = 8,
    kReturn = 13,
    kSpace = 32,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kLetterA = 65,
    kLetterY = 89,
    kF1 = 112,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
};

constexpr std::int32_t kCodeScoreBonus = 10000;

} // namespace

void GameEngine::FormKeyDown(std::uint16_t& Key, TShiftState Shift) {
    if ((Shift & ssAlt) != 0 && Key == kReturn) {
        const ScreenSize screen = Ports.window->Screen();
        const ScreenSize window = Ports.window->Window();
        const std::int32_t top = (screen.height - window.height) / 2;
        const std::int32_t left = (screen.width - window.width) / 2;
        Ports.window->MoveWindow(left, top);
        Key = 0;
    }

    if (Key >= kLetterA && Key <= kLetterY)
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
    case kBack:
        Ports.window->MinimizeApplication();
        break;
    case kReturn:
        if (InGame)
            sbPauseClick();
        else
            sbNewGameClick();
        break;
    case kSpace:
    case kDown:
        Drop();
        break;
    case kLeft:
        MoveLeft();
        break;
    case kUp:
        Turn();
        break;
    case kRight:
        MoveRight();
        break;
    case kF1:
        pbTitulClick();
        break;
    case kF2:
        sbSaveClick();
        break;
    case kF3:
        sbLoadClick();
        break;
    case kF4:
        sbNewGameClick();
        break;
    case kF5:
        sbPauseClick();
        break;
    case kF6:
        sbTableClick();
        break;
    case kF7:
        sbMSelectClick();
        break;
    case kF8:
        EffectsSwitch();
        break;
    case kF9:
        sbMPlayClick();
        break;
    case kF10:
        sbQuitClick();
        break;
    case kF11:
        Ports.dialogs->ShowBoss();
        break;
    case kF12:
        sbInitClick();
        break;
    default:
        break;
    }
}

void GameEngine::FormKeyUp(std::uint16_t& Key, TShiftState /*Shift*/) {
    if (!Ports.options->Checked(Option::cbDownKey)) return;
    if (Key != kDown && Key != kSpace) return;
    Dropping = kFalse;
    IntervalRule();
}

void GameEngine::LetterCodeAction(int code) {
    switch (code) {
    case 0:
        GlassInit();
        Ports.view->pbFieldPaint();
        FDraw();
        break;
    case 1:
        LandNow = kTrue;
        break;
    case 2:
        Score = WrapAdd(Score, kCodeScoreBonus);
        Ports.view->pbScorePaint();
        break;
    case 3:
        Ports.tBrikko->SetEnabled(false);
        break;
    case 4:
        Ports.tBrikko->SetEnabled(true);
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
    if (SoundOK) Ports.players.mpBoom->Rewind();
    if (SoundOK && EffectsOn) Ports.players.mpDown->Play();
    Dropping = kTrue;
    Ports.tBrikko->SetInterval(kDropInterval);
}

} // namespace brikko
