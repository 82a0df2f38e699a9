/*
 * Runs the game window from start-up to close and stands between Qt and the game engine. The
 * constructor builds the engine on ports that point back at the window, its timers and the shell;
 * FormCreate must then load settings, layout, pictures and fonts before the window is of use, and
 * opens the players or leaves them to deferred_. Keys, clicks, focus and window state changes
 * become engine calls, and the engine draws and moves through the same window. Two flags bound
 * this traffic: eventsHooked_ holds focus and state changes back until start-up is done, and
 * closed_ stops late work once closing has begun.
 */
#include "window/game_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "archive/temp_files.h"
#include "platform/qt/error_box.h"
#include "platform/qt/fonts.h"
#include "platform/qt/message_box.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/resources.h"
#include "platform/qt/startup_marks.h"
#include "platform/qt/text.h"
#include "platform/qt/virtual_key.h"
#include "platform/qt/zoom.h"
#include "window/density_rule.h"
#include "window/picture_ratio.h"
#include "window/speed_button.h"
#include "window/surface_box.h"
#include "window/title_menu.h"
#include "window/window_layout.h"
#include "window/window_placement.h"

namespace brikko {

const QString TfmGame::Caption = QStringLiteral(" BRIKKO Classic");

namespace {

// Milliseconds since the first call, from one clock shared by the whole file. The start point is
// arbitrary, so only differences count; startDrag and applicationStateChanged must both use it for
// focus_ to compare their times.
std::int64_t nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// The text part of a Windows-1252 string cut to the 255 characters a settings field holds.
std::string cut255(std::string text) {
    if (text.size() > 255) text.resize(255);
    return text;
}

} // namespace

namespace {

// Called while the constructor is still initialising members, so it may only take addresses and
// must not call into the window or the engine. The window goes in twice, once as the view that is
// drawn on and once as the window that is moved.
GamePorts portsOf(TfmGame& window, Timer& tBrikko, Timer& tMidi, WindowShell& shell,
                  RandomSource& random, FileSystem& files) {
    GamePorts ports;
    ports.view = &window;
    ports.window = &window;
    ports.tBrikko = &tBrikko;
    ports.tMidi = &tMidi;
    ports.dialogs = &shell;
    ports.options = &shell;
    ports.random = &random;
    ports.files = &files;
    return ports; // the players come when they are opened
}

} // namespace

// Members are built in the order of their declaration, whatever the order here: the timers,
// random_ and files_ must stay declared before engine_, whose ports point at them. The timer
// callbacks name engine_ before it exists, so no timer may fire until construction is over. An
// empty factory is replaced by the silent one, so playerFactory_ can be called without a test.
TfmGame::TfmGame(EntryExtractor extract, SettingsStore* settings, PlayerFactory players,
                 WindowShell& shell, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      extract_(std::move(extract)), store_(settings), shell_(shell),
      playerFactory_(players ? std::move(players) : PlayerFactory(makeSilentPlayers)),
      tBrikko(this, [this] { engine_.tBrikkoTimer(); }),
      tMidi(this, [this] { engine_.tMidiTimer(); }),
      engine_(portsOf(*this, tBrikko, tMidi, shell, random_, files_)) {
    setObjectName(QStringLiteral("fmGame"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(programIcon());
    setFocusPolicy(Qt::StrongFocus);

    tMidi.SetInterval(kMidiInterval);
    createControls();
    setProgramZoomPercent(zoomPercent_); // the player's choice comes with usePreferences
}

TfmGame::~TfmGame() = default;

// Each object name set here must match a row of kGameControls, because the loop below and layOut
// find the controls by name. The boxes start without a place; layOut gives them their geometry.
void TfmGame::createControls() {
    pbTitul = new PaintBox(this, QRect());
    pbTitul->setObjectName(QStringLiteral("pbTitul"));
    pbTitul->setPaintHandler([this](QPainter& p) { pbTitulPaint(p); });
    pbField = new SurfaceBox(this, kFieldSource.size());
    pbField->setObjectName(QStringLiteral("pbField"));
    pbScore = new SurfaceBox(this, kScoreSource.size());
    pbScore->setObjectName(QStringLiteral("pbScore"));
    pbLines = new SurfaceBox(this, kLinesSource.size());
    pbLines->setObjectName(QStringLiteral("pbLines"));
    pbLevel = new SurfaceBox(this, kLevelSource.size());
    pbLevel->setObjectName(QStringLiteral("pbLevel"));
    pbDeact = new PaintBox(this, QRect());
    pbDeact->setObjectName(QStringLiteral("pbDeact"));
    pbDeact->setPaintHandler([this](QPainter& p) { pbDeactPaint(p); });
    pbNext = new SurfaceBox(this, kNextSource.size());
    pbNext->setObjectName(QStringLiteral("pbNext"));
    pbNext->hide();
    pbMidi = new QProgressBar(this);
    pbMidi->setObjectName(QStringLiteral("pbMidi"));
    pbMidi->setRange(0, 100);
    pbMidi->setValue(0);
    pbMidi->setTextVisible(false);
    pbMidi->setFocusPolicy(Qt::NoFocus);
    // A thin bar that sits in the groove of the background picture.
    pbMidi->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; background: #07061a; }"
                       "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 #5ef0ff, stop:1 #13a0c0); }"));

    // These two boxes are children that take the mouse before the window does, so eventFilter
    // watches them for presses that belong to the drag strip.
    pbTitul->installEventFilter(this);
    pbDeact->installEventFilter(this);

    // The buttons are made here, and every control is raised in turn: later siblings stack above
    // earlier ones, so the table's order is the stacking order.
    for (const GameControl& row : kGameControls) {
        // A row with a button gets a new one; any other row must name a direct child made above,
        // since the result is used without a test.
        QWidget* control = row.button
                               ? createButton(row)
                               : findChild<QWidget*>(qs(row.name), Qt::FindDirectChildrenOnly);
        control->raise();
        if (!row.hint.empty()) control->setToolTip(qs(row.hint));
    }
}

SpeedButton* TfmGame::createButton(const GameControl& row) {
    auto* b = new SpeedButton(this, row.flat);
    b->setObjectName(qs(row.name));
    b->setGlyph(Glyph(QStringLiteral(":/brikko/") + qs(row.glyph)));
    // The command is a pointer to an engine method, copied into the closure, so the connection
    // does not depend on the row. The click goes through handle like the other input.
    connect(b, &QAbstractButton::clicked, this,
            [this, command = row.command] { handle([this, command] { (engine_.*command)(); }); });
    buttons_[buttonIndex(*row.button)] = b;
    return b;
}

// The common way into the engine for clicks, keys, focus changes and the close. The timer
// callbacks call the engine directly instead.
void TfmGame::handle(const std::function<void()>& handler) {
    guarded(this, handler);
}

// The window's own font was drawn 13 pixels high at 96 pixels per inch and grew with the screen's
// density. Our substitute font is a pixel shorter, so measuring it would shrink a window on an
// ordinary screen; the height is taken from the density instead.
int TfmGame::zeroTextHeight() {
    // With the 13 pixels named above, 120 dots per inch gives 13 * 120 / 96 = 16.25, rounded to
    // 16. Without a screen 96 is assumed, and a result of zero or less falls back to the design
    // height.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    const int height = static_cast<int>(std::lround(kDesignTextHeight * dpi / 96.0));
    return height > 0 ? height : kDesignTextHeight;
}

// The order matters: layOut sets the point size that useFonts needs, the pictures must be in
// before the field is painted, and the sound switches from the settings must be set before the
// music can start.
void TfmGame::FormCreate(PlayersOpen when) {
    pbMidi->hide();
    readSettings();
    layOut();
    startupMark("settings");
    // An extraction error leaves from here or from the picture table below, before any player has
    // been made and before focus changes are hooked.
    const PlayerFiles playerFiles = extractPlayerFiles(extract_);
    engine_.EnableButtons();

    basePictures_ = loadPictureTable(extract_);
    usePictureRatio(wantedPictureRatio());
    startupMark("pictures");

    // Asked for last: the font thread fills Qt's font database meanwhile.
    useFonts();
    startupMark("fonts");
    engine_.ClearNumbers();
    pbFieldPaint(); // the field's first paint hides it: no game runs

    // The players open once the pictures are in: the sound system comes up on a thread of its
    // own meanwhile. Nothing before this point asks for them.
    if (when == PlayersOpen::AtOnce) {
        // The players open here, so the deferred step gets no files and is left with the shell's
        // start alone.
        openDeferredPlayers(playerFiles);
        deferred_ = std::make_unique<DeferredStart>(steps(), std::nullopt);
    } else {
        // The files travel with the deferred step, which later calls openDeferredPlayers and then
        // startAfterPlayers.
        deferred_ = std::make_unique<DeferredStart>(steps(), playerFiles);
    }

    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &TfmGame::applicationStateChanged);
    // Set last, so focus and minimise events that arrive during start-up are dropped and not
    // queued.
    eventsHooked_ = true;
}

// Does nothing before FormCreate has made the deferred step.
void TfmGame::openPendingPlayers() {
    if (deferred_) deferred_->run();
}

// After a close the temporary files have been released, so nothing may be opened from them. The
// music comes second because startMusicIfOn reads SoundOK, which depends on how the opening went.
void TfmGame::openDeferredPlayers(const PlayerFiles& files) {
    if (closed_) return;
    openPlayers(files);
    startMusicIfOn();
}

void TfmGame::startAfterPlayers() {
    if (!closed_) shell_.startAfterFirstPaint();
}

void TfmGame::startMusicIfOn() {
    if (engine_.State().SoundOK && engine_.State().MusicOn) engine_.StartMusic();
}

// Three outcomes: a stored position that can be restored is used as it is; a stored one that
// cannot keeps the sound switches but centres the window; with nothing stored the defaults stay
// and the window is centred. The zoom is already used here, so preferences must be set earlier.
void TfmGame::readSettings() {
    std::optional<WindowSettings> stored;
    if (store_) {
        try {
            stored = store_->read();
        } catch (const std::exception&) {
            stored.reset(); // a damaged settings file counts as none
        }
    }
    if (stored) {
        settings_ = *stored;
        engine_.SetSoundSwitches(settings_.EffectsOn, settings_.MusicOn);
        if (const std::optional<QPoint> restored = restoredWindowPosition(
                QPoint(settings_.WindowLeft, settings_.WindowTop),
                zoomed(QSize(kGameWindowWidth, kGameWindowHeight), zoom()), zoom())) {
            place(restored->x(), restored->y());
            return;
        }
    }
    // Centres by the design size scaled for text height and zoom. On a screen 1920 wide, a window
    // of 250 gets left = (1920 - 250) / 2 = 835.
    const int textHeight = zeroTextHeight();
    const ScreenSize screen = Screen();
    const int width = zoomed(scaleByTextHeight(kDesignWidth, textHeight), zoom());
    const int height = zoomed(scaleByTextHeight(kDesignHeight, textHeight), zoom());
    place((screen.width - width) / 2, (screen.height - height) / 2);
}

// Applies the current zoom to the window and all its controls; it repaints nothing itself, which
// is left to FormCreate and applyZoom.
void TfmGame::layOut() {
    panelPoints_ = brikko::panelPointSize(zeroTextHeight());
    const double z = zoom();
    markWindowZoom(*this, z);
    setFixedSize(zoomed(QSize(kGameWindowWidth, kGameWindowHeight), z));
    // Controls are placed by layoutStep and not in table order, since the table's order is already
    // the stacking order. Step numbers must run from 0 to the table's size less one; a row outside
    // that range would never be placed.
    for (int step = 0; step < int(kGameControls.size()); ++step)
        for (const GameControl& row : kGameControls)
            if (row.layoutStep == step)
                if (QWidget* control =
                        findChild<QWidget*>(qs(row.name), Qt::FindDirectChildrenOnly))
                    control->setGeometry(
                        zoomed(QRect(row.left, row.top, row.width, row.height), z));
    pbDeact->hide();
}

double TfmGame::zoom() const {
    return zoomFactor(zoomPercent_);
}

// A screen ratio of 1.5 at twice the size asks for pictures of ratio 3, so they are drawn at
// device resolution and not stretched.
int TfmGame::wantedPictureRatio() const {
    return pictureRatioFor(devicePixelRatioF() * zoom());
}

// The choice is saved before the comparison with the current zoom, so asking for the same percent
// still writes it and reports the result. A failed save does not stop the zoom from changing.
// zoomPercent_ must be set before applyZoom, because zoom() reads it.
Preferences::SaveResult TfmGame::setZoom(int percent) {
    if (!isZoomPercent(percent) || closed_) return Preferences::SaveResult::NotSaved;
    const Preferences::SaveResult saved = preferences_
                                              ? preferences_->setValue(Preference::Zoom, percent)
                                              : Preferences::SaveResult::NotSaved;
    if (percent == zoomPercent_) return saved;
    zoomPercent_ = percent;
    setProgramZoomPercent(percent);
    zoomToolTips(percent);
    const QPoint corner = pos();
    applyZoom();
    // size() is the new size by now, while corner was taken before the layout. The window is
    // placed again only if that corner no longer fits, so placed_ is otherwise left alone.
    const QPoint onScreen = zoomedWindowPosition(corner, size());
    if (onScreen != pos()) place(onScreen.x(), onScreen.y());
    return saved;
}

void TfmGame::applyZoom() {
    // The deactivation overlay keeps its state across the layout, which hides it.
    const bool deactShown = pbDeact->isVisible();
    layOut();
    pbDeact->setVisible(deactShown);
    if (basePictures_.TitlePicture.isNull()) return; // the pictures are not made yet
    usePictureRatio(wantedPictureRatio());
    // The boxes' surfaces are made anew for the ratio, so each has to be painted again after
    // usePictureRatio.
    pbFieldPaint();
    pbNextPaint();
    pbScorePaint();
    pbLinesPaint();
    pbLevelPaint();
}

// Reads panelPoints_, so layOut must have run. The panels get their own font because they would
// otherwise take the window's.
void TfmGame::useFonts() {
    setFont(msSansSerifFont(8));
    panelFont_ = arialFont(panelPoints_, Bold);
    panelFont_.setStyleStrategy(QFont::NoAntialias);
    for (SurfaceBox* panel : {pbScore, pbLines, pbLevel}) panel->setFont(panelFont_);
}

// A factory that gives null is treated as a silent set, so players_ is set from here on. The
// engine receives the players even when opening failed, with opened false to tell it so.
void TfmGame::openPlayers(const PlayerFiles& files) {
    players_ = playerFactory_();
    if (!players_) players_ = makeSilentPlayers();
    // The qualified name is needed: inside the class, openPlayers alone would find this method.
    // The warning may also come while the result is true, as when only the sound font is missing.
    const bool opened = brikko::openPlayers(*players_, files, [this](SoundFault fault) {
        const std::string_view text =
            fault == SoundFault::NoSoundFont ? kNoSoundFontText : kNoSoundText;
        showMessage(this, qs(text), qs(kBrikkoCaption), MessageIcon::Warning);
    });
    engine_.AttachPlayers(enginePlayers(*players_), opened);
    startupMark("players");
}

// ---- the window and the application ----

ScreenSize TfmGame::Screen() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return {0, 0};
    return {s->geometry().width(), s->geometry().height()};
}

ScreenSize TfmGame::Window() const {
    return {width(), height()};
}

// Goes through place so that the engine's moves are also remembered in placed_.
void TfmGame::MoveWindow(std::int32_t left, std::int32_t top) {
    place(left, top);
}

void TfmGame::MinimizeApplication() {
    showMinimized();
}

// Leads through closeEvent, so a close by the engine takes the same path as one by the window
// manager.
void TfmGame::CloseGameWindow() {
    close();
}

// ---- the player's own choices ----

namespace {

CellLook cellLookOf(const Preferences& preferences) {
    return {preferences.flag(Preference::SafePalette), preferences.flag(Preference::CellMarks)};
}

} // namespace

// Null brings back the default look, keys and zoom. A stored percent that is no zoom level counts
// as kNoZoomPercent. Unlike setZoom, this writes nothing back and does not move the window onto
// its screen.
void TfmGame::usePreferences(Preferences* preferences) {
    preferences_ = preferences;
    setCellLook(preferences_ ? cellLookOf(*preferences_) : CellLook{});
    controls_ = preferences_ ? loadControls(*preferences_) : Controls{};
    engine_.SetKeys(controls_.keys);
    const int percent = preferences_ ? preferences_->value(Preference::Zoom) : kNoZoomPercent;
    if (percent == zoomPercent_) return;
    zoomPercent_ = isZoomPercent(percent) ? percent : kNoZoomPercent;
    setProgramZoomPercent(zoomPercent_);
    if (!basePictures_.TitlePicture.isNull()) applyZoom(); // after FormCreate
}

// The new keys are in force even when they cannot be saved; NotSaved then means they last for this
// run.
Preferences::SaveResult TfmGame::useControls(const Controls& controls) {
    controls_ = controls;
    engine_.SetKeys(controls_.keys);
    if (!preferences_) return Preferences::SaveResult::NotSaved;
    return saveControls(*preferences_, controls_);
}

void TfmGame::openControls() {
    if (closed_) return;
    // No result from the dialog leaves the present keys as they are.
    if (const std::optional<Controls> chosen = shell_.showControls(controls_)) useControls(*chosen);
}

Preferences::SaveResult TfmGame::switchPreference(Preference which) {
    if (!preferences_) return Preferences::SaveResult::NotSaved;
    // The look is read back from the preferences afterwards, so the cells show what they hold now,
    // whatever the save returned.
    const Preferences::SaveResult result = preferences_->setFlag(which, !preferences_->flag(which));
    setCellLook(cellLookOf(*preferences_));
    return result;
}

void TfmGame::openTitleMenu(QPoint windowPos) {
    if (!preferences_ || closed_) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("titleMenu"));
    fillTitleMenu(menu, *preferences_);
    // The menu and its submenu, windows of their own, at the zoom.
    if (zoomPercent_ != kNoZoomPercent) {
        menu.setFont(zoomed(menu.font(), zoom()));
        for (QMenu* submenu : menu.findChildren<QMenu*>()) submenu->setFont(menu.font());
    }
    // As around a dialog: a running game waits while the player is in the menu.
    const bool pauseAround = engine_.State().InGame && !engine_.State().Paused;
    if (pauseAround) engine_.sbPauseClick();
    // exec runs its own event loop until the menu closes, so the game may have ended or the window
    // closed by the time it returns.
    const QAction* chosen = menu.exec(mapToGlobal(windowPos));
    const std::optional<TitleMenuChoice> choice = titleMenuChoiceOf(chosen);
    // A dialog the menu opens is still inside the pause.
    if (choice && choice->row->kind == TitleMenuKind::Controls) handle([this] { openControls(); });
    // sbPauseClick toggles, so it is clicked again only if this call paused the game and the game
    // is still running and paused; otherwise the click would pause a game that goes on. Zoom and
    // switches are applied after the pause has ended.
    if (pauseAround && engine_.State().InGame && engine_.State().Paused) engine_.sbPauseClick();
    if (choice && choice->row->kind == TitleMenuKind::Zoom)
        setZoom(choice->value);
    else if (choice && choice->row->kind == TitleMenuKind::Switch)
        switchPreference(*choice->row->preference);
}

void TfmGame::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard's menu requests come as keys (see keyPressEvent); this is the mouse's.
    const QPoint at = event->pos();
    if (event->reason() == QContextMenuEvent::Mouse && inStrip(at)) {
        event->accept();
        openTitleMenu(at);
        return;
    }
    QWidget::contextMenuEvent(event);
}

// Turns window pixels back into unzoomed ones. Rounding down matters at the edge: at a zoom of
// 1.5, x = -1 becomes -0.67 and then -1, still outside, where plain truncation would give 0.
bool TfmGame::inStrip(QPoint windowPos) const {
    const double z = zoom();
    return inDragStrip(static_cast<int>(std::floor(windowPos.x() / z)),
                       static_cast<int>(std::floor(windowPos.y() / z)));
}

// focus_ is told first, so focus changes that the system move brings about are judged with the
// drag already known. True means the press was in the strip, even if there is no native window to
// move yet.
bool TfmGame::startDrag(QPoint windowPos) {
    if (!inStrip(windowPos)) return false;
    focus_.dragStarted(nowMs());
    if (QWindow* handle = windowHandle()) handle->startSystemMove();
    return true;
}

// Called for every left release seen, also of presses outside the strip; buttonReleased sorts
// those out. The focus event is decided only after a settling time, and the timer is tied to the
// window, so it does not fire once the window is gone.
void TfmGame::dragPressEnded() {
    if (!focus_.buttonReleased()) return;
    QTimer::singleShot(FocusEvents::kSettleMs, this, [this] { focusEvent(focus_.pressSettled()); });
}

void TfmGame::applicationStateChanged(Qt::ApplicationState state) {
    focusEvent(focus_.stateChanged(state == Qt::ApplicationActive, nowMs()));
}

// Gathers the events from both the state change and the settled press. An empty one means there is
// nothing to report.
void TfmGame::focusEvent(std::optional<FocusEvents::Event> event) {
    if (!event || !eventsHooked_ || closed_) return;
    if (*event == FocusEvents::Event::Deactivate)
        handle([this] { engine_.AppDeactivate(); });
    else
        handle([this] { engine_.AppActivate(); });
}

bool TfmGame::event(QEvent* event) {
    // Every key is the game's, Tab included, which Qt would take for focus moves.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    // Qt sends this when the window comes to another screen, whose pixel ratio may differ.
    if (event->type() == QEvent::ScreenChangeInternal) followScreenRatio();
    return QWidget::event(event);
}

namespace {

TShiftState shiftOf(const QKeyEvent& event) {
    TShiftState shift = altHeld(event) ? ssAlt : 0;
    if (event.modifiers() & Qt::ShiftModifier) shift |= ssShift;
    if (event.modifiers() & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}

// The Menu key and Shift+F10 open the title strip's menu below the strip.
bool isMenuKey(const QKeyEvent& event) {
    // Other modifier bits, such as the keypad's, are masked out so they cannot spoil the exact
    // comparison. Ctrl+Shift+F10 still fails, since Ctrl stays in the mask.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

// The event is accepted before the tests, so a key that is not delivered does not travel on to a
// parent either. A menu key ends here without reaching the engine, while a zoom key goes on to it.
void TfmGame::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (!isDeliveredKeyEvent(*event)) return;
    if (preferences_ && isMenuKey(*event)) {
        openTitleMenu(QPoint(0, zoomed(kDragStripHeight, zoom())));
        return;
    }
    switch (zoomKeyOf(*event)) {
    case ZoomKey::Larger:
        setZoom(largerZoom(zoomPercent_));
        break;
    case ZoomKey::Smaller:
        setZoom(smallerZoom(zoomPercent_));
        break;
    case ZoomKey::Reset:
        setZoom(kNoZoomPercent);
        break;
    case ZoomKey::None:
        break;
    }
    // The engine still sees the key, as it always has (a digit or another key ends a letter code).
    std::uint16_t key = virtualKey(*event);
    const TShiftState shift = shiftOf(*event);
    handle([&] { engine_.FormKeyDown(key, shift); });
}

void TfmGame::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (!isDeliveredKeyEvent(*event)) return;
    std::uint16_t key = virtualKey(*event);
    const TShiftState shift = shiftOf(*event);
    handle([&] { engine_.FormKeyUp(key, shift); });
}

void TfmGame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && startDrag(event->position().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TfmGame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragPressEnded();
    QWidget::mouseReleaseEvent(event);
}

// Positions arrive in the box's own coordinates and are mapped to the window's before the strip
// test. A press that starts a drag is swallowed and the box does not see it; a release is noted
// and still passed on.
bool TfmGame::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (event->type() == QEvent::ContextMenu && (watched == pbTitul || watched == pbDeact)) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const QPoint windowPos = static_cast<QWidget*>(watched)->mapTo(this, menuEvent->pos());
        if (menuEvent->reason() == QContextMenuEvent::Mouse && inStrip(windowPos) && preferences_) {
            openTitleMenu(windowPos);
            return true;
        }
    }
    if ((press || release) && (watched == pbTitul || watched == pbDeact)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (release) {
                dragPressEnded();
            } else {
                const QPoint windowPos =
                    static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
                if (startDrag(windowPos)) return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Acts only when the minimised state itself changes, by comparing old and new; other state
// changes, such as maximising, tell the shell nothing.
void TfmGame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !eventsHooked_ || closed_) return;
    const bool wasMinimized =
        static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool minimized = windowState() & Qt::WindowMinimized;
    if (minimized && !wasMinimized)
        handle([this] { shell_.AppMinimize(*this); });
    else if (!minimized && wasMinimized)
        handle([this] { shell_.AppRestore(*this); });
}

// ---- closing ----

void TfmGame::closeEvent(QCloseEvent* event) {
    // FormClose may already have run by another route; then only the quit is left to do.
    if (!closed_) {
        handle([this] { FormClose(); });
        closed_ = true;
    }
    event->accept();
    QCoreApplication::quit();
}

void TfmGame::FormClose() {
    if (closed_) return;
    // Set before the work starts, so a second close arriving during it returns at once. The timers
    // stop next, so no tick reaches the engine while its players are being closed.
    closed_ = true;
    tBrikko.SetEnabled(false);
    tMidi.SetEnabled(false);
    try {
        // The exit sound has to come before releaseFiles, which closes the players and deletes
        // their files. A failure to play it must not keep the files and settings from being dealt
        // with.
        engine_.PlayExitSound();
    } catch (const MediaError&) {
    }
    releaseFiles();
    writeSettings();
}

void TfmGame::closeWithoutDisplay() noexcept {
    if (closed_) return;
    closed_ = true;
    tBrikko.SetEnabled(false);
    tMidi.SetEnabled(false);
    releaseFiles();
    // Uses saveSettings and not writeSettings, since an exception leaving a noexcept function
    // would end the program.
    saveSettings();
}

bool TfmGame::saveSettings() noexcept {
    try {
        writeSettings();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Closing is handed over as a step of the deletion, because a player may still hold its file open.
// players_ is null if the window closes, or FormCreate fails, before they were opened.
void TfmGame::releaseFiles() {
    deleteTempFiles([this] {
        if (players_) closePlayers(*players_);
    });
}

// Keeps the requested position apart from the actual one, since pos() cannot be relied on
// everywhere; writeSettings chooses between them.
void TfmGame::place(int left, int top) {
    placed_ = QPoint(left, top);
    move(left, top);
}

void TfmGame::writeSettings() {
    if (!store_) return;
    // Starts from the settings as loaded, so fields that nothing below overwrites are written back
    // unchanged.
    WindowSettings out = settings_;
    // Wayland neither places a window where it asks nor tells it where it stands: store where
    // the program put it, so the position of an X session survives a Wayland one.
    const bool placedByUs = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const QPoint at = placedByUs ? placed_ : pos();
    out.WindowTop = at.y();
    out.WindowLeft = at.x();
    out.EffectsOn = engine_.State().EffectsOn != kFalse;
    out.MusicOn = engine_.State().MusicOn != kFalse;
    shell_.fillBossSettings(out);
    // Cut after the shell has filled in its fields, so its texts are bounded too: one of 300
    // characters is stored as its first 255.
    out.BossTitle = cut255(out.BossTitle);
    out.BossIcon = cut255(out.BossIcon);
    store_->write(out);
}

} // namespace brikko
