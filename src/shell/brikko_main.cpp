#include "shell/brikko_main.h"

#include <QApplication>
#include <memory>
#include <optional>

#include "archive/archive.h"
#include "archive/temp_files.h"
#include "platform/binary_file.h"
#include "platform/program_caption.h"
#include "platform/qt/error_box.h"
#include "platform/qt/fonts.h"
#include "platform/qt/message_box.h"
#include "platform/qt/preferences.h"
#include "platform/qt/resources.h"
#include "platform/qt/startup_marks.h"
#include "platform/qt/text.h"
#include "platform/qt/zoom.h"
#include "records/save_record.h"
#include "records/top_file.h"
#include "shell/data_file_box.h"
#include "shell/desktop_session.h"
#include "shell/game_shell.h"
#include "shell/settings_file.h"
#include "shell/settings_store.h"
#include "shell/sound_players.h"
#include "shell/splash_window.h"
#include "window/game_window.h"

namespace brikko {

namespace {

constexpr char kArchiveName[] = "brikko.dat";
constexpr char kNoDataFileText[] = "BRIKKO can't start. Data file not found...";

// A run killed while it rewrote one of the player's files leaves that write's temporary file
// beside it; the next start clears such leftovers away.
void removeLeftoversOfKilledWrites() {
    removeWriteLeftovers(kTopFileName);
    for (int slot = 1; slot <= kSlotCount; ++slot) removeWriteLeftovers(slotFileName(slot));
    removeWriteLeftovers(kSettingsFileName);
}

} // namespace

int showStartFailure(const QString& text) {
    // A quit signal answers the box as its OK does.
    DesktopSession desktop;
    useProgramFonts();
    showMessage(nullptr, text, qs(kProgramCaption), MessageIcon::Error);
    return 1;
}

int runProgram(const ProgramHooks& hooks) {
    // From here on a quit signal answers a start-up message box as its default button, and the
    // start ends as that box ends it.
    DesktopSession desktop;

    if (!fileExists(kArchiveName)) {
        showMessage(nullptr, QString::fromLatin1(kNoDataFileText), qs(kProgramCaption),
                    MessageIcon::Error);
        return 1;
    }
    if (const std::optional<int> handedOver = desktop.claimFolder()) return *handedOver;
    startupMark("folder-claimed");
    QApplication::setWindowIcon(programIcon());
    removeLeftoversOfKilledWrites();

    DataFileBox dataFileBox;
    Archive archive(dataFileBox, kArchiveName);
    const EntryExtractor extract = [&archive](const std::string& name) {
        return archive.ExpandFile(name);
    };
    // The sound system comes up on its own thread while the windows are made; the game window
    // waits for it when it opens its players, after its first paint.
    std::optional<SoundLoader> sound;
    SettingsFileStore settingsFile;
    // The player's own choices, in a file of their own; a damaged one has been reported.
    Preferences preferences(Preferences::defaultFileName());
    preferences.load();
    // Every window from the splash on is shown at the zoom the player chose.
    setProgramZoomPercent(preferences.value(Preference::Zoom));
    SettingsStore* settings = hooks.settings ? hooks.settings : &settingsFile;
    const PlayerFactory players =
        hooks.players ? hooks.players
                      : PlayerFactory([&sound] { return makeSoundSystemPlayers(*sound); });

    std::unique_ptr<TfmMain> fmMain;
    std::unique_ptr<GameShell> shell;
    // Any error while the windows are made ends the start-up: no half-made window is shown,
    // and the temporary files go with the players that hold them.
    auto abandon = [&] {
        fmMain.reset();
        if (shell)
            shell->fmGame().releaseFiles();
        else
            deleteTempFiles({});
        return 1;
    };
    try {
        fmMain = std::make_unique<TfmMain>();
        fmMain->FormCreate(extract);
        // Started once the splash picture is in, so that its loading of the image plugins does
        // not wait for the audio libraries.
        if (!hooks.players) sound.emplace();
        // The game window's controls are made while the window manager maps the splash.
        fmMain->showCentred();
        shell = std::make_unique<GameShell>(extract, settings, players);
        startupMark("game-window-made");
        fmMain->waitOnScreen();
        startupMark("splash-painted");
        shell->fmGame().usePreferences(&preferences);
        shell->FormCreate(TfmGame::PlayersOpen::AfterFirstPaint);
        // The dialogs' and message boxes' font; the first of them comes after the first paint.
        useProgramFonts();
        zoomToolTips(programZoomPercent());
    } catch (const DataFileError&) {
        return abandon(); // its box has been shown
    } catch (const std::exception& error) {
        showErrorBox(nullptr, error);
        return abandon();
    }

    fmMain->hide();
    fmMain.reset();
    TfmGame& fmGame = shell->fmGame();
    fmGame.show();
    fmGame.raise();
    fmGame.activateWindow();
    desktop.attach(fmGame);
    if (hooks.started) hooks.started(*shell);
    QApplication::exec();
    // The window was closed; should the loop have ended some other way, still let it go.
    if (fmGame.isVisible()) fmGame.close();
    return 0;
}

} // namespace brikko
