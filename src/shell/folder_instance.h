#pragma once
// One game per data folder. The game holds a lock file in its working folder for its whole life,
// since two games in one folder would delete each other's temporary files and overwrite each
// other's settings. A second start in that folder asks the running game, through the local
// socket the lock names, to come to the front, and ends. Only the same user's programs are
// answered, and only the same user's game is believed.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "platform/folder_lock.h"

class QLocalServer;
class QLocalSocket;

namespace brikko {

class FolderInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kLockName = FolderLock::kName;
    // Raise requests answered at once; any more wait for one of them to end.
    static constexpr int kMaxClients = 8;
    // How long a connection may stay without a whole request.
    static constexpr int kIdleMs = 1000;
    // Raises closer together than this are one raise.
    static constexpr int kRaiseGapMs = 250;
    // How long a second start waits for the running game to answer; it may still be starting.
    static constexpr int kAnswerWaitMs = 5000;

    enum class Claim {
        Ours,       // this process runs the game here
        HandedOver, // the game already running here was asked to come to the front
        Refused,    // neither; refusal() says why
    };

    // For the current directory.
    explicit FolderInstance(QObject* parent = nullptr);
    ~FolderInstance() override;

    // Takes the folder, or hands the start over to the game that has it. A lock left by a
    // process that is gone, or a small file of that name that no process holds, is taken over.
    // `activationToken` goes to the running game so that the desktop lets it take the focus.
    Claim claim(const QByteArray& activationToken = {});
    // The reason of a refused claim, for the player: what is wrong and which file.
    const QString& refusal() const { return refusal_; }
    // Gives the folder free now, for an end that skips the destructors.
    void release();

    // Changes how long claim() waits for a running game's answer (kAnswerWaitMs unless changed).
    void setAnswerWait(int ms) { answerWaitMs_ = ms; }

    // The abstract socket this game answers on once it has claimed the folder; empty before.
    const QString& serverName() const { return serverName_; }

signals:
    // Another start in this folder wants the game at the front.
    void raiseRequested(const QByteArray& activationToken);

private:
    enum class Answer { Raised, Silent, Stranger };
    Answer askToRaise(const QString& name, const QByteArray& activationToken) const;
    void listen();
    void accept();
    void answer(QLocalSocket* client);
    void requestRaise(const QByteArray& activationToken);
    void raiseNow();

    QString folder_;
    FolderLock lock_;
    QString serverName_;
    QLocalServer* server_ = nullptr;
    int clients_ = 0;
    QByteArray pendingToken_;
    QElapsedTimer lastRaise_;
    QTimer raiseTimer_;
    QString refusal_;
    int answerWaitMs_ = kAnswerWaitMs;
};

} // namespace brikko
