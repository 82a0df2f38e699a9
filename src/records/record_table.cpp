#include "records/record_table.h"

#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "records/top_rules.h"

#include <cerrno>
#include <cstdio>

namespace brikko {

namespace {

constexpr char kCr = '\r';

std::string numberColumn() {
    std::string text;
    for (int place = 1; place <= int(kTopPlaces); ++place) text += std::to_string(place) + kCr;
    return text;
}

TableTexts tableTexts(const TopTable& table, int gameTag) {
    TableTexts texts;
    texts.lbNumber = numberColumn();
    for (std::size_t i = 0; i < kTopPlaces; ++i) {
        texts.lbName += table[i].name + kCr;
        if (gameTag != 0) texts.lbYour += gameTag == int(i) + 1 ? ">>\r" : "\r";
        texts.lbScore += std::to_string(table[i].score) + kCr;
    }
    return texts;
}

// A name of spaces alone (a held Space, say) shows as a blank place: it counts as empty. 0xA0
// is the no-break space of Windows-1252.
bool isAcceptableName(std::string_view name) {
    return name.find_first_not_of(" \t\xA0") != std::string_view::npos;
}

bool isReadFailure(const IoError& error) {
    return error.fault() == IoFault::ReadBeyondEnd || error.fault() == IoFault::DiskReadError;
}

void deleteFile(const std::string& path) {
    if (std::remove(path.c_str()) != 0) throw IoError::fromErrno(errno, true);
}

// Puts the game window's Tag back to 0 however the table dialog ends.
class GameTagScope {
public:
    GameTagScope(RecordTableUi& ui, int place) : ui_(ui) { ui_.setGameTag(place); }
    ~GameTagScope() { ui_.setGameTag(0); }
    GameTagScope(const GameTagScope&) = delete;
    GameTagScope& operator=(const GameTagScope&) = delete;

private:
    RecordTableUi& ui_;
};

} // namespace

void RecordTable::showNotice(NoticeOwner owner, NoticeIcon icon, const char* text) {
    ui_.showNotice(Notice{text, kTop10Caption, icon, owner, false});
}

void RecordTable::showTable(const TopTable& table, int gameTag) {
    ui_.showTableTexts(tableTexts(table, gameTag));
}

void RecordTable::TableInit() {
    showNotice(NoticeOwner::TableDialog, NoticeIcon::Error,
               "Brikko TOP10 file not found. File recreated.");
    writeTopFile(emptyTopTable(), path_);
}

void RecordTable::TestTable(std::int32_t Score, std::int32_t Lines, std::int32_t Level) {
    ui_.showResult("\rScore: " + std::to_string(Score) + "\rLines: " + std::to_string(Lines) +
                   "\rLevel: " + std::to_string(Level));

    if (!fileExists(path_)) TableInit();
    TopTable table = readTopFile(path_);
    if (!hasFileMarker(table)) {
        showNotice(NoticeOwner::GameWindow, NoticeIcon::Error,
                   "Error in Brikko TOP10 file. Click TOP10 button...");
        return;
    }

    ui_.setGameTag(0);
    const int place = resultPlace(table, Score);
    if (place != 0) {
        const std::string name = ui_.askName();
        // The dialog closes by itself only on a name it accepts. Ended from outside (the session
        // closing under it) over an edit it would refuse, the table stays as it is.
        if (!isAcceptableName(name)) return;
        enterResult(table, place, name, Score, Lines, Level);
    }
    writeTopFile(table, path_);

    // The mark is set only once the file holds the result, and cleared whatever happens.
    GameTagScope tag(ui_, place);
    ui_.sbTableClick();
}

void RecordTable::FormActivate(int gameTag) {
    if (!fileExists(path_)) TableInit();
    std::optional<TopTable> table;
    try {
        table = readTopFile(path_);
    } catch (const IoError& error) {
        if (!isReadFailure(error)) throw;
    }
    if (!table || !hasFileMarker(*table)) {
        showNotice(NoticeOwner::TableDialog, NoticeIcon::Error,
                   "Error in Brikko TOP10 file. File deleted.");
        deleteFile(path_);
        TableInit();
        table = emptyTopTable();
    }
    showTable(*table, gameTag);
}

void RecordTable::bbClearClick() {
    if (!ui_.showNotice(Notice{"Clear. Are You sure?", kTop10Caption, NoticeIcon::Question,
                               NoticeOwner::TableDialog, true}))
        return;
    TopTable table = readTopFile(path_);
    clearLowerPlaces(table);
    writeTopFile(table, path_);
    showTable(table, 0);
}

void RecordTable::bbAddClick() {
    const std::optional<std::string> chosen = ui_.chooseTableFile();
    if (!chosen) return;
    if (!fileExists(*chosen)) {
        showNotice(NoticeOwner::TableDialog, NoticeIcon::Warning, "File not found. Try again...");
        return;
    }

    const std::vector<std::uint8_t> own = readFileUpTo(path_, kTopFileSize);
    const std::vector<std::uint8_t> other = readFileUpTo(*chosen, kTopFileSize);
    // The records are taken one own and one other in turn, and the other file's marker is
    // tested as soon as the first pair is in; a short file fails at the record it lacks.
    for (std::size_t i = 0; i < kTopPlaces; ++i) {
        const std::size_t end = (i + 1) * kTopRecordSize;
        if (own.size() < end || other.size() < end) throw IoError(IoFault::ReadBeyondEnd, 100);
        if (i == 0 && decodeTopRecord(other).level != kFileMarker) {
            showNotice(NoticeOwner::TableDialog, NoticeIcon::Error,
                       "This is not a Brikko TOP10 file...");
            return;
        }
    }

    const TopTable merged = mergeTables(decodeTopTable(own), decodeTopTable(other));
    writeTopFile(merged, path_);
    showTable(merged, 0);
    showNotice(NoticeOwner::TableDialog, NoticeIcon::Warning,
               "New Brikko TOP10 successfully added...");
}

bool RecordTable::acceptName(std::string_view name) {
    if (isAcceptableName(name)) return true;
    showNotice(NoticeOwner::NameDialog, NoticeIcon::Warning, "Enter Your name, please...");
    return false;
}

} // namespace brikko
