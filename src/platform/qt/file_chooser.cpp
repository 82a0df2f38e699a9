#include "platform/qt/file_chooser.h"

#include "platform/io_error.h"
#include "platform/qt/zoom.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QTreeView>

#include <QScrollBar>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace brikko {

namespace {

// The detail view's columns shown whole: size, type and date as wide as their texts, the name
// taking what is left. Returns the width they want with a name of `nameWidth`, or 0 when the
// chooser has no such view (the desktop's own chooser).
int fitColumns(QFileDialog& dialog, int nameWidth) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return 0;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Before the folder is read, the widest texts such columns usually hold.
    const QFontMetrics metrics(view->font());
    const QDateTime late(QDate(2026, 12, 28), QTime(23, 58, 58));
    const QString samples[] = {QLocale().formattedDataSize(1023LL * 1024 * 1024 - 1),
                               QStringLiteral("plain text document"),
                               QLocale().toString(late, QLocale::ShortFormat)};
    int width = nameWidth;
    for (const QString& sample : samples) width += metrics.horizontalAdvance(sample) + 24;
    return width + view->verticalScrollBar()->sizeHint().width() + 4;
}

class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> choose(const OpenFileRequest& request) override {
        QFileDialog dialog(request.owner, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setNameFilter(request.filter);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // At a zoom the chooser lays itself out from its zoomed font.
        const double zoom = zoomFactor(programZoomPercent());
        if (zoom != 1.0) {
            markWindowZoom(dialog, zoom);
            dialog.setFont(zoomed(dialog.font(), zoom));
        }
        openAtItsSize(dialog);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        size_ = dialog.size(); // the next chooser of this run opens as the player left this one
        if (!accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    }

private:
    void openAtItsSize(QFileDialog& dialog) const {
        const QFontMetrics metrics(dialog.font());
        const int columns = fitColumns(dialog, metrics.averageCharWidth() * 32);
        if (columns == 0) return;
        QSize size = size_;
        if (!size.isValid()) {
            const QSize hint = dialog.sizeHint();
            // The list of places beside the view, with the dialog's margins.
            const int places = metrics.averageCharWidth() * 22 + 40;
            size = QSize(std::max(hint.width(), places + columns), std::max(hint.height(), 400));
        }
        if (const QScreen* screen = dialog.screen())
            size = size.boundedTo(screen->availableGeometry().size());
        dialog.resize(size);
    }

    QSize size_;
};

DialogFileChooser dialogChooser;
FileChooser* currentChooser = &dialogChooser;

} // namespace

FileChooser* setFileChooser(FileChooser* chooser) {
    FileChooser* previous = currentChooser;
    currentChooser = chooser ? chooser : &dialogChooser;
    return previous;
}

std::optional<QString> chooseOpenFile(const OpenFileRequest& request) {
    std::error_code ec;
    const std::filesystem::path remembered = std::filesystem::current_path(ec);
    if (ec) throw IoError::fromErrno(ec.value(), false);
    std::optional<QString> chosen;
    try {
        chosen = currentChooser->choose(request);
    } catch (...) {
        std::filesystem::current_path(remembered, ec);
        throw;
    }
    std::filesystem::current_path(remembered, ec);
    if (ec) throw IoError::fromErrno(ec.value(), false);
    return chosen;
}

} // namespace brikko
