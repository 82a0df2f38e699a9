#pragma once
// Drives the real open-file dialog as a player would: waits for it, types a file name into it and
// confirms with Return. Any other modal window that comes up meanwhile (such as the platform's
// own "file not found" box) is recorded and closed, so a wrong flow fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brikko::testing {

class FileDialogTypist {
public:
    explicit FileDialogTypist(QString name) : name_(std::move(name)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start();
    }

    bool typed() const { return typed_; }
    // Titles of the modal windows other than the file dialog that had to be closed.
    const std::vector<std::string>& strayWindows() const { return stray_; }

private:
    void step() {
        QWidget* active = QApplication::activeModalWidget();
        if (!active) return;
        auto* dialog = qobject_cast<QFileDialog*>(active);
        if (dialog && !typed_) {
            typed_ = true;
            // Typed from a fresh event, so that a box the dialog opens in turn does not block
            // this timer, which would then never fire again.
            QTimer::singleShot(0, dialog, [this, dialog] { type(dialog); });
            return;
        }
        if (++strayTicks_ < 100) return; // half a second for the window to do its own work
        strayTicks_ = 0;
        stray_.push_back(std::string(active->metaObject()->className()) + " " +
                         active->windowTitle().toStdString());
        if (auto* other = qobject_cast<QDialog*>(active))
            other->reject();
        else
            active->close();
    }

    void type(QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            ADD_FAILURE() << "the file dialog has no file name field";
            dialog->reject();
            return;
        }
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, name_);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QString name_;
    QTimer timer_;
    bool typed_ = false;
    int strayTicks_ = 0;
    std::vector<std::string> stray_;
};

} // namespace brikko::testing
