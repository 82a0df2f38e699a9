#pragma once
// The keys held down in the program, watched where the window system delivers them (to the
// top-level windows) and where the program posts keys of its own (to the focus widget), and the
// windows that must not answer a key held before they appeared nor any auto-repeat (see
// KeyHoldGate).

#include "platform/key_hold_gate.h"

#include <QObject>

#include <map>
#include <set>

class QWindow;

namespace brikko {

class HeldKeys final : public QObject {
    Q_OBJECT
public:
    // The one watcher of the application, installed when first asked for.
    static HeldKeys& instance();

    // From now until unguard, `window` sees no press of a key that is down now and no
    // auto-repeat.
    void guard(QWindow* window);
    void unguard(QWindow* window);

    // Qt key codes of the keys pressed in the program and not let go since.
    const std::set<int>& down() const { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldKeys(QObject* parent);

    std::set<int> down_;
    std::map<QWindow*, KeyHoldGate> guarded_;
};

} // namespace brikko
