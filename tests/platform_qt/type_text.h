#pragma once
// Types text into a widget one character at a time, as a keyboard layout delivers characters
// that QTest's key names do not cover (QTest::keyClicks takes only ASCII).

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace brikko::testing {

inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

} // namespace brikko::testing
