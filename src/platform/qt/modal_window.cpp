#include "platform/qt/modal_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace brikko {

namespace {

Q_LOGGING_CATEGORY(modalWindowLog, "brikko.dialogs")

// The Motif window manager hints, which every X11 window manager reads.
constexpr std::uint32_t kHintsFunctions = 1;
constexpr std::uint32_t kHintsDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4;
constexpr std::uint32_t kFunctionClose = 32;

// Qt writes the hints of a frameless window with the functions left unstated, which lets the
// window manager allow everything; this states them, before the window is mapped.
void stateFunctions(QWidget* dialog, DialogFunctions functions) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !dialog->windowHandle()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(kName)), kName),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (atom == XCB_ATOM_NONE) {
        qCWarning(modalWindowLog) << "the display has no atom for" << kName;
        return;
    }
    const std::uint32_t allowed =
        kFunctionMove | (functions == DialogFunctions::MoveAndClose ? kFunctionClose : 0);
    // flags, functions, decorations (none: the dialog draws its own), input mode, status
    const std::array<std::uint32_t, 5> hints{kHintsFunctions | kHintsDecorations, allowed, 0, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        xcb_window_t(dialog->windowHandle()->winId()), atom, atom, 32,
                        std::uint32_t(hints.size()), hints.data());
    xcb_flush(connection);
}

// Minimised with the window it belongs to, a dialog is away with the whole program, and comes
// back with it; minimised alone, or made large, it goes back at once.
class ModalWindowKeeper final : public QObject {
public:
    ModalWindowKeeper(QWidget* dialog, DialogFunctions functions)
        : QObject(dialog), dialog_(dialog), functions_(functions) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show && !event->spontaneous()) {
            stateFunctions(dialog_, functions_);
            watchOwner();
        } else if (event->type() == QEvent::WindowStateChange &&
                   (watched == dialog_ || watched == owner_) && awayFromItsPlace()) {
            // Once the window manager has done with the change, of the owner too.
            QMetaObject::invokeMethod(this, &ModalWindowKeeper::putBack, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr Qt::WindowStates kAway =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

    void watchOwner() {
        QWidget* owner = dialog_->parentWidget() ? dialog_->parentWidget()->window() : nullptr;
        if (owner == owner_) return;
        if (owner_) owner_->removeEventFilter(this);
        owner_ = owner;
        if (owner_) owner_->installEventFilter(this);
    }

    bool awayFromItsPlace() const {
        return dialog_->isVisible() && dialog_->isModal() && (dialog_->windowState() & kAway);
    }

    bool awayWithItsOwner() const {
        return dialog_->windowState() == Qt::WindowMinimized && owner_ && owner_->isMinimized();
    }

    void putBack() {
        if (!awayFromItsPlace() || awayWithItsOwner()) return;
        qCInfo(modalWindowLog) << "the window manager took" << dialog_->windowTitle()
                               << "from its place; it is put back";
        dialog_->setWindowState(dialog_->windowState() & ~kAway);
        dialog_->raise();
        dialog_->activateWindow();
    }

    QWidget* dialog_;
    QPointer<QWidget> owner_;
    DialogFunctions functions_;
};

} // namespace

void keepAsModalDialog(QWidget* dialog, DialogFunctions functions) {
    new ModalWindowKeeper(dialog, functions);
}

} // namespace brikko
