#include "shell/folder_instance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace brikko {

namespace {

// How long a second start waits for the running game to answer; it may still be starting.
constexpr int kAnswerWaitMs = 5000;
constexpr int kRetryMs = 100;
// A lock file younger than this may be one that a game starting this moment is still writing.
constexpr qint64 kFreshLockMs = 1000;
// The longest request line: "raise", a space and an activation token.
constexpr qint64 kMaxRequest = 512;

QByteArray requestLine(const QByteArray& activationToken) {
    QByteArray line = "raise";
    if (!activationToken.isEmpty()) line += ' ' + activationToken;
    return line + '\n';
}

// Tokens are plain ASCII words; anything else in a request is dropped.
QByteArray tokenOf(const QByteArray& line) {
    if (!line.startsWith("raise")) return {};
    QByteArray token = line.mid(5).trimmed();
    for (const char c : token)
        if (c <= ' ' || c > '~') return {};
    return token;
}

} // namespace

FolderInstance::FolderInstance(QObject* parent)
    : QObject(parent), folder_(QDir::current().canonicalPath()),
      lockPath_(QDir(folder_).absoluteFilePath(QString::fromLatin1(kLockName))), lock_(lockPath_) {
    // A game runs for hours; only a lock whose process is gone counts as stale.
    lock_.setStaleLockTime(0);
}

FolderInstance::~FolderInstance() {
    release();
}

QString FolderInstance::serverName(const QString& folder) {
    const QByteArray hash =
        QCryptographicHash::hash(QDir(folder).canonicalPath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("brikko-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(hash.toHex().left(32)));
}

FolderInstance::Claim FolderInstance::claim(const QByteArray& activationToken) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (lock_.tryLock(0)) {
            listen();
            return Claim::Ours;
        }
        switch (lock_.error()) {
        case QLockFile::PermissionError:
            // A folder that takes no new file holds no file of the game either: nothing to
            // guard, and the game reports its own faults there as it always has.
            if (!QFileInfo::exists(lockPath_)) return Claim::Ours;
            refusal_ = QStringLiteral("BRIKKO can't start. The lock file %1 cannot be read, so "
                                      "another game may be using the folder %2.")
                           .arg(lockPath_, folder_);
            return Claim::Refused;
        case QLockFile::LockFailedError:
            switch (holder()) {
            case Holder::Unknown:
                refusal_ = QStringLiteral("BRIKKO can't start. The lock file %1 cannot be read, "
                                          "so another game may be using the folder %2.")
                               .arg(lockPath_, folder_);
                return Claim::Refused;
            case Holder::None: {
                // No live process holds it: a file that is not a lock of ours, or one whose
                // process vanished under another name. One written this moment may be a game
                // starting, so only an older one is taken over.
                const qint64 age =
                    QFileInfo(lockPath_).lastModified().msecsTo(QDateTime::currentDateTime());
                if (qAbs(age) < kFreshLockMs) break;
                if (!lock_.removeStaleLockFile()) {
                    refusal_ = QStringLiteral("BRIKKO can't start. The old lock file %1 cannot be "
                                              "removed from the folder %2.")
                                   .arg(lockPath_, folder_);
                    return Claim::Refused;
                }
                continue;
            }
            case Holder::Live:
                if (askToRaise(activationToken)) return Claim::HandedOver;
                break;
            }
            break;
        case QLockFile::UnknownError:
        case QLockFile::NoError:
            refusal_ = QStringLiteral("BRIKKO can't start. The lock file %1 cannot be made in "
                                      "the folder %2.")
                           .arg(lockPath_, folder_);
            return Claim::Refused;
        }
        if (waited.elapsed() >= kAnswerWaitMs) {
            refusal_ = QStringLiteral("BRIKKO can't start. Another program holds the lock file "
                                      "%1 and does not answer. Close it, or delete that file if "
                                      "no game runs in the folder %2.")
                           .arg(lockPath_, folder_);
            return Claim::Refused;
        }
        QThread::msleep(kRetryMs);
    }
}

FolderInstance::Holder FolderInstance::holder() const {
    // A running game keeps an exclusive flock on its lock file (QLockFile takes one); the
    // kernel drops it when the process ends, however it ends.
    UniqueFd fd(::open(QFile::encodeName(lockPath_).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return errno == ENOENT ? Holder::None : Holder::Unknown;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return Holder::None;
    return errno == EWOULDBLOCK ? Holder::Live : Holder::Unknown;
}

bool FolderInstance::askToRaise(const QByteArray& activationToken) const {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(serverName(folder_));
    if (!socket.waitForConnected(kRetryMs * 5)) return false;
    socket.write(requestLine(activationToken));
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) return false;
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && waited.elapsed() < kAnswerWaitMs)
        if (!socket.waitForReadyRead(int(kAnswerWaitMs - waited.elapsed()))) break;
    return socket.readLine(kMaxRequest).trimmed() == "ok";
}

void FolderInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    // Without the socket the game still runs; a second start then waits and says so.
    if (!server_->listen(serverName(folder_))) return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, &FolderInstance::answer);
        }
    });
}

void FolderInstance::answer() {
    auto* client = qobject_cast<QLocalSocket*>(sender());
    if (!client) return;
    if (!client->canReadLine()) {
        if (client->bytesAvailable() > kMaxRequest) client->abort(); // no request of ours
        return;
    }
    const QByteArray line = client->readLine(kMaxRequest);
    if (line.startsWith("raise")) {
        client->write("ok\n");
        client->flush();
        emit raiseRequested(tokenOf(line));
    }
    client->disconnectFromServer();
}

void FolderInstance::release() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    lock_.unlock();
}

} // namespace brikko
