#pragma once
// TfmGame, the game window: a borderless 251 x 340 window painted from the archive's pictures.
// It owns the game engine, the picture table, the six players and the two timers, is the view
// and the window the engine draws and moves through, and forwards keys, clicks and the
// application's focus changes to the engine. The dialogs and the new-game options are the
// shell's, which the window is given.

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/clock_random.h"
#include "engine/game_engine.h"
#include "engine/process_file_system.h"
#include "platform/qt/preferences.h"
#include "window/cell_look.h"
#include "window/deferred_start.h"
#include "window/drag_strip.h"
#include "window/game_players.h"
#include "window/key_map.h"
#include "window/picture_table.h"
#include "window/qt_timer.h"
#include "window/window_settings.h"
#include "window/window_shell.h"

class QProgressBar;

namespace brikko {

struct GameControl;
class PaintBox;
class SpeedButton;
class SurfaceBox;

class TfmGame : public QWidget,
                public GameView,
                public WindowControl,
                private DeferredStart::Steps {
    Q_OBJECT
public:
    // `extract` is ExpandFile; `settings` may be null (nothing stored); `players` makes the
    // players when they are opened (silent ones when empty); `shell` shows the dialogs and
    // holds the new-game options, and must outlive the window.
    TfmGame(EntryExtractor extract, SettingsStore* settings, PlayerFactory players,
            WindowShell& shell, QWidget* parent = nullptr);
    ~TfmGame() override;

    // When FormCreate opens the players. After the first paint, the game window shows without
    // waiting for the sound system; the players then open right after that paint, or at the
    // first key, click or wheel turn before it, so no input acts before `SoundOK` is decided.
    // Either way what follows the players (the shell's startAfterFirstPaint) comes after them,
    // in the same step (DeferredStart).
    enum class PlayersOpen { AtOnce, AfterFirstPaint };
    // The creation handler: settings, layout, players, pictures, music, application events.
    // Raises the extraction's IoError; the window must then not be shown (see releaseFiles).
    void FormCreate(PlayersOpen when = PlayersOpen::AtOnce);
    // Runs the step after the first paint now, unless it has run: the players FormCreate left to
    // open, then the music if it is on, then the shell's startAfterFirstPaint. Nothing once the
    // window has closed.
    void openPendingPlayers();
    bool playersOpen() const { return players_ != nullptr; }
    // The close handler: exit sound, players closed and temporary files deleted, settings
    // written. Runs once, whatever closes the window.
    void FormClose();
    // Closes the players and deletes the temporary files, ignoring every error.
    void releaseFiles();
    // The close sequence once the display has gone: FormClose without the exit sound; errors
    // are dropped, since nothing can show them any more.
    void closeWithoutDisplay() noexcept;
    // Writes the settings file now, as the close does (the session may end without a close);
    // false when it could not be written.
    bool saveSettings() noexcept;

    // The engine, for the shell's dialogs that act on the game.
    GameEngine& engine() { return engine_; }
    const GameEngine& engine() const { return engine_; }
    // The pictures as drawn on the window's screen: each at the screen's ratio rounded up, with
    // that device pixel ratio, so it covers its 1x size in window pixels.
    const PictureTable& pictures() const { return pictures_; }
    int pictureRatio() const { return pictureRatio_; }
    const WindowSettings& loadedSettings() const { return settings_; }

    // The player's own choices, which the title strip's menu switches; given before FormCreate
    // and kept by the caller. Without them every choice has its default and there is no menu.
    void usePreferences(Preferences* preferences);
    // How the figures' cells are drawn now.
    CellLook cellLook() const { return cellLook_; }
    // Switches `which` as its row of the title strip's menu does, and shows the result.
    Preferences::SaveResult switchPreference(Preference which);
    // The zoom the whole program is shown at, in percent (kZoomPercents).
    int zoomPercent() const { return zoomPercent_; }
    // Shows the whole program at `percent` at once, the game going on as it was: the window
    // keeps its top-left corner, moved back wholly onto its screen if the new size would leave
    // it, and the choice is remembered. A value of no zoom level changes nothing.
    Preferences::SaveResult setZoom(int percent);
    // Opens the title strip's menu with its top left at `windowPos`; nothing without choices.
    void openTitleMenu(QPoint windowPos);
    // The player's keys and pad buttons: read with the preferences, the game's own without them.
    const Controls& controls() const { return controls_; }
    // Plays with `controls` from now on, and keeps them in the preferences file.
    Preferences::SaveResult useControls(const Controls& controls);
    // The Controls dialog, as the menu's row opens it: the keys it ends with are played.
    void openControls();

    // The form's caption; the window manager shows the application title instead.
    static const QString Caption;

    // The height of the text "0" in the window's own font, and the panels' point size.
    static int zeroTextHeight();
    int panelPointSize() const { return panelPoints_; }

    // Whether `windowPos` lies in the drag strip, at the zoom.
    bool inStrip(QPoint windowPos) const;
    // A left press at `windowPos` in the drag strip starts moving the window.
    bool startDrag(QPoint windowPos);
    // The application's focus, hooked at the end of FormCreate.
    void applicationStateChanged(Qt::ApplicationState state);
    // The left button of a press in the drag strip came up.
    void dragPressEnded();
    void focusEvent(std::optional<FocusEvents::Event> event);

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

signals:
    // The window has been drawn for the first time: what can wait for that may start now.
    void firstPainted();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the boxes' backgrounds lie in the background picture, for the layout and the painting.
    static constexpr QRect kScoreSource{155, 76, 87, 13};
    static constexpr QRect kLinesSource{155, 122, 87, 13};
    static constexpr QRect kLevelSource{155, 170, 87, 13};
    static constexpr QRect kNextSource{153, 217, 91, 49};
    static constexpr QRect kFieldSource{4, 47, 144, 289};

    // The controls (kGameControls); each has its name as its object name.
    PaintBox* pbTitul;
    SurfaceBox* pbField;
    std::array<SpeedButton*, kButtonCount> buttons_{}; // by Button
    SurfaceBox* pbScore;
    SurfaceBox* pbLines;
    SurfaceBox* pbLevel;
    PaintBox* pbDeact;
    SurfaceBox* pbNext;
    QProgressBar* pbMidi;

    void createControls();
    // The button of `control`'s row, wired to its engine command.
    SpeedButton* createButton(const GameControl& control);
    void readSettings();
    void layOut();
    void openPlayers(const PlayerFiles& files);
    void startMusicIfOn();
    // DeferredStart::Steps.
    DeferredStart::Steps& steps() { return *this; }
    void openDeferredPlayers(const PlayerFiles& files) override;
    void startAfterPlayers() override;
    // The window's and the panels' fonts.
    void useFonts();
    void pbTitulPaint(class QPainter& painter);
    void pbDeactPaint(class QPainter& painter);
    void paintPanel(SurfaceBox* panel, const QString& text);
    void drawCell(class QPainter& painter, int x, int y, int color);
    // Draws the cells as `look` asks, repainting what shows them.
    void setCellLook(CellLook look);
    // Window pixels per 1x window pixel.
    double zoom() const;
    // The ratio the pictures are drawn at: the screen's times the zoom, rounded up.
    int wantedPictureRatio() const;
    // Places and sizes the window and its controls at the zoom, and repaints at its ratio.
    void applyZoom();
    // Makes the pictures and the boxes' surfaces for `ratio` device pixels per window pixel.
    void usePictureRatio(int ratio);
    // On a screen of another whole ratio (rounded up), the pictures of that ratio, repainted.
    void followScreenRatio();
    // Moves the window and remembers where it was asked to stand.
    void place(int left, int top);
    void writeSettings();
    void handle(const std::function<void()>& handler);

    EntryExtractor extract_;
    SettingsStore* store_;
    WindowShell& shell_;
    PlayerFactory playerFactory_;
    std::unique_ptr<PlayerSet> players_;
    // What waits for the first paint, made by FormCreate.
    std::unique_ptr<DeferredStart> deferred_;
    WindowSettings settings_;

    QtTimer tBrikko;
    QtTimer tMidi;
    ClockRandom random_;
    ProcessFileSystem files_;
    GameEngine engine_;

    PictureTable basePictures_; // as loaded, one device pixel per window pixel
    PictureTable pictures_;     // at pictureRatio_, the pictures that are drawn
    int pictureRatio_ = 1;
    Preferences* preferences_ = nullptr;
    CellLook cellLook_;
    Controls controls_;
    std::array<QImage, kCellPictures>
        previewCells_; // the cell pictures at the next-figure box's 16 x 16
    QFont panelFont_;
    int panelPoints_ = 8;
    int zoomPercent_ = 100;

    FocusEvents focus_;
    bool eventsHooked_ = false;
    QPoint placed_;
    bool closed_ = false;
    bool firstPaintLogged_ = false;
};

} // namespace brikko
