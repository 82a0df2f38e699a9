#pragma once
// The record table's and the save slots' dialogs put together with their logic: creates the five
// dialogs, answers the logic's questions with them and with message boxes, and offers what the
// game shell calls at game over, for the record-table button and for the slot buttons.

#include <memory>

class QImage;
class QWidget;

namespace brikko {

class GameEngine;
class TfmFinal;
class TfmLoadSave;
class TfmName;
class TfmSavedName;
class TfmTable;

class RecordsWiring {
public:
    // Creates TfmFinal, TfmTable, TfmName, TfmSavedName and TfmLoadSave, in that order, as
    // dialogs of `gameWindow`, which owns them and the game-over message boxes and must outlive
    // this wiring. The place the last result took (TfmGame.Tag of the original) is kept here, or
    // in `gameTag` when given.
    explicit RecordsWiring(GameEngine& engine, QWidget* gameWindow, int* gameTag = nullptr);
    ~RecordsWiring();
    RecordsWiring(const RecordsWiring&) = delete;
    RecordsWiring& operator=(const RecordsWiring&) = delete;

    // GameDialogs::TestTable: the game over with the engine's Score, Lines and Level. Raises
    // IoError when the table file cannot be read whole or written.
    void TestTable();
    // GameDialogs::ShowTable: the table dialog, modal.
    void showTable();
    // GameDialogs::ShowLoadSave: the slot dialog with `Tag` (1 save, 2 load), modal.
    void showLoadSave(int Tag);

    // The TOP10 heading of the table dialog, from the game window's pictures.
    void setTopPicture(const QImage& picture);

    // The place the last result took while its table is shown, else 0.
    int gameTag() const { return *gameTag_; }

    // The dialogs, for looking at them; the game window owns them.
    TfmFinal* fmFinal() const { return fmFinal_; }
    TfmTable* fmTable() const { return fmTable_; }
    TfmName* fmName() const { return fmName_; }
    TfmSavedName* fmSavedName() const { return fmSavedName_; }
    TfmLoadSave* fmLoadSave() const { return fmLoadSave_; }

private:
    class TableWindows;
    class SlotWindows;

    GameEngine& engine_;
    QWidget* gameWindow_;
    int ownTag_ = 0;
    int* gameTag_;
    std::unique_ptr<TableWindows> table_;
    std::unique_ptr<SlotWindows> slots_;
    // Owned by the game window, which outlives this wiring.
    TfmFinal* fmFinal_;
    TfmTable* fmTable_;
    TfmName* fmName_;
    TfmSavedName* fmSavedName_;
    TfmLoadSave* fmLoadSave_;
};

} // namespace brikko
