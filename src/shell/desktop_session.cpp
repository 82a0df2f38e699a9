#include "shell/desktop_session.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/program_caption.h"
#include "platform/qt/message_box.h"
#include "platform/qt/startup_feedback.h"
#include "platform/qt/text.h"
#include "window/game_window.h"

namespace brikko {

namespace {

// Dialogs a closing game may still have to end one after another (a name, then the table...),
// and how long it waits between them for their handlers to finish.
constexpr int kMaxCloseRounds = 200;
constexpr int kCloseRoundMs = 10;

DesktopSession* current = nullptr;

// The activation token of this start, passed on to a game already running.
QByteArray activationToken() {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return qgetenv("XDG_ACTIVATION_TOKEN");
    return {};
}

} // namespace

DesktopSession::DesktopSession() {
    current = this;
    connect(&signals_, &QuitSignals::received, this, [this] { closeGame(); });
    connect(&folder_, &FolderInstance::raiseRequested, this, &DesktopSession::bringToFront);
    // Started again by the session manager, the program would run outside its data folder.
    connect(qApp, &QGuiApplication::saveStateRequest, this, [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &DesktopSession::commitData);
    // The session manager's quit ends the event loop without closing the window.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (game_ && game_->isVisible()) game_->close();
    });
}

DesktopSession::~DesktopSession() {
    if (current == this) current = nullptr;
}

std::optional<int> DesktopSession::claimFolder() {
    switch (folder_.claim(activationToken())) {
    case FolderInstance::Claim::Ours:
        return std::nullopt;
    case FolderInstance::Claim::HandedOver:
        endStartupFeedback();
        return 0;
    case FolderInstance::Claim::Refused:
        break;
    }
    std::fprintf(stderr, "brikko: %s\n", qPrintable(folder_.refusal())); // for a terminal too
    showMessage(nullptr, folder_.refusal(), qs(kProgramCaption), MessageIcon::Error);
    return 1;
}

void DesktopSession::attach(TfmGame& game) {
    game_ = &game;
    qApp->removeEventFilter(this); // the game's own close ends its boxes from now on
    // Qt ends the program with exit() when the display's connection breaks.
    static bool registered = false;
    if (!registered) registered = std::atexit(&DesktopSession::lastChance) == 0;
    if (closeWanted_) QTimer::singleShot(0, this, [this] { closeGame(); });
}

void DesktopSession::closeGame() {
    closeWanted_ = true;
    if (!game_) {
        endStartupBoxes();
        return;
    }
    if (closing_) return;
    closing_ = true;
    closeStep(0);
}

void DesktopSession::endStartupBoxes() {
    answerShownMessageBox();
    // A box the start shows later (the signal came while the splash took its paint) is answered
    // as soon as it is up.
    if (!watchingBoxes_) {
        watchingBoxes_ = true;
        qApp->installEventFilter(this);
    }
}

bool DesktopSession::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
        QTimer::singleShot(0, this, [] { answerShownMessageBox(); }); // once its loop runs
    return false;
}

void DesktopSession::closeStep(int round) {
    if (!game_) return;
    // A modal dialog runs a nested event loop inside the handler that opened it; closing the
    // window under it would let that handler go on with the players closed.
    const bool nested = QThread::currentThread()->loopLevel() > 1;
    if (nested && round < kMaxCloseRounds) {
        endFrontDialog();
        QTimer::singleShot(kCloseRoundMs, this, [this, round] { closeStep(round + 1); });
        return;
    }
    // The close itself may still show a box (settings that may not be written): it is ended
    // too, or the game would wait for an answer nobody gives.
    auto* boxes = new QTimer(this);
    connect(boxes, &QTimer::timeout, this, &DesktopSession::endFrontDialog);
    boxes->start(kCloseRoundMs);
    game_->close();
    delete boxes;
}

void DesktopSession::endFrontDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
    else
        modal->close();
}

void DesktopSession::bringToFront(const QByteArray& activationToken) {
    if (!game_ || closing_) return; // a game still starting comes up in front by itself
    // Wayland gives the focus only with a token from the desktop's own launch.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    if (game_->isMinimized()) game_->showNormal();
    QWidget* front = QApplication::activeModalWidget();
    if (!front) front = game_;
    front->raise();
    front->activateWindow();
}

void DesktopSession::commitData(QSessionManager& manager) {
    manager.setRestartHint(QSessionManager::RestartNever);
    // The session may end without another word to the program: keep the settings current.
    if (game_) game_->saveSettings();
}

void DesktopSession::lastChance() {
    if (!current) return;
    if (current->game_) current->game_->closeWithoutDisplay();
    current->folder_.release();
}

} // namespace brikko
