#pragma once
// TfmGame, the game window: a borderless 251 x 340 window painted from the archive's pictures.
// It owns the game engine, the picture table, the six players and the two timers, implements
// the ports the engine draws and asks through, and forwards keys, clicks and the application's
// focus changes to the engine.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "engine/clock_random.h"
#include "engine/game_engine.h"
#include "engine/process_file_system.h"
#include "window/drag_strip.h"
#include "window/game_players.h"
#include "window/new_game_options.h"
#include "window/picture_table.h"
#include "window/qt_timer.h"
#include "window/window_settings.h"

class QProgressBar;

namespace brikko {

class PaintBox;
class SpeedButton;
class SurfaceBox;
class TfmNew;

// The live values of the boss option, for the settings file.
struct BossSettings {
    std::string title; // Windows-1252 bytes
    std::string icon;
    bool enabled = false;
};

// What the window reaches through the windows created after it. Each hook may be left empty:
// the command then shows nothing (a dialog not built yet).
struct GameWindowHooks {
    std::function<void()> ShowAbout;
    std::function<void()> ShowBoss;
    std::function<void()> ShowTable;                    // the record table TfmTable
    std::function<void()> TestTable;                    // the game-over routine of the records
    std::function<void(std::int32_t Tag)> ShowLoadSave; // the slot dialog, 1 save, 2 load
    std::function<void(QWidget* gameWindow)> AppMinimize;
    std::function<void(QWidget* gameWindow)> AppRestore;
    std::function<BossSettings()> LiveBossSettings; // empty: the loaded values go back unchanged
};

class TfmGame : public QWidget, public GameView, public WindowControl, public GameDialogs {
    Q_OBJECT
public:
    // `extract` is ExpandFile; `settings` may be null (nothing stored); `players` makes the
    // players when they are opened (silent ones when empty).
    TfmGame(EntryExtractor extract, SettingsStore* settings, PlayerFactory players,
            QWidget* parent = nullptr);
    ~TfmGame() override;

    // The creation handler: settings, layout, players, pictures, music, application events.
    // Raises the extraction's IoError; the window must then not be shown (see ReleaseFiles).
    void FormCreate();
    // The close handler: exit sound, players closed and temporary files deleted, settings
    // written. Runs once, whatever closes the window.
    void FormClose();
    // Closes the players and deletes the temporary files, ignoring every error.
    void ReleaseFiles();

    GameEngine& engine() { return engine_; }
    const PictureTable& pictures() const { return pictures_; }
    const WindowSettings& loadedSettings() const { return settings_; }
    void setNewGameDialog(TfmNew* dialog);
    GameWindowHooks hooks;

    // The form's caption; the window manager shows the application title instead.
    static const QString Caption;
    // Tells the record table which place the last result took.
    int Tag = 0;

    // The height of the text "0" in the window's own font, and the panels' point size.
    static int ZeroTextHeight();
    int panelPointSize() const { return panelPoints_; }

    // A left press at `windowPos` in the drag strip starts moving the window.
    bool startDrag(QPoint windowPos);
    // The application's focus, hooked at the end of FormCreate.
    void applicationStateChanged(Qt::ApplicationState state);

    // GameView.
    void DrawRect(std::int32_t X, std::int32_t Y, std::int32_t Color) override;
    void EraseRect(std::int32_t X, std::int32_t Y) override;
    void pbFieldPaint() override;
    void pbNextPaint() override;
    void pbScorePaint() override;
    void pbLinesPaint() override;
    void pbLevelPaint() override;
    void SetVisible(Box box, bool visible) override;
    void SetEnabled(Button button, bool enabled) override;
    void SetMusicBar(std::int32_t position) override;

    // WindowControl.
    ScreenSize Screen() const override;
    ScreenSize Window() const override;
    void MoveWindow(std::int32_t left, std::int32_t top) override;
    void MinimizeApplication() override;
    void CloseGameWindow() override;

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

    // The controls, in stacking order.
    PaintBox* pbTitul;
    SurfaceBox* pbField;
    SpeedButton* sbSave;
    SpeedButton* sbPause;
    SpeedButton* sbNewGame;
    SpeedButton* sbTable;
    SpeedButton* sbLoad;
    SpeedButton* sbQuit;
    SpeedButton* sbMPlay;
    SpeedButton* sbMSelect;
    SpeedButton* sbClose;
    SpeedButton* sbMinimize;
    SurfaceBox* pbScore;
    SurfaceBox* pbLines;
    SurfaceBox* pbLevel;
    PaintBox* pbDeact;
    SurfaceBox* pbNext;
    QProgressBar* pbMidi;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void readSettings();
    void layOut();
    void openPlayers();
    void pbTitulPaint(class QPainter& painter);
    void pbDeactPaint(class QPainter& painter);
    void paintPanel(SurfaceBox* panel, const QString& text);
    void drawCell(class QPainter& painter, int x, int y, int color);
    void writeSettings();
    void handle(const std::function<void()>& handler);
    SpeedButton* button(Button which) const;

    EntryExtractor extract_;
    SettingsStore* store_;
    PlayerFactory playerFactory_;
    std::unique_ptr<PlayerSet> players_;
    WindowSettings settings_;

    QtTimer tBrikko;
    QtTimer tMidi;
    DialogOptions options_;
    ClockRandom random_;
    ProcessFileSystem files_;
    GameEngine engine_;

    PictureTable pictures_;
    std::array<QImage, 8> previewCells_; // the cell pictures at the next-figure box's 16 x 16
    QFont panelFont_;
    int panelPoints_ = 8;
    TfmNew* fmNew_ = nullptr;

    FocusEvents focus_;
    bool eventsHooked_ = false;
    bool closed_ = false;
    bool reportFirstPaint_ = false;
};

} // namespace brikko
