#pragma once
// The windows that must not answer a key held down before they appeared (see KeyHoldGate), with
// the keys watched where the window system delivers them (to the top-level windows) and where
// the program posts keys of its own (to the focus widget).

#include "platform/key_hold_gate.h"

#include <QObject>

#include <map>

class QWindow;

namespace brikko {

class HeldKeys final : public QObject {
    Q_OBJECT
public:
    // The one watcher of the application, installed when first asked for.
    static HeldKeys& instance();

    // From now until unguard, `window` sees neither a press nor a repeat of a key that is down
    // now, until that key has been let go.
    void guard(QWindow* window);
    void unguard(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldKeys(QObject* parent);

    std::map<QWindow*, KeyHoldGate> guarded_;
};

} // namespace brikko
