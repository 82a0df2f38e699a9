#pragma once
// SIGTERM, SIGHUP and SIGINT delivered as a Qt signal. The handler only writes the signal's
// number into a pipe; the event loop reads it, so the program closes from its own loop, the way
// it closes from its window, and never does work inside the handler.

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
};

} // namespace brikko
