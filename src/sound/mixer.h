#pragma once
// The mixer behind the audio device: the music source renders first, then every effect channel
// that plays is added on top, clipped to 16 bits. Each channel holds one sound in the device's
// format and a position that advances by exactly the frames mixed, so a channel's position
// equals its length once the sound has been played out. All calls may come from any thread;
// the audio thread calls only mix().

#include <cstdint>
#include <mutex>
#include <vector>

namespace brikko {

// What renders the music into the mixer's buffer.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Writes `frames` frames of interleaved 16-bit samples with `channels` channels into `out`
    // (zeros when silent). True when anything was rendered that could be heard.
    virtual bool renderMusic(std::int16_t* out, int frames, int channels) = 0;
};

class Mixer {
public:
    // `channels` effect channels, numbered from 0, mixed into output of `outputChannels`
    // channels.
    Mixer(int channels, int outputChannels);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int channels() const { return int(channels_.size()); }
    int outputChannels() const { return outputChannels_; }

    // Gives the channel a sound of `frames` frames in the output format, at position 0 and
    // stopped. The samples must stay valid until the channel is given another sound or none
    // (null, 0). A channel number out of range is ignored, as by every call below.
    void setSound(int channel, const std::int16_t* samples, std::int64_t frames);
    // Starts the channel from its position; at the end of its sound it first goes back to the
    // start. A channel that plays goes on; one without a sound stays silent.
    void play(int channel);
    // Stops the channel; its position stays. On return the audio thread is out of the mixer.
    void stop(int channel);
    // Stops the channel and moves it back to the start.
    void rewind(int channel);
    bool playing(int channel) const;
    std::int64_t position(int channel) const;

    // The music source, or null for none. On return the audio thread has left the old one.
    void setMusic(MusicSource* music);

    // Whether anything plays: a channel, or music that still sounded on the last mix.
    bool active() const;

    // Fills `frames` frames of `out`; true when anything was heard. The audio thread's call.
    bool mix(std::int16_t* out, int frames);

private:
    struct Channel {
        const std::int16_t* samples = nullptr;
        std::int64_t frames = 0;
        std::int64_t position = 0;
        bool playing = false;
    };

    bool valid(int channel) const { return channel >= 0 && channel < int(channels_.size()); }

    const int outputChannels_;
    mutable std::mutex mutex_;
    std::vector<Channel> channels_;
    MusicSource* music_ = nullptr;
    bool musicSounded_ = false;
};

} // namespace brikko
