#include "sound/sound_font_subset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>

namespace brikko {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t get16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
void appendTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
void append32(Bytes& out, std::uint32_t v) {
    out.resize(out.size() + 4);
    put32(out.data() + out.size() - 4, v);
}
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
// Sample points of silence the format keeps after each sample.
constexpr std::uint32_t kSampleTail = 46;
constexpr std::uint16_t kRomSample = 0x8000;
constexpr std::uint16_t kLinkedSampleTypes = 2 | 4 | 8;

// One table of the preset data: fixed-size records, the last a terminator.
struct Table {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0; // record size
    std::size_t count = 0;
    const std::uint8_t* at(std::size_t i) const { return data + i * size; }
};

// A level of the hierarchy (presets or instruments) with its zones, generators, modulators.
struct Level {
    Table headers, bags, mods, gens;
    std::size_t bagField; // where a header keeps its first bag
};

bool readAt(std::ifstream& in, std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    in.seekg(std::streamoff(offset));
    return bool(in.read(reinterpret_cast<char*>(out), std::streamsize(count)));
}

// Checks that the header's zones, and the zones' generators and modulators, stay inside their
// tables and run forwards.
bool checkLevel(const Level& l) {
    if (l.headers.count < 2 || l.bags.count < 1 || l.gens.count < 1 || l.mods.count < 1)
        return false;
    for (std::size_t i = 0; i + 1 < l.headers.count; ++i) {
        const std::size_t from = get16(l.headers.at(i) + l.bagField);
        const std::size_t to = get16(l.headers.at(i + 1) + l.bagField);
        if (from > to || to >= l.bags.count) return false;
    }
    for (std::size_t b = 0; b + 1 < l.bags.count; ++b) {
        if (get16(l.bags.at(b)) > get16(l.bags.at(b + 1)) ||
            get16(l.bags.at(b + 1)) >= l.gens.count)
            return false;
        if (get16(l.bags.at(b) + 2) > get16(l.bags.at(b + 1) + 2) ||
            get16(l.bags.at(b + 1) + 2) >= l.mods.count)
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
        put16(headers.data() + headers.size() - l.headers.size + l.bagField,
              std::uint32_t(bags.size() / 4));
        const std::size_t from = get16(l.headers.at(i) + l.bagField);
        const std::size_t to = get16(l.headers.at(i + 1) + l.bagField);
        for (std::size_t b = from; b < to; ++b) {
            bags.resize(bags.size() + 4);
            put16(bags.data() + bags.size() - 4, std::uint32_t(gens.size() / 4));
            put16(bags.data() + bags.size() - 2, std::uint32_t(mods.size() / 10));
            for (std::size_t g = get16(l.bags.at(b)); g < get16(l.bags.at(b + 1)); ++g) {
                add(gens, l.gens.at(g), 4);
                if (get16(l.gens.at(g)) == link) {
                    const auto to_ = newIndex.find(get16(l.gens.at(g) + 2));
                    // A zone pointing nowhere stays pointing nowhere.
                    put16(gens.data() + gens.size() - 2,
                          to_ != newIndex.end() ? std::uint32_t(to_->second) : 0xFFFF);
                }
            }
            for (std::size_t m = get16(l.bags.at(b) + 2); m < get16(l.bags.at(b + 1) + 2); ++m)
                add(mods, l.mods.at(m), 10);
        }
    }
    // The terminators: the last header points past the last zone, and so on down.
    add(headers, l.headers.at(l.headers.count - 1), l.headers.size);
    put16(headers.data() + headers.size() - l.headers.size + l.bagField,
          std::uint32_t(bags.size() / 4));
    bags.resize(bags.size() + 4);
    put16(bags.data() + bags.size() - 4, std::uint32_t(gens.size() / 4));
    put16(bags.data() + bags.size() - 2, std::uint32_t(mods.size() / 10));
    gens.resize(gens.size() + 4, 0);
    mods.resize(mods.size() + 10, 0);
}

// What a level's kept headers point to through the generator `link`, below `limit`.
std::vector<std::size_t> linkedFrom(const Level& l, const std::vector<std::size_t>& kept,
                                    std::uint16_t link, std::size_t limit) {
    std::vector<bool> used(limit, false);
    for (const std::size_t i : kept)
        for (std::size_t b = get16(l.headers.at(i) + l.bagField);
             b < get16(l.headers.at(i + 1) + l.bagField); ++b)
            for (std::size_t g = get16(l.bags.at(b)); g < get16(l.bags.at(b + 1)); ++g)
                if (get16(l.gens.at(g)) == link && get16(l.gens.at(g) + 2) < limit)
                    used[get16(l.gens.at(g) + 2)] = true;
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < limit; ++i)
        if (used[i]) out.push_back(i);
    return out;
}

std::map<std::size_t, std::size_t> renumber(const std::vector<std::size_t>& kept) {
    std::map<std::size_t, std::size_t> out;
    for (std::size_t i = 0; i < kept.size(); ++i) out[kept[i]] = i;
    return out;
}

} // namespace

// Whether copied generators (4 bytes each) or modulators (10 bytes each) send to the chorus.
bool sendToChorus(const Bytes& gens, const Bytes& mods) {
    for (std::size_t g = 0; g + 4 <= gens.size(); g += 4)
        if (get16(gens.data() + g) == kChorusSendGen && get16(gens.data() + g + 2) != 0)
            return true;
    for (std::size_t m = 0; m + 10 <= mods.size(); m += 10)
        if (get16(mods.data() + m + 2) == kChorusSendGen && get16(mods.data() + m + 4) != 0)
            return true;
    return false;
}

std::optional<Bytes> soundFontSubset(const std::string& path, const std::bitset<128>& programs,
                                     bool* sendsToChorus) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::uint64_t fileSize = std::uint64_t(in.tellg());
    std::uint8_t head[12];
    if (fileSize < 12 || !readAt(in, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "sfbk", 4) != 0)
        return std::nullopt;
    const std::uint64_t riffEnd =
        std::min<std::uint64_t>(fileSize, 8 + std::uint64_t(get32(head + 4)));

    // The three lists: INFO copied as it is, the sample chunk's place, the preset data.
    Bytes info, pdta;
    std::uint64_t smplAt = 0, smplSize = 0;
    bool haveSmpl = false;
    for (std::uint64_t at = 12; at + 12 <= riffEnd;) {
        std::uint8_t chunk[12];
        if (!readAt(in, at, chunk, 12)) return std::nullopt;
        const std::uint64_t size = get32(chunk + 4);
        if (size > riffEnd - at - 8) return std::nullopt;
        if (std::memcmp(chunk, "LIST", 4) == 0) {
            if (std::memcmp(chunk + 8, "INFO", 4) == 0) {
                info.resize(std::size_t(size - 4));
                if (!readAt(in, at + 12, info.data(), info.size())) return std::nullopt;
            } else if (std::memcmp(chunk + 8, "pdta", 4) == 0) {
                pdta.resize(std::size_t(size - 4));
                if (!readAt(in, at + 12, pdta.data(), pdta.size())) return std::nullopt;
            } else if (std::memcmp(chunk + 8, "sdta", 4) == 0) {
                for (std::uint64_t s = at + 12; s + 8 <= at + 8 + size;) {
                    std::uint8_t sub[8];
                    if (!readAt(in, s, sub, 8)) return std::nullopt;
                    const std::uint64_t subSize = get32(sub + 4);
                    if (subSize > at + 8 + size - s - 8) return std::nullopt;
                    if (std::memcmp(sub, "smpl", 4) == 0) {
                        smplAt = s + 8;
                        smplSize = subSize;
                        haveSmpl = true;
                    }
                    s += 8 + subSize + (subSize & 1);
                }
            }
        }
        at += 8 + size + (size & 1);
    }
    if (info.empty() || pdta.empty() || !haveSmpl) return std::nullopt;

    // The nine tables of the preset data, in their fixed order.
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
        if (pdta.size() - at < 8 || std::memcmp(pdta.data() + at, kTables[i].first, 4) != 0)
            return std::nullopt;
        const std::size_t size = get32(pdta.data() + at + 4);
        if (size > pdta.size() - at - 8 || size % kTables[i].second != 0) return std::nullopt;
        t[i] = Table{pdta.data() + at + 8, kTables[i].second, size / kTables[i].second};
        at += 8 + size;
    }
    const Level presets{t[0], t[1], t[2], t[3], 24};
    const Level instruments{t[4], t[5], t[6], t[7], 20};
    const Table& samples = t[8];
    if (!checkLevel(presets) || !checkLevel(instruments) || samples.count < 2) return std::nullopt;

    std::vector<std::size_t> keptPresets;
    for (std::size_t i = 0; i + 1 < presets.headers.count; ++i) {
        const std::uint16_t program = get16(presets.headers.at(i) + 20);
        if (program < programs.size() && programs[program]) keptPresets.push_back(i);
    }
    if (keptPresets.empty()) return std::nullopt;
    const std::vector<std::size_t> keptInstruments =
        linkedFrom(presets, keptPresets, kInstrumentGen, instruments.headers.count - 1);
    std::vector<std::size_t> keptSamples =
        linkedFrom(instruments, keptInstruments, kSampleGen, samples.count - 1);
    // The other half of a stereo pair comes along.
    for (const std::size_t s : std::vector<std::size_t>(keptSamples)) {
        const std::size_t link = get16(samples.at(s) + 42);
        if ((get16(samples.at(s) + 44) & kLinkedSampleTypes) != 0 && link < samples.count - 1)
            keptSamples.push_back(link);
    }
    std::sort(keptSamples.begin(), keptSamples.end());
    keptSamples.erase(std::unique(keptSamples.begin(), keptSamples.end()), keptSamples.end());

    Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr, smpl;
    copyLevel(presets, keptPresets, renumber(keptInstruments), kInstrumentGen, phdr, pbag, pmod,
              pgen);
    copyLevel(instruments, keptInstruments, renumber(keptSamples), kSampleGen, inst, ibag, imod,
              igen);
    if (sendsToChorus) *sendsToChorus = sendToChorus(pgen, pmod) || sendToChorus(igen, imod);

    // Each sample's points, its loop and the silence after it, moved up to where the last
    // one ended.
    const std::map<std::size_t, std::size_t> sampleIndex = renumber(keptSamples);
    const std::uint64_t points = smplSize / 2;
    for (const std::size_t s : keptSamples) {
        shdr.insert(shdr.end(), samples.at(s), samples.at(s) + 46);
        std::uint8_t* h = shdr.data() + shdr.size() - 46;
        const std::uint16_t type = get16(h + 44);
        const auto link = sampleIndex.find(get16(h + 42));
        put16(h + 42, link != sampleIndex.end() ? std::uint32_t(link->second) : 0);
        if ((type & kRomSample) != 0) continue;
        const std::uint32_t start = get32(h + 20), end = get32(h + 24);
        const std::uint32_t loopStart = get32(h + 28), loopEnd = get32(h + 32);
        if (start > end || end > points) return std::nullopt;
        const std::uint64_t from = std::min(start, loopStart);
        const std::uint64_t to =
            std::min<std::uint64_t>(std::max(end, loopEnd) + std::uint64_t(kSampleTail), points);
        if (from > to) return std::nullopt;
        const std::uint64_t placed = smpl.size() / 2;
        if (placed + (to - from) > 0xFFFFFFFFu) return std::nullopt;
        smpl.resize(smpl.size() + std::size_t(to - from) * 2);
        if (!readAt(in, smplAt + from * 2, smpl.data() + placed * 2, std::size_t(to - from) * 2))
            return std::nullopt;
        const auto moved = [&](std::uint32_t v) { return std::uint32_t(v - from + placed); };
        put32(h + 20, moved(start));
        put32(h + 24, moved(end));
        put32(h + 28,
              std::uint32_t(std::clamp<std::uint64_t>(loopStart, from, to) - from + placed));
        put32(h + 32, std::uint32_t(std::clamp<std::uint64_t>(loopEnd, from, to) - from + placed));
    }
    shdr.insert(shdr.end(), samples.at(samples.count - 1), samples.at(samples.count - 1) + 46);

    Bytes presetData;
    appendTag(presetData, "pdta");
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
    appendTag(infoList, "INFO");
    infoList.insert(infoList.end(), info.begin(), info.end());

    Bytes body;
    appendTag(body, "sfbk");
    appendChunk(body, "LIST", infoList);
    appendChunk(body, "LIST", sampleData);
    appendChunk(body, "LIST", presetData);
    Bytes out;
    appendChunk(out, "RIFF", body);
    return out;
}

} // namespace brikko
