#pragma once
// The record table's flows without any toolkit: the game over (TfmGame.TestTable), the table
// file's creation (TfmTable.TableInit), the filling of the table dialog, Clear, Association and
// the name check of the name dialog. The windows are reached through RecordTableUi, so each Qt
// dialog only shows what it is given and forwards its clicks here.

#include "records/notice.h"
#include "records/top_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace brikko {

inline constexpr char kTop10Caption[] = "TOP10";

// The texts of the table dialog's four column labels, lines ended by a carriage return.
struct TableTexts {
    std::string lbNumber; // "1\r" to "10\r"
    std::string lbName;   // Windows-1252 bytes
    std::string lbScore;
    std::string lbYour; // ">>" on the place just taken; empty unless a result was entered

    bool operator==(const TableTexts&) const = default;
};

class RecordTableUi {
public:
    virtual ~RecordTableUi() = default;

    // A modal message box captioned "TOP10". Returns true for Yes, and for an OK box.
    virtual bool showNotice(const Notice& notice) = 0;
    // TfmFinal, modal, its label showing `text`.
    virtual void showResult(const std::string& text) = 0;
    // TfmName, modal (its showing starts the congratulation sound); returns the name edit's text
    // as Windows-1252 bytes, also when the dialog was ended from outside. The edit keeps its text
    // for the next record holder.
    virtual std::string askName() = 0;
    // TfmGame.sbTableClick: shows the table dialog modally (its showing rewinds the
    // congratulation sound and starts the table sound; its activation calls FormActivate).
    virtual void sbTableClick() = 0;
    // TfmGame.Tag: the place the last result took while its table is shown, else 0.
    virtual void setGameTag(int place) = 0;
    // Puts the texts into the table dialog's column labels.
    virtual void showTableTexts(const TableTexts& texts) = 0;
    // odOpen, "Select file for association...": the chosen file's name in the file system's
    // encoding, nothing when cancelled. The current directory is as it was before.
    virtual std::optional<std::string> chooseTableFile() = 0;
};

class RecordTable {
public:
    explicit RecordTable(RecordTableUi& ui, std::string path = kTopFileName)
        : ui_(ui), path_(std::move(path)) {}

    // Game over: the result dialog, the result entered where it belongs (asking the name), the
    // file rewritten and the table shown with the new place marked. A name the name dialog
    // would refuse, left in it when the dialog was ended from outside, enters nothing and leaves
    // the file alone. Raises IoError when the table file cannot be read whole or written; the
    // result is then not entered.
    void TestTable(std::int32_t Score, std::int32_t Lines, std::int32_t Level);

    // Says the table file was not found and (re)creates it with ten empty places.
    void TableInit();

    // The table dialog's activation: fills the four columns, `gameTag` being TfmGame.Tag. A
    // missing file is recreated; a damaged or short one is deleted and recreated.
    void FormActivate(int gameTag);

    // "Clear": after the question, places 4 to 10 become empty.
    void bbClearClick();

    // "Association": merges a chosen record-table file into our own; the chosen file is only
    // read. A short file raises IoError and our table stays as it was.
    void bbAddClick();

    // The name dialog's "Accept": an empty name, or one of spaces only, gets its warning and
    // must not close the dialog.
    bool acceptName(std::string_view name);

private:
    void showNotice(NoticeOwner owner, NoticeIcon icon, const char* text);
    void showTable(const TopTable& table, int gameTag);

    RecordTableUi& ui_;
    std::string path_;
};

} // namespace brikko
