// Feeds arbitrary bytes as brikko.top, and as a file chosen for Association, through the game
// over, the table dialog, Clear and Association. IoError is the only failure allowed, and every
// table file left behind must be exactly ten records.

#include "platform/io_error.h"
#include "records/record_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Plays a user who agrees to everything: Yes to the Clear question, a name that is not empty and
// friend.top as the chosen file. Showing the table activates the dialog with tag 1, whatever tag
// was set.
class QuietUi : public brikko::RecordTableUi {
public:
    // Filled in after both objects exist, because the table takes the UI in its constructor.
    brikko::RecordTable* table = nullptr;
    bool showNotice(const brikko::Notice&) override { return true; }
    void showResult(const std::string&) override {}
    std::string askName() override { return "fuzz"; }
    void sbTableClick() override { table->FormActivate(1); }
    void setGameTag(int) override {}
    void showTableTexts(const brikko::TableTexts&) override {}
    std::optional<std::string> chooseTableFile() override { return std::string("friend.top"); }
};

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

// The file must exist after a step and be either a whole table or as long as the input, which is
// the size a step leaves when it throws before writing.
void expectWholeTableOr(std::size_t original) {
    struct stat st {};
    if (::stat(brikko::kTopFileName, &st) != 0) std::abort();
    if (std::size_t(st.st_size) != brikko::kTopFileSize && std::size_t(st.st_size) != original)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietUi ui;
    brikko::RecordTable records(ui);
    ui.table = &records;
    // The first four bytes form a little-endian score: E8 03 00 00 gives 1000. The top byte is
    // made unsigned so that its shift cannot overflow a signed int.
    const std::int32_t score =
        size >= 4
            ? std::int32_t(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24)
            : 100;
    for (int step = 0; step < 4; ++step) {
        // Both files go back to the raw input, so no step starts from what an earlier one
        // repaired.
        writeFile(brikko::kTopFileName, data, size);
        writeFile("friend.top", data, size);
        try {
            switch (step) {
            case 0:
                records.TestTable(score, 1, 1);
                break;
            case 1:
                records.FormActivate(0);
                // If the dialog returns without throwing, the file must carry the marker, whatever
                // it held before.
                if (!brikko::hasFileMarker(brikko::readTopFile())) std::abort();
                break;
            case 2:
                records.bbClearClick();
                break;
            case 3:
                records.bbAddClick();
                break;
            }
        } catch (const brikko::IoError&) {
        }
        expectWholeTableOr(size);
    }
    return 0;
}
