/*
 * Joins the toolkit-free logic of the record table and the save slots to the Qt dialogs. Two
 * adapter objects each work both ways: they answer the logic's questions by running dialogs, and
 * they receive the dialogs' events and pass them to the logic. At game over, control goes from
 * TestTable into RecordTable, which asks for the name and then opens the table through the engine.
 * Both adapters reach the dialogs through the wiring, and the place to mark travels through the
 * shared integer behind gameTag_.
 */
#include "records/records_wiring.h"

#include "engine/game_engine.h"
#include "platform/qt/file_chooser.h"
#include "platform/qt/message_box.h"
#include "platform/qt/text.h"
#include "records/engine_saved_game.h"
#include "records/final_dialog.h"
#include "records/load_save.h"
#include "records/load_save_dialog.h"
#include "records/name_dialog.h"
#include "records/record_table.h"
#include "records/saved_name_dialog.h"
#include "records/table_dialog.h"

#include <QFile>
#include <QLineEdit>

namespace brikko {

namespace {

// There is no default case: Error, like a value outside the enumeration, ends at the last return.
MessageIcon messageIcon(NoticeIcon icon) {
    switch (icon) {
    case NoticeIcon::Warning:
        return MessageIcon::Warning;
    case NoticeIcon::Question:
        return MessageIcon::Question;
    case NoticeIcon::Error:
        break;
    }
    return MessageIcon::Error;
}

// A Yes/No box defaults to Yes, an OK box has only OK. True for Yes and for OK.
bool presentNotice(QWidget* owner, const Notice& notice) {
    const MessageButtons buttons = notice.yesNo ? MessageButtons::YesNo : MessageButtons::Ok;
    const MessageAnswer answer = showMessage(
        owner, crToLines(fromCp1252(notice.text)), fromCp1252(notice.caption),
        messageIcon(notice.icon), buttons, notice.yesNo ? MessageAnswer::Yes : MessageAnswer::Ok);
    // Compared with No, so one test serves both kinds of box.
    return answer != MessageAnswer::No;
}

} // namespace

// The record table's questions, answered by the three dialogs and message boxes, and the table
// and name dialogs' events, answered by the record table and the engine's sounds.
class RecordsWiring::TableWindows final : public RecordTableUi,
                                          public TableDialogEvents,
                                          public NameDialogEvents {
public:
    // table receives a reference to an object still being built. That works because RecordTable's
    // constructor only stores it and calls nothing on it.
    explicit TableWindows(RecordsWiring& wiring) : table(*this), wiring_(wiring) {}

    RecordTable table;

    bool showNotice(const Notice& notice) override {
        return presentNotice(owner(notice.owner), notice);
    }

    void showResult(const std::string& text) override {
        wiring_.fmFinal_->setText(fromCp1252(text));
        wiring_.fmFinal_->exec();
    }

    std::string askName() override {
        wiring_.fmName_->exec();
        // The text is read whatever way the dialog ended, so it may be a name "Accept" would
        // refuse; RecordTable::TestTable checks it again.
        return toCp1252(wiring_.fmName_->edName->text());
    }

    void sbTableClick() override { wiring_.engine_.sbTableClick(); }
    // Written before the table opens and read by tableActivated. After a result in place 3 the
    // integer holds 3 while the table is filled, so the third line gets the mark; afterwards
    // RecordTable sets it back to 0.
    void setGameTag(int place) override { *wiring_.gameTag_ = place; }
    void showTableTexts(const TableTexts& texts) override { wiring_.fmTable_->showTexts(texts); }

    std::optional<std::string> chooseTableFile() override {
        const std::optional<QString> chosen = chooseOpenFile(wiring_.fmTable_->odOpen());
        if (!chosen) return std::nullopt;
        // The logic opens files by byte strings, so the name is put into the file system's
        // encoding and not into Windows-1252 like the other texts.
        return QFile::encodeName(*chosen).toStdString();
    }

    // TfmTable: its showing rewinds the congratulation and plays the table sound.
    void tableShown() override {
        wiring_.engine_.RewindEffect(PlayerId::mpCong);
        wiring_.engine_.PlayEffect(PlayerId::mpTable);
    }
    void tableActivated() override { table.FormActivate(*wiring_.gameTag_); }
    void bbClearClick() override { table.bbClearClick(); }
    void bbAddClick() override { table.bbAddClick(); }

    // TfmName: its showing plays the congratulation.
    void nameShown() override { wiring_.engine_.PlayEffect(PlayerId::mpCong); }
    bool acceptName(const QString& name) override { return table.acceptName(toCp1252(name)); }

    // Looks the window up at the time of the call, since the dialogs are created after this
    // object. Public because SlotWindows uses it too.
    QWidget* owner(NoticeOwner owner) const {
        switch (owner) {
        case NoticeOwner::GameWindow:
            return wiring_.gameWindow_;
        case NoticeOwner::NameDialog:
            return wiring_.fmName_;
        case NoticeOwner::SlotDialog:
            return wiring_.fmLoadSave_;
        case NoticeOwner::TableDialog:
            break;
        }
        return wiring_.fmTable_;
    }

private:
    RecordsWiring& wiring_;
};

// The slots' questions, answered by the name dialog of a saved game and message boxes, and the
// slot dialog's clicks, answered by the slots' logic.
class RecordsWiring::SlotWindows final : public SlotDialogUi, public SlotDialogEvents {
public:
    // host is declared before loadSave and so is built first; loadSave keeps references to it and
    // to this object.
    explicit SlotWindows(RecordsWiring& wiring)
        : host(wiring.engine_), loadSave(*this, host), wiring_(wiring) {}

    EngineSavedGame host;
    LoadSave loadSave;

    void slotClick(int tag, int SlotNo, const std::string& SlotCaption) override {
        loadSave.run(tag, SlotNo, SlotCaption);
    }

    std::optional<std::string> askGameName(const std::string& offered) override {
        TfmSavedName& dialog = *wiring_.fmSavedName_;
        dialog.edGameName->setText(fromCp1252(offered));
        dialog.exec();
        // The answer is taken from the dialog's Tag and not from exec: with 2 the text is
        // returned, even if empty, and other values count as cancelled.
        if (dialog.Tag != 2) return std::nullopt;
        return toCp1252(dialog.edGameName->text());
    }

    void showNotice(const Notice& notice) override {
        presentNotice(wiring_.table_->owner(notice.owner), notice);
    }

private:
    RecordsWiring& wiring_;
};

// Members are initialised in the order the class declares them. engine_ must come before slots_,
// whose constructor reads it, and both adapters before the dialogs that receive their addresses.
RecordsWiring::RecordsWiring(GameEngine& engine, QWidget* gameWindow, int* gameTag)
    : engine_(engine), gameWindow_(gameWindow), gameTag_(gameTag ? gameTag : &ownTag_),
      table_(std::make_unique<TableWindows>(*this)), slots_(std::make_unique<SlotWindows>(*this)),
      fmFinal_(new TfmFinal(gameWindow)), fmTable_(new TfmTable(gameWindow, table_.get())),
      fmName_(new TfmName(gameWindow, table_.get())), fmSavedName_(new TfmSavedName(gameWindow)),
      fmLoadSave_(new TfmLoadSave(gameWindow, slots_.get())) {}

// Defined here, where both adapter classes are complete, as their unique_ptr members need for
// deletion.
RecordsWiring::~RecordsWiring() = default;

void RecordsWiring::TestTable() {
    const GameState& game = engine_.State();
    table_->table.TestTable(game.Score, game.Lines, game.Level);
}

void RecordsWiring::showTable() {
    fmTable_->exec();
}

void RecordsWiring::showLoadSave(int Tag) {
    // Set before exec, because activation chooses the titles by it.
    fmLoadSave_->Tag = Tag;
    fmLoadSave_->exec();
}

void RecordsWiring::setTopPicture(const QImage& picture) {
    fmTable_->setTopPicture(picture);
}

} // namespace brikko
