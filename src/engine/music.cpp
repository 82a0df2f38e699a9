// The music controls: the progress bar, music on and off, the choice of a music file, and the
// switch of the sound effects.

#include <algorithm>
#include <cassert>

#include "engine/game_engine.h"

namespace brikko {

MediaPlayer& GameEngine::Player(PlayerId id) const {
    MediaPlayer* player = Ports.players[PlayerIndex(id)];
    assert(player != nullptr); // asked only while SoundOK holds, which needs all six
    return *player;
}

void GameEngine::AttachPlayers(const Players& players, bool soundOK) {
    Ports.players = players;
    const bool complete =
        std::all_of(players.begin(), players.end(), [](MediaPlayer* p) { return p != nullptr; });
    SoundOK = ToFlag(soundOK && complete);
}

void GameEngine::SetSoundSwitches(bool effectsOn, bool musicOn) {
    EffectsOn = ToFlag(effectsOn);
    MusicOn = ToFlag(musicOn);
}

void GameEngine::PlayEffect(PlayerId id) {
    if (SoundOK && EffectsOn) Player(id).Play();
}

void GameEngine::RewindEffect(PlayerId id) {
    if (SoundOK) Player(id).Rewind();
}

void GameEngine::PlayExitSound() {
    if (SoundOK) Player(PlayerId::mpBoom).Play();
}

bool GameEngine::MidiReady() const {
    return SoundOK && Ports.players[PlayerIndex(PlayerId::mpMidi)] != nullptr &&
           Player(PlayerId::mpMidi).IsOpen();
}

void GameEngine::StartMusic() {
    if (MidiReady()) Player(PlayerId::mpMidi).Play();
    Ports.view->SetMusicBar(0);
    Ports.view->SetVisible(Box::pbMidi, true);
    Ports.tMidi->SetEnabled(true);
}

void GameEngine::tMidiTimer() {
    if (!MidiReady()) return; // a closed player is never asked
    MediaPlayer& midi = Player(PlayerId::mpMidi);
    const std::int64_t position = midi.Position();
    const std::int64_t length = midi.Length();
    const std::int64_t bar = length == 0 ? 0 : 100 * position / length;
    Ports.view->SetMusicBar(static_cast<std::int32_t>(std::clamp<std::int64_t>(bar, 0, 100)));
}

void GameEngine::sbMPlayClick() {
    if (!SoundOK) return;
    if (MusicOn) {
        MusicOn = kFalse;
        if (MidiReady()) Player(PlayerId::mpMidi).Stop();
        Ports.tMidi->SetEnabled(false);
        Ports.view->SetVisible(Box::pbMidi, false);
    } else {
        MusicOn = kTrue;
        if (MidiReady()) Player(PlayerId::mpMidi).Play();
        Ports.tMidi->SetEnabled(true);
        Ports.view->SetVisible(Box::pbMidi, true);
    }
}

void GameEngine::EffectsSwitch() {
    if (!SoundOK) return;
    EffectsOn = EffectsOn ? kFalse : kTrue;
}

void GameEngine::sbMSelectClick() {
    if (Paused) return;
    GameDialogs& dialogs = *Ports.dialogs;
    if (!SoundOK) {
        dialogs.Warning(kNoSoundText, kBrikkoCaption);
        return;
    }
    if (InGame) sbPauseClick();

    // The chooser keeps the current directory as it found it.
    const std::optional<std::string> chosen = dialogs.ChooseMusicFile();
    if (!chosen) {
        sbPauseClick();
        return;
    }
    if (!Ports.files->FileExists(*chosen)) {
        dialogs.Warning(kMusicNotFoundText, kBrikkoCaption);
        sbPauseClick();
        return;
    }

    MediaPlayer& midi = Player(PlayerId::mpMidi);
    const std::string previous = midi.FileName();
    midi.Close();
    midi.SetFileName(*chosen);
    try {
        midi.Open();
    } catch (const NoSoundFontError&) {
        dialogs.Warning(kNoSoundFontText, kBrikkoCaption); // no file would play
    } catch (const MediaError&) {
        // Not a file the player can play: go back to the music there was, so the player is
        // never left closed. Should even that fail, the closed player is simply never asked.
        midi.SetFileName(previous);
        try {
            midi.Open();
        } catch (const MediaError&) {
        }
        dialogs.Warning(kMusicNotPlayableText, kBrikkoCaption);
    }
    if (MusicOn) StartMusic();
    sbPauseClick();
}

} // namespace brikko
