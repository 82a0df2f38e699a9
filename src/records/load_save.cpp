/*
 * Saves the running game into a slot file, loads one back and reads the names shown for the slots.
 * LoadSave::run picks the direction: tag 1 saves, other values load. Saving asks for the name
 * before it captures the game, so a cancelled question leaves both game and file alone. Loading
 * reads and checks the record first, then deletes the slot file and hands the state to the game,
 * so a saved game is resumed once.
 */
#include "records/load_save.h"

#include "platform/binary_file.h"
#include "platform/io_error.h"

#include <cerrno>
#include <cstdio>

namespace brikko {

namespace {

// load passes these two faults on to its caller; other faults count as a free slot.
bool isReadFailure(const IoError& error) {
    return error.fault() == IoFault::ReadBeyondEnd || error.fault() == IoFault::DiskReadError;
}

// Puts the falling figure back into the well however the copy ends.
class FigureOut {
public:
    explicit FigureOut(SavedGameHost& game) : game_(game) { game_.FErase(); }
    ~FigureOut() { game_.FDraw(); }
    FigureOut(const FigureOut&) = delete;
    FigureOut& operator=(const FigureOut&) = delete;

private:
    SavedGameHost& game_;
};

} // namespace

SlotDialogTitles slotDialogTitles(int tag) {
    if (tag == 1) return {"Save game", "Select place for save"};
    return {"Load game", "Select game for load"};
}

std::array<std::string, kSlotCount> slotCaptions() {
    std::array<std::string, kSlotCount> captions;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        std::string& caption = captions[std::size_t(slot - 1)];
        // The try sits inside the loop, so one slot that fails gets the empty caption and the
        // remaining slots are still read.
        try {
            caption = decodeSaveRecord(readFileHead(slotFileName(slot), kSaveRecordSize)).name;
        } catch (const IoError&) {
            caption = kEmptySlotCaption;
        }
    }
    return captions;
}

void LoadSave::run(int tag, int SlotNo, const std::string& SlotCaption) {
    if (tag == 1)
        save(SlotNo, SlotCaption);
    else
        load(SlotNo);
}

void LoadSave::save(int SlotNo, const std::string& SlotCaption) {
    const std::optional<std::string> entered =
        ui_.askGameName(SlotCaption == kEmptySlotCaption ? std::string() : SlotCaption);
    if (!entered) return;

    SaveRecord record;
    record.name = entered->empty() ? std::string("No name") : entered->substr(0, kSaveNameCapacity);
    {
        // The inner block ends before the file is written, so the figure is back in the well even
        // when writing fails.
        FigureOut out(game_);
        record.game = game_.captureGame();
    }
    // The stored row is one above the figure, so the resuming tick brings it back down.
    record.game.FigY = std::int32_t(std::uint32_t(record.game.FigY) - 1u);
    writeFileAtomically(slotFileName(SlotNo), encodeSaveRecord(record));
}

void LoadSave::load(int SlotNo) {
    // Cleared first, so each early return or exception below leaves the flag false.
    game_.setGameLoaded(false);
    const std::string file = slotFileName(SlotNo);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readFileHead(file, kSaveRecordSize);
    } catch (const IoError& error) {
        if (isReadFailure(error)) throw;
        return; // a slot that cannot be opened is free: nothing to load
    }

    const SavedGame game = decodeSaveRecord(bytes).game;
    if (!game_.canRestore(game)) {
        ui_.showNotice(Notice{"This saved game is damaged and cannot be loaded.", "BRIKKO",
                              NoticeIcon::Warning, NoticeOwner::SlotDialog, false});
        return;
    }
    // Deleting comes before restoring: if the file cannot be removed, the exception leaves the
    // running game's state as it was.
    if (std::remove(file.c_str()) != 0) throw IoError::fromErrno(errno, true);
    game_.restoreGame(game);
    game_.setGameLoaded(true);
}

} // namespace brikko
