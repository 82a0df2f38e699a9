#pragma once
// The program's windows: the game window and the dialogs the game opens (About, new game, the
// record table's and the slots' five, the boss options, the Controls dialog). The shell is what the
// game window asks for a dialog, a message box or a new-game option; it owns the game window, and
// the game window owns the dialogs (their Qt parent).
//
// Each dialog is made the first time it is wanted, not at start-up: none of them shows anything
// or touches a file when it is made, and once made it keeps its state between showings. What a
// dialog would say before it exists comes from the same source its making would use: the
// new-game options' starting state, the boss option's values read from the settings file.

#include <memory>

#include "window/game_players.h"
#include "window/game_window.h"
#include "window/picture_table.h"
#include "window/window_settings.h"
#include "window/window_shell.h"

namespace brikko {

class FocusKeyTarget;
class Gamepads;
class RecordsWiring;
class TfmAbout;
class TfmBoss;
class TfmControls;
class TfmNew;

class GameShell final : public WindowShell {
public:
    // Makes the game window; `settings` may be null (nothing stored), `players` empty (silent).
    GameShell(EntryExtractor extract, SettingsStore* settings, PlayerFactory players);
    ~GameShell() override;
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    // The game window's FormCreate; the game pads start once the window has been painted and
    // has opened its players. Raises what FormCreate raises.
    void FormCreate(TfmGame::PlayersOpen when = TfmGame::PlayersOpen::AtOnce);

    TfmGame& fmGame() const { return *fmGame_; }
    // The dialogs, each made on first asking, after FormCreate: TfmAbout; TfmNew; TfmFinal,
    // TfmTable, TfmName, TfmSavedName and TfmLoadSave together; TfmBoss.
    TfmAbout* fmAbout();
    TfmNew* fmNew();
    RecordsWiring* records();
    TfmBoss* fmBoss();
    TfmControls* fmControls();
    // The game pads, once FormCreate has made them, else null.
    Gamepads* pads() const { return pads_.get(); }

    // GameDialogs.
    std::int32_t ShowNewGame() override;
    void ShowTable() override;
    void ShowAbout() override;
    void ShowLoadSave(std::int32_t Tag) override;
    void ShowBoss() override;
    void TestTable() override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    void Warning(std::string_view text, std::string_view caption) override;
    std::optional<std::string> ChooseMusicFile() override;

    // NewGameOptions: TfmNew's controls, or how they start while it is not made.
    std::int32_t LevelIndex() const override;
    bool Checked(Option option) const override;
    void SetChecked(Option option, bool checked) override;
    bool RndColorEnabled() const override;
    void SetRndColorEnabled(bool enabled) override;

    // WindowShell.
    void AppMinimize(QWidget& gameWindow) override;
    void AppRestore(QWidget& gameWindow) override;
    void fillBossSettings(WindowSettings& settings) const override;
    // The game pads, once the players are open: SDL's game-controller start follows its audio's.
    void startAfterFirstPaint() override;
    std::optional<Controls> showControls(const Controls& controls) override;

private:
    std::unique_ptr<TfmGame> fmGame_;
    // Made as children of the game window, which deletes them.
    TfmAbout* fmAbout_ = nullptr;
    TfmNew* fmNew_ = nullptr;
    TfmBoss* fmBoss_ = nullptr;
    TfmControls* fmControls_ = nullptr;
    // Points at its dialogs, so it goes before the game window.
    std::unique_ptr<RecordsWiring> records_;
    // Game pads, started after the window's players; they go first.
    std::unique_ptr<FocusKeyTarget> padTarget_;
    std::unique_ptr<Gamepads> pads_;
};

} // namespace brikko
