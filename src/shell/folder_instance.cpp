#include "shell/folder_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace brikko {

namespace {

constexpr int kConnectWaitMs = 500;
constexpr int kRetryMs = 100;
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

// The user of the process at the other end of a local socket (for the connecting side, the one
// that listens); -1 when it cannot be told.
long peerUid(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (descriptor < 0 ||
        ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return long(credentials.uid);
}

// Hands on only the connections of this user, and no more than the game answers at once; the
// others are closed before the toolkit makes anything of them, so a flood costs little.
class OwnUserServer final : public QLocalServer {
public:
    OwnUserServer(const int& open, QObject* parent) : QLocalServer(parent), open_(open) {}

protected:
    void incomingConnection(quintptr descriptor) override {
        const long uid = peerUid(qintptr(descriptor));
        if (uid == long(::geteuid()) && open_ < FolderInstance::kMaxClients) {
            QLocalServer::incomingConnection(descriptor);
            return;
        }
        if (uid != long(::geteuid()) && !strangerLogged_) {
            std::fprintf(stderr, "brikko: the game does not answer user %ld\n", uid);
            strangerLogged_ = true;
        }
        ::close(int(descriptor));
    }

private:
    const int& open_;
    bool strangerLogged_ = false;
};

QString fromLocal(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

QString currentFolder() {
    const QString canonical = QDir::current().canonicalPath();
    return canonical.isEmpty() ? QDir::current().absolutePath() : canonical;
}

} // namespace

FolderInstance::FolderInstance(QObject* parent)
    : QObject(parent), folder_(currentFolder()), lock_(QFile::encodeName(folder_).toStdString()) {
    raiseTimer_.setSingleShot(true);
    connect(&raiseTimer_, &QTimer::timeout, this, &FolderInstance::raiseNow);
}

FolderInstance::~FolderInstance() {
    release();
}

FolderInstance::Claim FolderInstance::claim(const QByteArray& activationToken) {
    QElapsedTimer waited;
    waited.start();
    bool strangerSeen = false;
    for (;;) {
        switch (lock_.tryTake()) {
        case FolderLock::Outcome::Taken:
            listen();
            lock_.publish(serverName_.toStdString());
            if (lock_.withoutKernelLocks())
                std::fprintf(stderr,
                             "brikko: the folder %s has no file locks; a lock left by a game "
                             "that ended is told by its process\n",
                             qPrintable(folder_));
            return Claim::Ours;
        case FolderLock::Outcome::Unguarded:
            // A folder that takes no new file holds no file of the game either: nothing to
            // guard, and the game reports its own faults there as it always has.
            std::fprintf(stderr, "brikko: %s\n", lock_.reason().c_str());
            return Claim::Ours;
        case FolderLock::Outcome::Refused:
            refusal_ = QStringLiteral("BRIKKO can't start. ") + fromLocal(lock_.reason());
            return Claim::Refused;
        case FolderLock::Outcome::Held: {
            const QString name = fromLocal(lock_.holderSocket());
            if (name.isEmpty()) break; // a game still starting names its socket in a moment
            switch (askToRaise(name, activationToken)) {
            case Answer::Raised:
                return Claim::HandedOver;
            case Answer::Stranger:
                if (!strangerSeen)
                    std::fprintf(stderr,
                                 "brikko: the socket %s named in %s belongs to another user; "
                                 "it is not asked\n",
                                 qPrintable(name), lock_.path().c_str());
                strangerSeen = true;
                break;
            case Answer::Silent:
                break;
            }
            break;
        }
        }
        if (waited.elapsed() >= answerWaitMs_) {
            const QString path = fromLocal(lock_.path());
            refusal_ = strangerSeen
                           ? QStringLiteral("BRIKKO can't start. The game holding the lock file "
                                            "%1 cannot be reached: another user holds its "
                                            "socket. Close that game, or delete that file if no "
                                            "game runs in the folder %2.")
                                 .arg(path, folder_)
                           : QStringLiteral("BRIKKO can't start. Another program holds the lock "
                                            "file %1 and does not answer. Close it, or delete "
                                            "that file if no game runs in the folder %2.")
                                 .arg(path, folder_);
            return Claim::Refused;
        }
        QThread::msleep(kRetryMs);
    }
}

FolderInstance::Answer FolderInstance::askToRaise(const QString& name,
                                                  const QByteArray& activationToken) const {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectWaitMs)) return Answer::Silent;
    // Anyone may listen on an abstract name: only a game of this user is told anything.
    if (peerUid(socket.socketDescriptor()) != long(::geteuid())) return Answer::Stranger;
    socket.write(requestLine(activationToken));
    if (!socket.waitForBytesWritten(answerWaitMs_)) return Answer::Silent;
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && waited.elapsed() < answerWaitMs_)
        if (!socket.waitForReadyRead(int(answerWaitMs_ - waited.elapsed()))) break;
    return socket.readLine(kMaxRequest).trimmed() == "ok" ? Answer::Raised : Answer::Silent;
}

void FolderInstance::listen() {
    // A name nobody can guess before the game takes it, so nobody can hold it first; the lock
    // file tells it to the next start.
    QString random;
    for (int i = 0; i < 4; ++i)
        random +=
            QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    serverName_ = QStringLiteral("brikko-%1-%2").arg(::geteuid()).arg(random);
    server_ = new OwnUserServer(clients_, this);
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    server_->setMaxPendingConnections(kMaxClients);
    connect(server_, &QLocalServer::newConnection, this, &FolderInstance::accept);
    // Without the socket the game still runs; a second start then waits and says so.
    if (!server_->listen(serverName_)) {
        std::fprintf(stderr, "brikko: the game's socket cannot be opened: %s\n",
                     qPrintable(server_->errorString()));
        serverName_.clear();
    }
}

void FolderInstance::accept() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        ++clients_;
        connect(client, &QObject::destroyed, this, [this] { --clients_; });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
        QTimer::singleShot(kIdleMs, client, [client] {
            client->abort();
            client->deleteLater();
        });
    }
}

void FolderInstance::answer(QLocalSocket* client) {
    if (!client->canReadLine()) {
        if (client->bytesAvailable() > kMaxRequest) client->abort(); // no request of ours
        return;
    }
    const QByteArray line = client->readLine(kMaxRequest);
    if (line.startsWith("raise")) {
        client->write("ok\n");
        client->flush();
        requestRaise(tokenOf(line));
    }
    client->disconnectFromServer();
}

void FolderInstance::requestRaise(const QByteArray& activationToken) {
    pendingToken_ = activationToken;
    if (raiseTimer_.isActive()) return; // the raise already due takes this token
    const qint64 since = lastRaise_.isValid() ? lastRaise_.elapsed() : kRaiseGapMs;
    if (since >= kRaiseGapMs)
        raiseNow();
    else
        raiseTimer_.start(int(kRaiseGapMs - since));
}

void FolderInstance::raiseNow() {
    lastRaise_.start();
    emit raiseRequested(pendingToken_);
}

void FolderInstance::release() {
    raiseTimer_.stop();
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    serverName_.clear();
    lock_.release();
}

} // namespace brikko
