#pragma once
// The slot dialog's work without any toolkit: the five slot captions, the dialog's titles, and
// LoadSave, which saves the running game into a slot or loads one back. The Qt TfmLoadSave
// shows what it is given and forwards the slot clicks here.

#include "records/notice.h"
#include "records/save_record.h"

#include <array>
#include <optional>
#include <string>

namespace brikko {

inline constexpr char kEmptySlotCaption[] = "<empty>";

// What the slots need of the game: its state, handed over and taken back as a SavedGame.
class SavedGameHost {
public:
    virtual ~SavedGameHost() = default;
    // TfmGame.FErase and TfmGame.FDraw: take the falling figure out of the well, put it back.
    virtual void FErase() = 0;
    virtual void FDraw() = 0;
    // The live state, called between FErase and FDraw so the well holds only landed cells; FigY
    // is the figure's row, Interval tBrikko's interval, options the new-game check boxes.
    virtual SavedGame captureGame() = 0;
    // Whether a loaded state may be resumed: every value the game indexes with in range, and the
    // figure fitting the well at (FigX, FigY + 1), where it stood when saved. A slot that is not
    // is refused and kept.
    virtual bool canRestore(const SavedGame& game) = 0;
    // Restores the state: FigY as given, Interval into LoadedInterval, options into TfmNew.
    virtual void restoreGame(const SavedGame& game) = 0;
    virtual void setGameLoaded(bool loaded) = 0;
};

// What LoadSave needs of the dialogs.
class SlotDialogUi {
public:
    virtual ~SlotDialogUi() = default;
    // TfmSavedName, modal, with `offered` in its edit: the edit's text (Windows-1252) after
    // "Accept", nothing after "Cancel".
    virtual std::optional<std::string> askGameName(const std::string& offered) = 0;
    virtual void showNotice(const Notice& notice) = 0;
};

// TfmLoadSave's caption and its lbSelect text for the dialog's Tag (1 save, 2 load).
struct SlotDialogTitles {
    std::string caption;
    std::string lbSelect;
};
SlotDialogTitles slotDialogTitles(int tag);

// The captions of the five slot buttons: the stored name, or "<empty>" for a slot whose file is
// missing, unreadable or shorter than one record.
std::array<std::string, kSlotCount> slotCaptions();

class LoadSave {
public:
    LoadSave(SlotDialogUi& ui, SavedGameHost& game) : ui_(ui), game_(game) {}

    // A slot button's click with the dialog's Tag, the slot number 1 to 5 and the button's
    // caption. Raises IoError when the slot cannot be written, or when a slot file to load is
    // shorter than one record (the file is kept); the dialog then stays open. Otherwise the
    // dialog closes afterwards.
    void run(int tag, int SlotNo, const std::string& SlotCaption);

private:
    void save(int SlotNo, const std::string& SlotCaption);
    void load(int SlotNo);

    SlotDialogUi& ui_;
    SavedGameHost& game_;
};

} // namespace brikko
