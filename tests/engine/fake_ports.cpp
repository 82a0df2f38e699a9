/*
 * The fakes record the engine's calls as lines of text in one shared log, and keep or return plain
 * values that a test sets beforehand or reads afterwards. Because the log is shared, calls on a
 * player, a timer and the view stand in one sequence, which the queries of EventLog match by
 * prefix or by whole text. A dialog logs itself before its hook runs, and a player before its Open
 * fails, so the order stays true in both cases. The engine receives raw pointers to the members of
 * FakePorts, which must therefore outlive it.
 */
#include "engine/fake_ports.h"

#include <algorithm>

namespace brikko::testing {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr cuts the length to what is there, so a text shorter than the prefix compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

int EventLog::count(std::string_view prefix) const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(),
                      [&](const std::string& e) { return StartsWith(e, prefix); }));
}

std::vector<std::string> EventLog::only(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> result;
    for (const std::string& e : events_)
        for (std::string_view prefix : prefixes)
            if (StartsWith(e, prefix)) {
                result.push_back(e);
                // An event that matches two of the prefixes, such as "mp" and "mpMidi", is listed
                // once.
                break;
            }
    return result;
}

bool EventLog::has(std::string_view event) const {
    // The whole text must match: "mpMidi.Open" does not find "mpMidi.Open BriMusic.mid".
    return std::find(events_.begin(), events_.end(), event) != events_.end();
}

void FakePlayer::Open() {
    log_.add(name_ + ".Open " + FileName());
    // The throw leaves open_ as it was, so a player closed before a failed Open stays closed.
    if (unplayable_.count(FileName()) != 0) throw MediaError("cannot open " + FileName());
    open_ = true;
    position_ = 0;
}

void FakePlayer::Close() {
    log_.add(name_ + ".Close");
    open_ = false;
}

void FakePlayer::Play() {
    log_.add(name_ + ".Play");
}
void FakePlayer::Stop() {
    log_.add(name_ + ".Stop");
}

void FakePlayer::Rewind() {
    log_.add(name_ + ".Rewind");
    position_ = 0;
}

std::int32_t FakePlayer::Position() {
    // Even a query is logged, so a test can prove that a closed player was not asked for anything.
    log_.add(name_ + ".Position");
    return position_;
}

std::int32_t FakePlayer::Length() {
    log_.add(name_ + ".Length");
    return length_;
}

void FakeView::DrawRect(std::int32_t X, std::int32_t Y, std::int32_t Color) {
    log_.add("DrawRect " + std::to_string(X) + " " + std::to_string(Y) + " " +
             std::to_string(Color));
}

void FakeView::EraseRect(std::int32_t X, std::int32_t Y) {
    log_.add("EraseRect " + std::to_string(X) + " " + std::to_string(Y));
}

void FakeView::SetVisible(Box box, bool visible) {
    visible_[box] = visible;
    log_.add(std::string(visible ? "Show " : "Hide ") + std::string(kBoxNames[std::size_t(box)]));
}

void FakeView::SetEnabled(Button button, bool enabled) {
    enabled_[button] = enabled;
    log_.add(std::string("SetEnabled ") + std::string(kButtonNames[std::size_t(button)]) +
             (enabled ? " 1" : " 0"));
}

void FakeView::SetMusicBar(std::int32_t position) {
    musicBar_ = position;
    log_.add("SetMusicBar " + std::to_string(position));
}

void FakeWindow::MoveWindow(std::int32_t left, std::int32_t top) {
    log_.add("MoveWindow " + std::to_string(left) + " " + std::to_string(top));
}

void FakeTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    log_.add(name_ + (enabled ? ".Enabled 1" : ".Enabled 0"));
}

void FakeTimer::SetInterval(std::int32_t milliseconds) {
    interval_ = milliseconds;
    log_.add(name_ + ".Interval " + std::to_string(milliseconds));
}

std::int32_t FakeDialogs::ShowNewGame() {
    log_.add("ShowNewGame");
    // The hook runs before the tag is read, so it may still change the answer.
    if (onNewGame_) onNewGame_();
    return newGameTag_;
}

void FakeDialogs::ShowTable() {
    log_.add("ShowTable");
    if (onTable_) onTable_();
}

void FakeDialogs::ShowAbout() {
    log_.add("ShowAbout");
}

void FakeDialogs::ShowLoadSave(std::int32_t Tag) {
    log_.add("ShowLoadSave " + std::to_string(Tag));
    if (onLoadSave_) onLoadSave_();
}

void FakeDialogs::ShowBoss() {
    log_.add("ShowBoss");
}

void FakeDialogs::TestTable() {
    log_.add("TestTable");
    if (onTestTable_) onTestTable_();
}

bool FakeDialogs::AskYesNo(std::string_view text, std::string_view caption) {
    log_.add("AskYesNo");
    messages_.emplace_back(text, caption);
    return quitAnswer_;
}

void FakeDialogs::Warning(std::string_view text, std::string_view caption) {
    log_.add("Warning " + std::string(text));
    messages_.emplace_back(text, caption);
}

std::optional<std::string> FakeDialogs::ChooseMusicFile() {
    log_.add("ChooseMusicFile");
    if (onChooseMusic_) onChooseMusic_();
    return musicFile_;
}

bool FakeOptions::Checked(Option option) const {
    const auto it = checked_.find(option);
    // An option without an entry counts as unchecked, and the lookup adds none.
    return it != checked_.end() && it->second;
}

std::int32_t FakeRandom::Below(std::int32_t bound) {
    std::int32_t value = fallback_;
    if (!script_.empty()) {
        value = script_.front();
        script_.pop_front();
    }
    log_.add("below " + std::to_string(bound));
    // A scripted 9 with bound 7 gives 2; a bound of zero or less gives 0 instead of a division by
    // zero.
    return bound > 0 ? value % bound : 0;
}

FakePorts::FakePorts() {
    mpBoom.SetFileName("BriSound2.wav");
    mpDown.SetFileName("BriSound3.wav");
    mpLine.SetFileName("BriSound6.wav");
    mpTable.SetFileName("BriSound4.wav");
    mpCong.SetFileName("BriSound5.wav");
    mpMidi.SetFileName("BriMusic.mid");
}

GamePorts FakePorts::ports() {
    GamePorts result;
    result.view = &view;
    result.window = &window;
    result.tBrikko = &tBrikko;
    result.tMidi = &tMidi;
    // The place in this list decides which role a player gets, and it differs from the order in
    // which the members are declared.
    result.players = {&mpMidi, &mpBoom, &mpDown, &mpTable, &mpCong, &mpLine};
    result.dialogs = &dialogs;
    result.options = &options;
    result.random = &random;
    result.files = &files;
    return result;
}

} // namespace brikko::testing
