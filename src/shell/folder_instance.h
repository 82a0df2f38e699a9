#pragma once
// One game per data folder. The game holds a lock file in its working folder for its whole life,
// since two games in one folder would delete each other's temporary files and overwrite each
// other's settings. A second start in that folder asks the running game, through a local socket
// named after the folder, to come to the front, and ends.

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

namespace brikko {

class FolderInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr char kLockName[] = "brikko.lock";

    enum class Claim {
        Ours,       // this process runs the game here
        HandedOver, // the game already running here was asked to come to the front
        Refused,    // neither; refusal() says why
    };

    // For the current directory.
    explicit FolderInstance(QObject* parent = nullptr);
    ~FolderInstance() override;

    // Takes the folder, or hands the start over to the game that has it. A lock left by a
    // process that is gone, or a file of that name that no process holds, is taken over.
    // `activationToken` goes to the running game so that the desktop lets it take the focus.
    Claim claim(const QByteArray& activationToken = {});
    // The reason of a refused claim, for the player: what is wrong and which file.
    const QString& refusal() const { return refusal_; }
    // Gives the folder free now, for an end that skips the destructors.
    void release();

    // The local socket of the game in `folder`: one per user and folder.
    static QString serverName(const QString& folder);

signals:
    // Another start in this folder wants the game at the front.
    void raiseRequested(const QByteArray& activationToken);

private:
    enum class Holder { None, Live, Unknown };
    Holder holder() const;
    bool askToRaise(const QByteArray& activationToken) const;
    void listen();
    void answer();

    QString folder_;
    QString lockPath_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    QString refusal_;
};

} // namespace brikko
