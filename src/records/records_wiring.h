#pragma once
// The record table's and the save slots' dialogs put together with their logic: creates the five
// dialogs, answers the logic's questions with them and with message boxes, and offers what the
// game window calls at game over, for its record-table button and for its slot buttons.

#include <QPointer>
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
    // dialogs of `gameWindow`, which also owns the game-over message boxes. `gameTag` is the
    // game window's Tag, the place the last result took; when null it is kept here.
    RecordsWiring(GameEngine& engine, QWidget* gameWindow, int* gameTag = nullptr);
    ~RecordsWiring();
    RecordsWiring(const RecordsWiring&) = delete;
    RecordsWiring& operator=(const RecordsWiring&) = delete;

    // GameDialogs::TestTable: the game over with the engine's Score, Lines and Level. Raises
    // IoError when the table file cannot be read whole or written.
    void TestTable();
    // GameDialogs::ShowTable: the table dialog, modal.
    void ShowTable();
    // GameDialogs::ShowLoadSave: the slot dialog with `Tag` (1 save, 2 load), modal.
    void ShowLoadSave(int Tag);

    // The TOP10 heading of the table dialog, from the game window's pictures.
    void setTopPicture(const QImage& picture);

    int gameTag() const { return *gameTag_; }

    QPointer<TfmFinal> fmFinal;
    QPointer<TfmTable> fmTable;
    QPointer<TfmName> fmName;
    QPointer<TfmSavedName> fmSavedName;
    QPointer<TfmLoadSave> fmLoadSave;

private:
    class TableWindows;
    class SlotWindows;

    GameEngine& engine_;
    QWidget* gameWindow_;
    int ownTag_ = 0;
    int* gameTag_;
    std::unique_ptr<TableWindows> table_;
    std::unique_ptr<SlotWindows> slots_;
};

} // namespace brikko
