#include "platform/qt/file_chooser.h"

#include "platform/io_error.h"

#include <QFileDialog>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace brikko {

namespace {

class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> choose(const OpenFileRequest& request) override {
        QFileDialog dialog(request.owner, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setNameFilter(request.filter);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    }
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
