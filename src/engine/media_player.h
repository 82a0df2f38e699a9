#pragma once
// One media player of the game window: a sound effect or the background music, played from
// the file it was given. The game calls only Close on a player that is not open.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace brikko {

// A player that cannot open its file or its device, or fails an operation.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The music has no sound font to play with; the audio device itself works, so the effects can.
class NoSoundFontError : public MediaError {
public:
    using MediaError::MediaError;
};

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    void SetFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& FileName() const { return fileName_; }

    // Opens the device for FileName(); throws MediaError when that fails.
    virtual void Open() = 0;
    // Closes the device; nothing happens on a closed player. May throw MediaError.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Starts playing from the current position and returns at once. At the end of the sound
    // the player first goes back to the start; a sound still playing simply goes on.
    virtual void Play() = 0;
    // Stops playing; the position stays where it is.
    virtual void Stop() = 0;
    // Moves the position to the start and returns when that is done.
    virtual void Rewind() = 0;

    // Position and length in the player's own unit; Position() == Length() at the end.
    virtual std::int32_t Position() = 0;
    virtual std::int32_t Length() = 0;

private:
    std::string fileName_;
};

} // namespace brikko
