#pragma once
// The one QApplication of a widget test program, made on first use. It is never destroyed:
// destroying it from an exit handler races Qt's own static clean-up.

#include <QApplication>

namespace brikko::testing {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "brikko-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A member to declare before any widget member of a fixture.
struct QtAppFirst {
    QtAppFirst() { qtApp(); }
};

} // namespace brikko::testing
