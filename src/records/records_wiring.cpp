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
#include "sound/media_player.h"

#include <QFile>
#include <QLineEdit>

namespace brikko {

namespace {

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
    return answer != MessageAnswer::No;
}

} // namespace

// The record table's questions, answered by the three dialogs and message boxes.
class RecordsWiring::TableWindows final : public RecordTableUi {
public:
    explicit TableWindows(RecordsWiring& wiring) : table(*this), wiring_(wiring) {}

    RecordTable table;

    bool showNotice(const Notice& notice) override {
        return presentNotice(owner(notice.owner), notice);
    }

    void showResult(const std::string& text) override {
        wiring_.fmFinal->setText(fromCp1252(text));
        wiring_.fmFinal->exec();
    }

    std::string askName() override {
        wiring_.fmName->exec();
        return toCp1252(wiring_.fmName->edName->text());
    }

    void sbTableClick() override { wiring_.engine_.sbTableClick(); }
    void setGameTag(int place) override { *wiring_.gameTag_ = place; }
    void showTableTexts(const TableTexts& texts) override { wiring_.fmTable->showTexts(texts); }

    std::optional<std::string> chooseTableFile() override {
        const std::optional<QString> chosen = chooseOpenFile(wiring_.fmTable->odOpen());
        if (!chosen) return std::nullopt;
        return QFile::encodeName(*chosen).toStdString();
    }

    QWidget* owner(NoticeOwner owner) const {
        switch (owner) {
        case NoticeOwner::GameWindow:
            return wiring_.gameWindow_;
        case NoticeOwner::NameDialog:
            return wiring_.fmName;
        case NoticeOwner::SlotDialog:
            return wiring_.fmLoadSave;
        case NoticeOwner::TableDialog:
            break;
        }
        return wiring_.fmTable;
    }

private:
    RecordsWiring& wiring_;
};

// The slots' questions, answered by the name dialog of a saved game and message boxes.
class RecordsWiring::SlotWindows final : public SlotDialogUi {
public:
    explicit SlotWindows(RecordsWiring& wiring)
        : host(wiring.engine_), loadSave(*this, host), wiring_(wiring) {}

    EngineSavedGame host;
    LoadSave loadSave;

    std::optional<std::string> askGameName(const std::string& offered) override {
        TfmSavedName& dialog = *wiring_.fmSavedName;
        dialog.edGameName->setText(fromCp1252(offered));
        dialog.exec();
        if (dialog.Tag != 2) return std::nullopt;
        return toCp1252(dialog.edGameName->text());
    }

    void showNotice(const Notice& notice) override {
        presentNotice(wiring_.table_->owner(notice.owner), notice);
    }

private:
    RecordsWiring& wiring_;
};

RecordsWiring::RecordsWiring(GameEngine& engine, QWidget* gameWindow, int* gameTag)
    : engine_(engine), gameWindow_(gameWindow), gameTag_(gameTag ? gameTag : &ownTag_),
      table_(std::make_unique<TableWindows>(*this)), slots_(std::make_unique<SlotWindows>(*this)) {
    fmFinal = new TfmFinal(gameWindow);
    fmTable = new TfmTable(gameWindow);
    fmName = new TfmName(gameWindow);
    fmSavedName = new TfmSavedName(gameWindow);
    fmLoadSave = new TfmLoadSave(gameWindow);

    RecordTable& table = table_->table;
    fmName->acceptCheck = [&table](const QString& name) {
        return table.acceptName(toCp1252(name));
    };
    fmName->showHandler = [this] {
        if (engine_.SoundOK && engine_.EffectsOn && engine_.Ports.players.mpCong)
            engine_.Ports.players.mpCong->Play();
    };
    fmTable->showHandler = [this] {
        if (!engine_.SoundOK) return;
        const Players& players = engine_.Ports.players;
        if (players.mpCong) players.mpCong->Rewind();
        if (engine_.EffectsOn && players.mpTable) players.mpTable->Play();
    };
    fmTable->activateHandler = [this, &table] { table.FormActivate(*gameTag_); };
    fmTable->clearHandler = [&table] { table.bbClearClick(); };
    fmTable->addHandler = [&table] { table.bbAddClick(); };
    LoadSave& loadSave = slots_->loadSave;
    fmLoadSave->slotHandler = [&loadSave](int tag, int SlotNo, const std::string& SlotCaption) {
        loadSave.run(tag, SlotNo, SlotCaption);
    };
}

RecordsWiring::~RecordsWiring() {
    // Dialogs the game window has not already taken with it.
    delete fmLoadSave.data();
    delete fmSavedName.data();
    delete fmName.data();
    delete fmTable.data();
    delete fmFinal.data();
}

void RecordsWiring::TestTable() {
    table_->table.TestTable(engine_.Score, engine_.Lines, engine_.Level);
}

void RecordsWiring::ShowTable() {
    fmTable->exec();
}

void RecordsWiring::ShowLoadSave(int Tag) {
    fmLoadSave->Tag = Tag;
    fmLoadSave->exec();
}

void RecordsWiring::setTopPicture(const QImage& picture) {
    fmTable->setTopPicture(picture);
}

} // namespace brikko
