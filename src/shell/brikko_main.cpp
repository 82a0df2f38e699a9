#include "shell/brikko_main.h"

#include <QApplication>
#include <memory>
#include <optional>

#include "archive/archive.h"
#include "archive/temp_files.h"
#include "platform/binary_file.h"
#include "platform/qt/error_box.h"
#include "platform/qt/message_box.h"
#include "platform/qt/resources.h"
#include "platform/qt/text.h"
#include "records/records_wiring.h"
#include "shell/about_dialog.h"
#include "shell/boss_dialog.h"
#include "shell/data_file_box.h"
#include "shell/settings_store.h"
#include "shell/sound_players.h"
#include "shell/splash_window.h"
#include "window/game_window.h"
#include "window/new_game_dialog.h"

namespace brikko {

namespace {

constexpr char kArchiveName[] = "brikko.dat";
constexpr char kNoDataFileText[] = "BRIKKO can't start. Data file not found...";
constexpr char kStartCaption[] = "BRIKKO Classic 1.05";

// Creates the windows after the game window, in their order, and joins them to it.
ProgramWindows CreateDialogs(TfmGame& fmGame) {
    ProgramWindows windows;
    windows.fmGame = &fmGame;

    windows.fmAbout = new TfmAbout(&fmGame);
    windows.fmAbout->setFlagPicture(fmGame.pictures().FlagPicture);
    TfmAbout* fmAbout = windows.fmAbout;
    fmGame.hooks.ShowAbout = [fmAbout] { fmAbout->exec(); };

    windows.fmNew = new TfmNew(&fmGame);
    fmGame.setNewGameDialog(windows.fmNew);

    // TfmFinal, TfmTable, TfmName, then TfmSavedName and TfmLoadSave.
    windows.records = std::make_shared<RecordsWiring>(fmGame.engine(), &fmGame, &fmGame.Tag);
    RecordsWiring* records = windows.records.get();
    records->setTopPicture(fmGame.pictures().TopPicture);
    fmGame.hooks.TestTable = [records] { records->TestTable(); };
    fmGame.hooks.ShowTable = [records] { records->ShowTable(); };
    fmGame.hooks.ShowLoadSave = [records](std::int32_t Tag) { records->ShowLoadSave(Tag); };

    windows.fmBoss = new TfmBoss(&fmGame);
    const WindowSettings& loaded = fmGame.loadedSettings();
    windows.fmBoss->FormCreate(loaded.BossEnabled, fromCp1252(loaded.BossTitle),
                               fromCp1252(loaded.BossIcon));
    TfmBoss* fmBoss = windows.fmBoss;
    fmGame.hooks.ShowBoss = [fmBoss] { fmBoss->exec(); };
    fmGame.hooks.AppMinimize = [fmBoss](QWidget* game) { fmBoss->AppMinimize(game); };
    fmGame.hooks.AppRestore = [fmBoss](QWidget* game) { fmBoss->AppRestore(game); };
    fmGame.hooks.LiveBossSettings = [fmBoss] {
        return BossSettings{toCp1252(fmBoss->bossTitle()), toCp1252(fmBoss->bossIcon()),
                            fmBoss->bossEnabled()};
    };
    return windows;
}

} // namespace

int BrikkoMain(int argc, char** argv, const ProgramHooks& hooks) {
    std::optional<QApplication> ownApplication;
    if (!QApplication::instance()) ownApplication.emplace(argc, argv);

    if (!fileExists(kArchiveName)) {
        showMessage(nullptr, QString::fromLatin1(kNoDataFileText),
                    QString::fromLatin1(kStartCaption), MessageIcon::Error);
        return 1;
    }
    QApplication::setWindowIcon(programIcon());

    DataFileBox dataFileBox;
    Archive archive(dataFileBox, kArchiveName);
    const EntryExtractor extract = [&archive](const std::string& name) {
        return archive.ExpandFile(name);
    };
    SettingsFileStore settingsFile;
    SettingsStore* settings = hooks.settings ? hooks.settings : &settingsFile;
    const PlayerFactory players =
        hooks.players ? hooks.players : PlayerFactory(MakeSoundSystemPlayers);

    std::unique_ptr<TfmMain> fmMain;
    std::unique_ptr<TfmGame> fmGame;
    ProgramWindows windows;
    // Any error while the windows are made ends the start-up: no half-made window is shown,
    // and the temporary files go with the players that hold them.
    auto abandon = [&] {
        fmMain.reset();
        if (fmGame)
            fmGame->ReleaseFiles();
        else
            DeleteTempFiles({});
        return 1;
    };
    try {
        fmMain = std::make_unique<TfmMain>();
        fmMain->FormCreate(extract);
        fmMain->showPainted();

        fmGame = std::make_unique<TfmGame>(extract, settings, players);
        fmGame->FormCreate();
        windows = CreateDialogs(*fmGame);
    } catch (const DataFileError&) {
        return abandon(); // its box has been shown
    } catch (const std::exception& error) {
        showErrorBox(nullptr, error);
        return abandon();
    }

    fmMain->hide();
    fmMain.reset();
    fmGame->show();
    fmGame->raise();
    fmGame->activateWindow();
    if (hooks.started) hooks.started(windows);
    QApplication::exec();
    // The window was closed; should the loop have ended some other way, still let it go.
    if (fmGame->isVisible()) fmGame->close();
    return 0;
}

} // namespace brikko
