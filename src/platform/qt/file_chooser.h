#pragma once
// The open-file dialog: title, filter and default extension as given; the current directory is
// remembered before it and set back after it, so browsing never moves the game's data folder.
// The dialog itself goes through a hook tests can replace.

#include <QString>
#include <optional>

class QWidget;

namespace brikko {

struct OpenFileRequest {
    QWidget* owner = nullptr;
    QString title;
    QString filter;        // Qt name filters, e.g. "*.ico (*.ico)"
    QString defaultSuffix; // e.g. "ico"
    // Off: a typed name that does not exist is confirmed too, and the caller says what is wrong
    // with it in its own words.
    bool mustExist = true;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The full name of the confirmed file, or nothing when the user cancelled.
    virtual std::optional<QString> choose(const OpenFileRequest& request) = 0;
};

// nullptr brings back the QFileDialog chooser. Returns the chooser installed before.
FileChooser* setFileChooser(FileChooser* chooser);

// Shows the dialog. Raises IoError when the current directory cannot be set back.
std::optional<QString> chooseOpenFile(const OpenFileRequest& request);

} // namespace brikko
