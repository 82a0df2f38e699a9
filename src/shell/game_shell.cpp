#include "shell/game_shell.h"

#include <QFile>
#include <QTimer>

#include "engine/game_engine.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/message_box.h"
#include "platform/qt/text.h"
#include "records/records_wiring.h"
#include "shell/about_dialog.h"
#include "shell/boss_dialog.h"
#include "window/game_window.h"
#include "window/gamepads.h"
#include "window/new_game_dialog.h"

namespace brikko {

namespace {

constexpr std::int32_t kNewGameCancelled = 1;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

GameShell::GameShell(EntryExtractor extract, SettingsStore* settings, PlayerFactory players)
    : fmGame_(std::make_unique<TfmGame>(std::move(extract), settings, std::move(players), *this)) {}

GameShell::~GameShell() {
    pads_.reset();
    records_.reset();
    fmGame_.reset();
}

void GameShell::FormCreate() {
    fmGame_->FormCreate();
    createDialogs();
    padTarget_ = std::make_unique<FocusKeyTarget>(*fmGame_);
    pads_ = std::make_unique<Gamepads>(*padTarget_);
    // After the first paint: looking for pads is no reason to keep the player waiting.
    QTimer::singleShot(0, pads_.get(), [pads = pads_.get()] { pads->start(); });
}

void GameShell::createDialogs() {
    TfmGame& game = *fmGame_;
    fmAbout_ = new TfmAbout(&game);
    fmAbout_->setFlagPicture(game.pictures().FlagPicture);

    fmNew_ = new TfmNew(&game);

    // TfmFinal, TfmTable, TfmName, then TfmSavedName and TfmLoadSave.
    records_ = std::make_unique<RecordsWiring>(game.engine(), &game);
    records_->setTopPicture(game.pictures().TopPicture);

    fmBoss_ = new TfmBoss(&game);
    const WindowSettings& loaded = game.loadedSettings();
    fmBoss_->FormCreate(loaded.BossEnabled, fromCp1252(loaded.BossTitle),
                        fromCp1252(loaded.BossIcon));
}

// ---- GameDialogs ----

std::int32_t GameShell::ShowNewGame() {
    if (!fmNew_) return kNewGameCancelled;
    fmNew_->exec();
    return fmNew_->Tag;
}

void GameShell::ShowTable() {
    if (records_) records_->showTable();
}

void GameShell::ShowAbout() {
    if (fmAbout_) fmAbout_->exec();
}

void GameShell::ShowLoadSave(std::int32_t Tag) {
    if (records_) records_->showLoadSave(Tag);
}

void GameShell::ShowBoss() {
    if (fmBoss_) fmBoss_->exec();
}

void GameShell::TestTable() {
    if (records_) records_->TestTable();
}

bool GameShell::AskYesNo(std::string_view text, std::string_view caption) {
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
    if (fmNew_) fmNew_->setChecked(option, checked);
}

bool GameShell::RndColorEnabled() const {
    // "Random color" can be clicked while "Colors" is on, as when the dialog starts.
    return fmNew_ ? fmNew_->rndColorEnabled() : StartsChecked(Option::cbColors);
}

void GameShell::SetRndColorEnabled(bool enabled) {
    if (fmNew_) fmNew_->setRndColorEnabled(enabled);
}

// ---- WindowShell ----

void GameShell::AppMinimize(QWidget& gameWindow) {
    if (fmBoss_) fmBoss_->AppMinimize(&gameWindow);
}

void GameShell::AppRestore(QWidget& gameWindow) {
    if (fmBoss_) fmBoss_->AppRestore(&gameWindow);
}

std::optional<BossSettings> GameShell::liveBossSettings() const {
    if (!fmBoss_) return std::nullopt;
    return BossSettings{toCp1252(fmBoss_->bossTitle()), toCp1252(fmBoss_->bossIcon()),
                        fmBoss_->bossEnabled()};
}

} // namespace brikko
