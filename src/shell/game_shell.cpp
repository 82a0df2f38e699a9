/*
 * Owns the game window and serves as the object it calls back for dialogs, new-game options and
 * minimizing. The window gets a reference to the shell when it is built; FormCreate then sets it
 * up and adds the gamepads, which startAfterFirstPaint sets going. The dialogs and the records are
 * made at the first call that needs them and kept, so their state lasts from one showing to the
 * next. Questions about a dialog not yet made are answered with its starting values, while setting
 * an option makes it.
 */
#include "shell/game_shell.h"

#include <QFile>

#include "engine/game_engine.h"
#include "pads/gamepads.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/message_box.h"
#include "platform/qt/startup_marks.h"
#include "platform/qt/text.h"
#include "records/records_wiring.h"
#include "shell/about_dialog.h"
#include "shell/boss_dialog.h"
#include "shell/controls_dialog.h"
#include "shell/new_game_dialog.h"
#include "window/game_window.h"

namespace brikko {

GameShell::GameShell(EntryExtractor extract, SettingsStore* settings, PlayerFactory players)
    : fmGame_(std::make_unique<TfmGame>(std::move(extract), settings, std::move(players), *this)) {}

GameShell::~GameShell() {
    // The pads send keys to a target built on the window, and the records were built on the
    // window's engine, so both go before the window does.
    pads_.reset();
    records_.reset();
    fmGame_.reset();
}

void GameShell::FormCreate(TfmGame::PlayersOpen when) {
    fmGame_->FormCreate(when);
    // The window's own FormCreate has run by now, so the key target and the bindings come from a
    // window already set up.
    padTarget_ = std::make_unique<FocusKeyTarget>(*fmGame_);
    pads_ = std::make_unique<Gamepads>(*padTarget_);
    const Controls& controls = fmGame_->controls();
    pads_->keys().setBindings(controls.keys, controls.pads);
}

void GameShell::startAfterFirstPaint() {
    // Before FormCreate there are no pads, and the call does nothing.
    if (!pads_) return;
    pads_->start();
    startupMark("pads");
}

TfmAbout* GameShell::fmAbout() {
    if (!fmAbout_) {
        fmAbout_ = new TfmAbout(fmGame_.get());
        fmAbout_->setFlagPicture(fmGame_->pictures().FlagPicture);
    }
    return fmAbout_;
}

TfmNew* GameShell::fmNew() {
    if (!fmNew_) fmNew_ = new TfmNew(fmGame_.get());
    return fmNew_;
}

RecordsWiring* GameShell::records() {
    if (!records_) {
        records_ = std::make_unique<RecordsWiring>(fmGame_->engine(), fmGame_.get());
        records_->setTopPicture(fmGame_->pictures().TopPicture);
    }
    return records_.get();
}

TfmControls* GameShell::fmControls() {
    if (!fmControls_) fmControls_ = new TfmControls(fmGame_.get());
    return fmControls_;
}

TfmBoss* GameShell::fmBoss() {
    if (!fmBoss_) {
        // The values the game window read from the settings file.
        fmBoss_ = new TfmBoss(fmGame_.get());
        const WindowSettings& loaded = fmGame_->loadedSettings();
        // Title and icon are kept as code page 1252 text in the settings; fillBossSettings
        // converts them back the same way.
        fmBoss_->FormCreate(loaded.BossEnabled, fromCp1252(loaded.BossTitle),
                            fromCp1252(loaded.BossIcon));
    }
    return fmBoss_;
}

// ---- GameDialogs ----

std::int32_t GameShell::ShowNewGame() {
    // The result of exec is not used: the answer is the Tag the dialog holds once it has ended.
    fmNew()->exec();
    return fmNew_->Tag;
}

void GameShell::ShowTable() {
    records()->showTable();
}

void GameShell::ShowAbout() {
    fmAbout()->exec();
}

void GameShell::ShowLoadSave(std::int32_t Tag) {
    records()->showLoadSave(Tag);
}

void GameShell::ShowBoss() {
    fmBoss()->exec();
}

void GameShell::TestTable() {
    records()->TestTable();
}

bool GameShell::AskYesNo(std::string_view text, std::string_view caption) {
    // Any answer other than No counts as yes.
    return showMessage(fmGame_.get(), qs(text), qs(caption), MessageIcon::Error,
                       MessageButtons::YesNo, MessageAnswer::No) != MessageAnswer::No;
}

void GameShell::Warning(std::string_view text, std::string_view caption) {
    showMessage(fmGame_.get(), qs(text), qs(caption), MessageIcon::Warning);
}

std::optional<std::string> GameShell::ChooseMusicFile() {
    OpenFileRequest request;
    request.owner = fmGame_.get();
    request.title = QStringLiteral("Select file for play...");
    request.filter = QStringLiteral("MIDI files (*.mid);;RMI file (*.rmi);;All files (*)");
    request.defaultSuffix = QStringLiteral("mid");
    request.mustExist = false; // a missing file gets the game's own "File not found" message
    const std::optional<QString> chosen = chooseOpenFile(request);
    if (!chosen) return std::nullopt;
    // The path goes back in the file system's own encoding, not as UTF-16 text; a cancelled choice
    // has already returned nothing.
    return QFile::encodeName(*chosen).toStdString();
}

// ---- NewGameOptions ----

std::int32_t GameShell::LevelIndex() const {
    return fmNew_ ? fmNew_->levelIndex() : 0;
}

bool GameShell::Checked(Option option) const {
    return fmNew_ ? fmNew_->isChecked(option) : StartsChecked(option);
}

void GameShell::SetChecked(Option option, bool checked) {
    // Makes the dialog if need be, since the option is stored there; from then on Checked reads
    // the dialog and no longer StartsChecked.
    fmNew()->setChecked(option, checked);
}

bool GameShell::RndColorEnabled() const {
    // "Random color" can be clicked while "Colors" is on, as when the dialog starts.
    return fmNew_ ? fmNew_->rndColorEnabled() : StartsChecked(Option::cbColors);
}

void GameShell::SetRndColorEnabled(bool enabled) {
    fmNew()->setRndColorEnabled(enabled);
}

// ---- WindowShell ----

void GameShell::AppMinimize(QWidget& gameWindow) {
    // Minimizing alone makes the boss dialog, filled from the loaded settings, so fillBossSettings
    // takes its values from the dialog afterwards.
    fmBoss()->AppMinimize(&gameWindow);
}

void GameShell::AppRestore(QWidget& gameWindow) {
    fmBoss()->AppRestore(&gameWindow);
}

std::optional<Controls> GameShell::showControls(const Controls& controls) {
    TfmControls* dialog = fmControls();
    // The dialog is reused, so this also overwrites choices left in it by an earlier showing that
    // was cancelled.
    dialog->setControls(controls);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    // The pads press the chosen keys from now on; the window plays them.
    if (pads_) pads_->keys().setBindings(dialog->controls().keys, dialog->controls().pads);
    return dialog->controls();
}

void GameShell::fillBossSettings(WindowSettings& settings) const {
    // Never made: the values read at start go back as they were.
    if (!fmBoss_) return;
    settings.BossTitle = toCp1252(fmBoss_->bossTitle());
    settings.BossIcon = toCp1252(fmBoss_->bossIcon());
    settings.BossEnabled = fmBoss_->bossEnabled();
}

} // namespace brikko
