/*
 * Reads a SoundFont's chunks, follows the chosen programs from presets to instruments to samples,
 * and writes a new font holding just those. The INFO list and the preset data are held in memory,
 * while sample points are fetched from the file as each kept sample needs them. Every kept record
 * gets a new index, so the tables are checked first, then the kept sets are worked out, and only
 * then are records copied and their links rewritten. Trouble at any depth is thrown as Refused and
 * turned into a reason string at the public entry.
 */
#include "sound/sound_font_subset.h"

#include "platform/binary_file.h"
#include "platform/io_error.h"
#include "platform/le_bytes.h"
#include "platform/unique_fd.h"
#include "platform/whole_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>

namespace brikko {

namespace {

using Bytes = std::vector<std::uint8_t>;

void appendTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
void append32(Bytes& out, std::uint32_t v) {
    out.resize(out.size() + 4);
    putU32(out.data() + out.size() - 4, v);
}
// The size field counts the body alone, not the tag or itself: a body of 10 bytes adds 18 to
// `out`.
void appendChunk(Bytes& out, const char* tag, const Bytes& body) {
    appendTag(out, tag);
    append32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// Generator numbers whose amount is an index into the next level down.
constexpr std::uint16_t kInstrumentGen = 41;
constexpr std::uint16_t kSampleGen = 53;
// The generator of the chorus send.
constexpr std::uint16_t kChorusSendGen = 15;
// Sample points of silence the format requires after each sample.
constexpr std::uint32_t kSampleTail = 46;
// The INFO list and the preset data are read whole; a General MIDI font's are well under a
// megabyte.
constexpr std::uint64_t kMaxListBytes = 16 << 20;
// Indices into the preset data's tables are 16 bits wide.
constexpr std::size_t kMaxRecords = 0x10000;
// Flags in a sample header's type field: the first marks points that lie in a ROM instead of this
// file, the others a right, left or linked sample, which names a partner.
constexpr std::uint16_t kRomSample = 0x8000;
constexpr std::uint16_t kLinkedSampleTypes = 2 | 4 | 8;

// One table of the preset data: fixed-size records, the last a terminator.
struct Table {
    // Points into the preset data's bytes without owning them, so those bytes must outlive the
    // table and not be resized.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0; // record size
    std::size_t count = 0;
    // Does no range check; the callers rely on the counts and on checkLevel().
    const std::uint8_t* at(std::size_t i) const { return data + i * size; }
};

// A level of the hierarchy (presets or instruments) with its zones, generators, modulators.
struct Level {
    // A header names its first bag, and a bag its first generator and first modulator. Each run
    // ends where the next record's run begins, which is why every table needs its terminator.
    Table headers, bags, mods, gens;
    std::size_t bagField; // where a header keeps its first bag
};

// Why a font is not cut down; caught where the subset is made, and never let out of it.
struct Refused {
    std::string why;
};

[[noreturn]] void refuse(std::string why) {
    throw Refused{std::move(why)};
}

std::string number(std::uint64_t n) {
    return std::to_string(n);
}

// The font file, read piece by piece at given places.
class FontFile {
public:
    explicit FontFile(const std::string& path) : fd_(open(path)) {
        struct stat st {};
        if (::fstat(fd_.get(), &st) != 0) refuse(std::strerror(errno));
        size_ = std::uint64_t(st.st_size);
    }
    std::uint64_t size() const { return size_; }

    void readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const {
        // The offset is tested first so that the subtraction cannot wrap, and comparing with what
        // is left avoids a sum that could overflow.
        if (offset > size_ || count > size_ - offset) refuse("cut short at " + number(size_));
        const ssize_t got = readWholeAt(fd_.get(), out, count, offset);
        if (got < 0) refuse(std::strerror(errno));
        // Reached when the file has become shorter since its size was taken in the constructor.
        if (std::size_t(got) < count) refuse("cut short at " + number(offset + std::uint64_t(got)));
    }

private:
    // Only a regular file: a FIFO under the name would wait for a writer.
    static int open(const std::string& path) {
        try {
            return openRegularFile(path);
        } catch (const IoError& error) {
            refuse(error.what());
        }
    }

    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

// Checks that the header's zones, and the zones' generators and modulators, stay inside their
// tables and run forwards.
bool checkLevel(const Level& l) {
    // Two headers are the least that is useful: one real and the terminator. The other tables need
    // at least their terminator.
    if (l.headers.count < 2 || l.bags.count < 1 || l.gens.count < 1 || l.mods.count < 1)
        return false;
    for (std::size_t i = 0; i + 1 < l.headers.count; ++i) {
        const std::size_t from = getU16(l.headers.at(i) + l.bagField);
        const std::size_t to = getU16(l.headers.at(i + 1) + l.bagField);
        // `to` may name the terminating bag but nothing past it: with 5 bags, 4 is accepted and 5
        // is not. copyLevel() and linkedFrom() read bag b + 1 without a check of their own because
        // of this.
        if (from > to || to >= l.bags.count) return false;
    }
    // The same rule one level down, for a bag's generator index at byte 0 and its modulator index
    // at byte 2.
    for (std::size_t b = 0; b + 1 < l.bags.count; ++b) {
        if (getU16(l.bags.at(b)) > getU16(l.bags.at(b + 1)) ||
            getU16(l.bags.at(b + 1)) >= l.gens.count)
            return false;
        if (getU16(l.bags.at(b) + 2) > getU16(l.bags.at(b + 1) + 2) ||
            getU16(l.bags.at(b + 1) + 2) >= l.mods.count)
            return false;
    }
    return true;
}

// Copies the kept headers of one level with their zones; generators named `link` get the new
// index of what they point to.
void copyLevel(const Level& l, const std::vector<std::size_t>& kept,
               const std::map<std::size_t, std::size_t>& newIndex, std::uint16_t link,
               Bytes& headers, Bytes& bags, Bytes& mods, Bytes& gens) {
    auto add = [](Bytes& out, const std::uint8_t* record, std::size_t size) {
        out.insert(out.end(), record, record + size);
    };
    for (const std::size_t i : kept) {
        add(headers, l.headers.at(i), l.headers.size);
        // The bags written so far give the new first bag: if the first kept header had 3 zones,
        // the second one starts at bag 3.
        putU16(headers.data() + headers.size() - l.headers.size + l.bagField,
               std::uint32_t(bags.size() / 4));
        // The bounds come from the source header and its neighbour i + 1, kept or not. That
        // neighbour exists because `kept` does not include the terminator.
        const std::size_t from = getU16(l.headers.at(i) + l.bagField);
        const std::size_t to = getU16(l.headers.at(i + 1) + l.bagField);
        for (std::size_t b = from; b < to; ++b) {
            // The bag goes out before its generators and modulators, so the counts it records are
            // where its own runs begin.
            bags.resize(bags.size() + 4);
            putU16(bags.data() + bags.size() - 4, std::uint32_t(gens.size() / 4));
            putU16(bags.data() + bags.size() - 2, std::uint32_t(mods.size() / 10));
            for (std::size_t g = getU16(l.bags.at(b)); g < getU16(l.bags.at(b + 1)); ++g) {
                add(gens, l.gens.at(g), 4);
                // The generator was copied as it stood; only its amount, the last two bytes just
                // written, is replaced, because the old index means nothing in the new tables.
                if (getU16(l.gens.at(g)) == link) {
                    const auto to_ = newIndex.find(getU16(l.gens.at(g) + 2));
                    // A zone pointing nowhere stays pointing nowhere.
                    putU16(gens.data() + gens.size() - 2,
                           to_ != newIndex.end() ? std::uint32_t(to_->second) : 0xFFFF);
                }
            }
            for (std::size_t m = getU16(l.bags.at(b) + 2); m < getU16(l.bags.at(b + 1) + 2); ++m)
                add(mods, l.mods.at(m), 10);
        }
    }
    // The terminators: the last header points past the last zone, and so on down.
    add(headers, l.headers.at(l.headers.count - 1), l.headers.size);
    putU16(headers.data() + headers.size() - l.headers.size + l.bagField,
           std::uint32_t(bags.size() / 4));
    bags.resize(bags.size() + 4);
    putU16(bags.data() + bags.size() - 4, std::uint32_t(gens.size() / 4));
    putU16(bags.data() + bags.size() - 2, std::uint32_t(mods.size() / 10));
    // The terminating bag has just recorded the counts before these zero records, so its indices
    // name them and stay inside the tables.
    gens.resize(gens.size() + 4, 0);
    mods.resize(mods.size() + 10, 0);
}

// What a level's kept headers point to through the generator `link`, below `limit`.
std::vector<std::size_t> linkedFrom(const Level& l, const std::vector<std::size_t>& kept,
                                    std::uint16_t link, std::size_t limit) {
    // One flag per possible target removes duplicates and puts the result in ascending order:
    // links to 7, 2 and 7 again give 2, 7. Links at or above `limit` are dropped, and callers pass
    // the table's count less one to leave out its terminator.
    std::vector<bool> used(limit, false);
    for (const std::size_t i : kept)
        for (std::size_t b = getU16(l.headers.at(i) + l.bagField);
             b < getU16(l.headers.at(i + 1) + l.bagField); ++b)
            for (std::size_t g = getU16(l.bags.at(b)); g < getU16(l.bags.at(b + 1)); ++g)
                if (getU16(l.gens.at(g)) == link && getU16(l.gens.at(g) + 2) < limit)
                    used[getU16(l.gens.at(g) + 2)] = true;
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < limit; ++i)
        if (used[i]) out.push_back(i);
    return out;
}

// Maps an old index to its place among the kept ones: for 2, 7 the map is 2 to 0 and 7 to 1.
// copyLevel() writes headers in that same order, so the places match.
std::map<std::size_t, std::size_t> renumber(const std::vector<std::size_t>& kept) {
    std::map<std::size_t, std::size_t> out;
    for (std::size_t i = 0; i < kept.size(); ++i) out[kept[i]] = i;
    return out;
}

// Whether copied generators (4 bytes each) or modulators (10 bytes each) send to the chorus.
bool sendToChorus(const Bytes& gens, const Bytes& mods) {
    // An amount of zero sends nothing and does not count. The zero terminators are scanned too,
    // but their generator number is 0 and so never matches.
    for (std::size_t g = 0; g + 4 <= gens.size(); g += 4)
        if (getU16(gens.data() + g) == kChorusSendGen && getU16(gens.data() + g + 2) != 0)
            return true;
    // A modulator record has its destination at byte 2 and its amount at byte 4.
    for (std::size_t m = 0; m + 10 <= mods.size(); m += 10)
        if (getU16(mods.data() + m + 2) == kChorusSendGen && getU16(mods.data() + m + 4) != 0)
            return true;
    return false;
}

// The places of the three lists: INFO and the preset data read whole, the sample chunk found.
struct Lists {
    Bytes info, pdta;
    // smplAt is a byte offset in the file, smplSize a length in bytes; the points themselves stay
    // on disk until cutDown() copies them.
    std::uint64_t smplAt = 0, smplSize = 0;
    bool haveSmpl = false;
};

Bytes readList(const FontFile& file, std::uint64_t at, std::uint64_t size, const char* name) {
    if (size > kMaxListBytes) refuse(std::string(name) + " list of " + number(size) + " bytes");
    // The size counts the four-byte list type, which is left out here, so `size` must be at least
    // 4; readLists() makes sure of that. Skipping tag, size and type puts the contents at `at` +
    // 12.
    Bytes out(std::size_t(size - 4));
    file.readAt(at + 12, out.data(), out.size());
    return out;
}

void findSampleChunk(const FontFile& file, std::uint64_t at, std::uint64_t size, Lists& lists) {
    const std::uint64_t end = at + 8 + size;
    // `end - s` is unsigned, so `s` must not pass `end` when it is tested. It starts no further
    // than `end` because the list holds at least its type, and the break below handles a step
    // beyond.
    for (std::uint64_t s = at + 12; end - s >= 8;) {
        std::uint8_t sub[8];
        file.readAt(s, sub, 8);
        const std::uint64_t subSize = getU32(sub + 4);
        if (subSize > end - s - 8) refuse("sample chunk runs past its list");
        if (std::memcmp(sub, "smpl", 4) == 0) {
            lists.smplAt = s + 8;
            lists.smplSize = subSize;
            lists.haveSmpl = true;
        }
        s += 8 + subSize + (subSize & 1);
        if (s > end) break; // the pad byte of the last chunk
    }
}

Lists readLists(const FontFile& file) {
    std::uint8_t head[12];
    if (file.size() < 12) refuse("too short for a SoundFont");
    file.readAt(0, head, 12);
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
        refuse("not a SoundFont 2 file");
    // Bytes after the RIFF chunk are ignored, and a RIFF size larger than the file is brought down
    // to it, so that the chunk checks below compare with bytes that exist.
    const std::uint64_t riffEnd =
        std::min<std::uint64_t>(file.size(), 8 + std::uint64_t(getU32(head + 4)));
    Lists lists;
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        std::uint8_t chunk[12];
        file.readAt(at, chunk, 8);
        const std::uint64_t size = getU32(chunk + 4);
        // The loop condition keeps `at` + 8 within riffEnd, so this subtraction cannot wrap.
        if (size > riffEnd - at - 8) refuse("chunk at " + number(at) + " runs past the file");
        if (std::memcmp(chunk, "LIST", 4) == 0) {
            if (size < 4) refuse("LIST chunk at " + number(at) + " without a type");
            file.readAt(at + 8, chunk + 8, 4);
            if (std::memcmp(chunk + 8, "INFO", 4) == 0) {
                lists.info = readList(file, at, size, "INFO");
            } else if (std::memcmp(chunk + 8, "pdta", 4) == 0) {
                lists.pdta = readList(file, at, size, "preset data");
            } else if (std::memcmp(chunk + 8, "sdta", 4) == 0) {
                findSampleChunk(file, at, size, lists);
            }
        }
        // Chunks start at even offsets: a body of 7 bytes moves `at` on by 8 + 7 + 1 = 16.
        at += 8 + size + (size & 1);
    }
    if (lists.info.empty()) refuse("no INFO list");
    if (lists.pdta.empty()) refuse("no preset data");
    if (!lists.haveSmpl) refuse("no sample data");
    return lists;
}

// The nine tables of the preset data, in their fixed order.
std::array<Table, 9> presetTables(const Bytes& pdta) {
    constexpr std::array<std::pair<const char*, std::size_t>, 9> kTables{{{"phdr", 38},
                                                                          {"pbag", 4},
                                                                          {"pmod", 10},
                                                                          {"pgen", 4},
                                                                          {"inst", 22},
                                                                          {"ibag", 4},
                                                                          {"imod", 10},
                                                                          {"igen", 4},
                                                                          {"shdr", 46}}};
    std::array<Table, 9> t;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        const char* tag = kTables[i].first;
        if (pdta.size() - at < 8 || std::memcmp(pdta.data() + at, tag, 4) != 0)
            refuse(std::string("no ") + tag + " table where it belongs");
        const std::size_t size = getU32(pdta.data() + at + 4);
        // Keeps `at` from passing the end of the data, which the unsigned subtraction in the next
        // round depends on. A size that is no whole number of records would make the count wrong.
        if (size > pdta.size() - at - 8 || size % kTables[i].second != 0)
            refuse(std::string(tag) + " table of " + number(size) + " bytes");
        t[i] = Table{pdta.data() + at + 8, kTables[i].second, size / kTables[i].second};
        // No pad byte is looked for: each record size is even, so any accepted table has an even
        // length.
        at += 8 + size;
    }
    return t;
}

struct Cut {
    Bytes font;
    bool sendsToChorus = true;
};

// Everything is checked before it is followed: tables, then zones, then the kept sets from the top
// down. `lists` has to live to the end, since `t` and the levels point into its preset data.
Cut cutDown(const std::string& path, const std::bitset<128>& programs) {
    const FontFile file(path);
    const Lists lists = readLists(file);
    const std::array<Table, 9> t = presetTables(lists.pdta);
    // 24 and 20 are the byte offsets of the first bag's index in a preset header and an instrument
    // header.
    const Level presets{t[0], t[1], t[2], t[3], 24};
    const Level instruments{t[4], t[5], t[6], t[7], 20};
    const Table& samples = t[8];
    if (!checkLevel(presets)) refuse("preset zones out of their tables");
    if (!checkLevel(instruments)) refuse("instrument zones out of their tables");
    if (samples.count < 2) refuse("no samples");

    std::vector<std::size_t> keptPresets;
    for (std::size_t i = 0; i + 1 < presets.headers.count; ++i) {
        // Only the program number at byte 20 is compared, so the same program is kept from each
        // bank. A number of 128 or more is tested against the size first and left out.
        const std::uint16_t program = getU16(presets.headers.at(i) + 20);
        if (program < programs.size() && programs[program]) keptPresets.push_back(i);
    }
    if (keptPresets.empty()) refuse("no preset for the music's programs");
    const std::vector<std::size_t> keptInstruments =
        linkedFrom(presets, keptPresets, kInstrumentGen, instruments.headers.count - 1);
    std::vector<std::size_t> keptSamples =
        linkedFrom(instruments, keptInstruments, kSampleGen, samples.count - 1);
    // The other half of a stereo pair comes along.
    for (const std::size_t s : std::vector<std::size_t>(keptSamples)) {
        // The loop walks a copy because keptSamples grows inside it. Partners added here are not
        // searched for partners of their own.
        const std::size_t link = getU16(samples.at(s) + 42);
        if ((getU16(samples.at(s) + 44) & kLinkedSampleTypes) != 0 && link < samples.count - 1)
            keptSamples.push_back(link);
    }
    // Two halves that were both in use have each added the other, so 4, 5 has become 4, 5, 5, 4;
    // sorting and removing repeats brings back 4, 5 before the new indices are given out.
    std::sort(keptSamples.begin(), keptSamples.end());
    keptSamples.erase(std::unique(keptSamples.begin(), keptSamples.end()), keptSamples.end());
    // Such presets would sound nothing, cut down or not.
    if (keptInstruments.empty()) refuse("the music's presets play no instrument");
    if (keptSamples.empty()) refuse("the music's instruments play no sample");

    Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr, smpl;
    copyLevel(presets, keptPresets, renumber(keptInstruments), kInstrumentGen, phdr, pbag, pmod,
              pgen);
    copyLevel(instruments, keptInstruments, renumber(keptSamples), kSampleGen, inst, ibag, imod,
              igen);
    // The counts include the terminator, so 65536 records still end at index 65535, the largest
    // that 16 bits hold. Testing after the copy is enough, because refusing discards the tables.
    for (const auto& [table, size] :
         {std::pair{&pbag, 4}, {&pgen, 4}, {&pmod, 10}, {&ibag, 4}, {&igen, 4}, {&imod, 10}})
        if (table->size() / std::size_t(size) > kMaxRecords) refuse("too many zones to index");
    Cut cut;
    // Looks at the copied zones, so a chorus send in a preset or instrument that was left out has
    // no effect.
    cut.sendsToChorus = sendToChorus(pgen, pmod) || sendToChorus(igen, imod);

    // Each sample's points and its loop, moved up to where the last one ended, with the
    // silence the format requires after it. Samples that share points each get their own
    // copy; more than the file's own sample data is never read.
    const std::map<std::size_t, std::size_t> sampleIndex = renumber(keptSamples);
    const std::uint64_t points = lists.smplSize / 2;
    std::uint64_t copied = 0;
    for (const std::size_t s : keptSamples) {
        // The header is copied whole and then patched in place through `h`, which is taken anew
        // each round because the insert may move the buffer.
        shdr.insert(shdr.end(), samples.at(s), samples.at(s) + 46);
        std::uint8_t* h = shdr.data() + shdr.size() - 46;
        const std::uint16_t type = getU16(h + 44);
        const auto link = sampleIndex.find(getU16(h + 42));
        // The partner's index changes like any other; a partner that was not kept becomes 0.
        putU16(h + 42, link != sampleIndex.end() ? std::uint32_t(link->second) : 0);
        // The positions of a ROM sample do not refer to this file's sample data, so they stay as
        // they are and nothing is copied.
        if ((type & kRomSample) != 0) continue;
        const std::uint32_t start = getU32(h + 20), end = getU32(h + 24);
        const std::uint32_t loopStart = getU32(h + 28), loopEnd = getU32(h + 32);
        if (start > end || end > points)
            refuse("sample " + number(s) + " lies outside the sample data");
        // The range is widened to take in a loop that reaches outside the sample, and its end is
        // held to the points the file has.
        const std::uint64_t from = std::min(start, loopStart);
        const std::uint64_t to = std::min<std::uint64_t>(std::max(end, loopEnd), points);
        // The running total holds `smpl` to the size of the file's own data plus one tail per
        // sample, even when many headers name the same long range.
        copied += to - from;
        if (copied > points) refuse("samples overlap more than the sample data holds");
        const std::uint64_t placed = smpl.size() / 2;
        // Positions in a sample header are 32 bits wide, and moved() narrows to that.
        if (placed + (to - from) + kSampleTail > 0xFFFFFFFFu) refuse("too much sample data");
        // The new space is zeroed and the read fills all but its last 46 points, which remain as
        // the silence.
        smpl.resize(smpl.size() + std::size_t(to - from + kSampleTail) * 2, 0);
        file.readAt(lists.smplAt + from * 2, smpl.data() + placed * 2, std::size_t(to - from) * 2);
        // Shifts a position from the old data to the new. With a sample from 1000 to 1100, a loop
        // from 1010 to 1090 and `placed` at 546, the start becomes 546, the loop 556 to 636 and
        // the end 646; the next sample is placed at 692, after the tail. Clamping brings a loop
        // point beyond the file's data back to the copied range.
        const auto moved = [&](std::uint64_t v) {
            return std::uint32_t(std::clamp(v, from, to) - from + placed);
        };
        putU32(h + 20, moved(start));
        putU32(h + 24, moved(end));
        putU32(h + 28, moved(loopStart));
        putU32(h + 32, moved(loopEnd));
    }
    shdr.insert(shdr.end(), samples.at(samples.count - 1), samples.at(samples.count - 1) + 46);

    Bytes presetData;
    appendTag(presetData, "pdta");
    // The order matters: the tables are found by position, as presetTables() does itself.
    const std::array<std::pair<const char*, const Bytes*>, 9> tables{{{"phdr", &phdr},
                                                                      {"pbag", &pbag},
                                                                      {"pmod", &pmod},
                                                                      {"pgen", &pgen},
                                                                      {"inst", &inst},
                                                                      {"ibag", &ibag},
                                                                      {"imod", &imod},
                                                                      {"igen", &igen},
                                                                      {"shdr", &shdr}}};
    for (const auto& [tag, body] : tables) appendChunk(presetData, tag, *body);
    Bytes sampleData;
    appendTag(sampleData, "sdta");
    appendChunk(sampleData, "smpl", smpl);
    Bytes infoList;
    // readList() left the list type out, so it is put back before the contents.
    appendTag(infoList, "INFO");
    infoList.insert(infoList.end(), lists.info.begin(), lists.info.end());

    Bytes body;
    appendTag(body, "sfbk");
    appendChunk(body, "LIST", infoList);
    appendChunk(body, "LIST", sampleData);
    appendChunk(body, "LIST", presetData);
    appendChunk(cut.font, "RIFF", body);
    return cut;
}

} // namespace

CutSoundFont soundFontSubset(const std::string& path, const std::bitset<128>& programs) {
    CutSoundFont result;
    try {
        // The result is filled only after cutDown() has returned, so a refusal leaves the font
        // empty and sendsToChorus at its default of true.
        Cut cut = cutDown(path, programs);
        result.font = std::move(cut.font);
        result.sendsToChorus = cut.sendsToChorus;
    } catch (const Refused& refused) {
        result.refused = refused.why;
    } catch (const std::bad_alloc&) {
        result.refused = "out of memory";
    }
    return result;
}

} // namespace brikko
