// The keyboard of the game window: Alt+Enter, the letter buffer and its codes, the commands of
// the key table, and the release of the drop key. A letter that gives a command is still a letter
// of the codes.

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

    if (const std::optional<KeyCommand> command = CommandOf(KeyTable, Key)) RunCommand(*command);
}

void GameEngine::RunCommand(KeyCommand command) {
    switch (command) {
    case KeyCommand::Boss:
        Ports.window->MinimizeApplication();
        break;
    case KeyCommand::NewGameOrPause:
        if (InGame)
            sbPauseClick();
        else
            sbNewGameClick();
        break;
    case KeyCommand::Drop:
        Drop();
        break;
    case KeyCommand::MoveLeft:
        MoveLeft();
        break;
    case KeyCommand::Turn:
        Turn();
        break;
    case KeyCommand::MoveRight:
        MoveRight();
        break;
    case KeyCommand::Help:
        pbTitulClick();
        break;
    case KeyCommand::Save:
        sbSaveClick();
        break;
    case KeyCommand::Load:
        sbLoadClick();
        break;
    case KeyCommand::NewGame:
        sbNewGameClick();
        break;
    case KeyCommand::Pause:
        sbPauseClick();
        break;
    case KeyCommand::Table:
        sbTableClick();
        break;
    case KeyCommand::MusicFile:
        sbMSelectClick();
        break;
    case KeyCommand::Effects:
        EffectsSwitch();
        break;
    case KeyCommand::Music:
        sbMPlayClick();
        break;
    case KeyCommand::Quit:
        sbQuitClick();
        break;
    case KeyCommand::BossOptions:
        Ports.dialogs->ShowBoss();
        break;
    case KeyCommand::Reset:
        sbInitClick();
        break;
    }
}

void GameEngine::SetKeys(const KeyBindings& keys) {
    KeyTable = keys;
}

void GameEngine::FormKeyUp(std::uint16_t& Key, TShiftState /*Shift*/) {
    if (!Ports.options->Checked(Option::cbDownKey)) return;
    if (CommandOf(KeyTable, Key) != KeyCommand::Drop) return;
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
