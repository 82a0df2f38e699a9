#pragma once
// SIGTERM, SIGHUP and SIGINT delivered as a Qt signal. The handler only writes the signal's
// number into a pipe; the event loop reads it, so the program closes from its own loop, the way
// it closes from its window, and never does work inside the handler.
//
// SIGPIPE is caught too, and does nothing: a write to a connection whose other end has gone
// (the X server's, when the display dies) then fails with EPIPE, and the program ends through
// the display's loss, writing its settings, instead of being killed on the spot. A handler and
// not SIG_IGN, so that the programs it starts get the default action back.

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace brikko {

class QuitSignals final : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

    // Installs the handlers; only one object may exist at a time.
    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the handlers that were there before back.
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, kSignals.size()> previous_{};
    struct sigaction previousPipe_ {};
};

} // namespace brikko
