// The music controls: the progress bar, music on and off, the choice of a music file, and the
// switch of the sound effects.

#include <algorithm>

#include "engine/game_engine.h"
#include "sound/media_player.h"

namespace brikko {

bool GameEngine::MidiReady() const {
    return SoundOK && Ports.players.mpMidi != nullptr && Ports.players.mpMidi->IsOpen();
}

void GameEngine::StartMusic() {
    if (MidiReady()) Ports.players.mpMidi->Play();
    Ports.view->SetMusicBar(0);
    Ports.view->SetVisible(Box::pbMidi, true);
    Ports.tMidi->SetEnabled(true);
}

void GameEngine::tMidiTimer() {
    if (!MidiReady()) return; // a closed player is never asked
    MediaPlayer& midi = *Ports.players.mpMidi;
    const std::int64_t position = midi.Position();
    const std::int64_t length = midi.Length();
    const std::int64_t bar = length == 0 ? 0 : 100 * position / length;
    Ports.view->SetMusicBar(static_cast<std::int32_t>(std::clamp<std::int64_t>(bar, 0, 100)));
}

void GameEngine::sbMPlayClick() {
    if (!SoundOK) return;
    if (MusicOn) {
        MusicOn = kFalse;
        if (MidiReady()) Ports.players.mpMidi->Stop();
        Ports.tMidi->SetEnabled(false);
        Ports.view->SetVisible(Box::pbMidi, false);
    } else {
        MusicOn = kTrue;
        if (MidiReady()) Ports.players.mpMidi->Play();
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

    FileSystem& files = *Ports.files;
    const std::string directory = files.CurrentDirectory();
    const std::optional<std::string> chosen = dialogs.ChooseMusicFile();
    if (!chosen) {
        sbPauseClick();
        files.SetCurrentDirectory(directory);
        return;
    }
    files.SetCurrentDirectory(directory);
    if (!files.FileExists(*chosen)) {
        dialogs.Warning(kMusicNotFoundText, kBrikkoCaption);
        sbPauseClick();
        return;
    }

    MediaPlayer& midi = *Ports.players.mpMidi;
    const std::string previous = midi.FileName();
    midi.Close();
    midi.SetFileName(*chosen);
    try {
        midi.Open();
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
