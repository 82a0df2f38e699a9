#pragma once
// The game as a citizen of the desktop around it: one game per data folder, the close sequence
// on SIGTERM, SIGHUP, SIGINT and the session manager's quit (without the quit question, which is
// for the player's own quit command), and the temporary files and settings still looked after
// when the display goes away under the program.

#include <QObject>
#include <QPointer>
#include <optional>

#include "shell/folder_instance.h"
#include "shell/quit_signals.h"

class QSessionManager;

namespace brikko {

class TfmGame;

class DesktopSession final : public QObject {
    Q_OBJECT
public:
    // Catches the quit signals from now on; a signal before the game window is there closes it
    // as soon as it is.
    DesktopSession();
    ~DesktopSession() override;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Takes the current directory for this game. Nothing when the start goes on; otherwise the
    // program's exit code: 0 when the game already running here was brought to the front, 1
    // after a message box has told why the folder cannot be taken.
    std::optional<int> claimFolder();

    // Joins the game window once it is shown.
    void attach(TfmGame& game);

    // Closes the game as a close from the system does: no question, settings written,
    // temporary files deleted, players closed. Dialogs that are open are ended first, as if
    // cancelled, so that the handlers that opened them finish before the window goes. Before
    // the game window is there, the start-up's message box is answered with its default button
    // instead (now, or as soon as one is shown), and the start ends as that box ends it.
    void closeGame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endStartupBoxes();
    void closeStep(int round);
    // Ends the modal dialog or box in front, as if cancelled.
    static void endFrontDialog();
    void bringToFront(const QByteArray& activationToken);
    void commitData(QSessionManager& manager);
    static void lastChance();

    QuitSignals signals_;
    FolderInstance folder_;
    QPointer<TfmGame> game_;
    bool closeWanted_ = false;
    bool closing_ = false;
    bool watchingBoxes_ = false;
};

} // namespace brikko
