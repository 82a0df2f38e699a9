// A sound server of the tests' own for the real-program tests, started as the soundserver tests
// start theirs: it writes the environment a client needs to find the server, then records the
// null sink's monitor into a file until it is told to stop (SIGTERM or SIGINT).
//   sound_server_run pulseaudio|pipewire|silent FOLDER
// FOLDER/monitor.raw holds the recording (16-bit little-endian mono samples at 44.1 kHz),
// FOLDER/environment the variables (lines of `export NAME='value'`), written once it records.
// `silent` is a server that takes each connection and never answers, nothing recorded.
// Exits 77, saying why, when the server cannot start here.

#include "sound_server.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

volatile std::sig_atomic_t stopAsked = 0;
void askStop(int) {
    stopAsked = 1;
}

void writeEnvironment(const std::string& folder) {
    std::ofstream out(folder + "/environment.new");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH",
                             "DBUS_SESSION_BUS_ADDRESS"})
        if (const char* value = std::getenv(name))
            out << "export " << name << "='" << value << "'\n";
    out.close();
    std::rename((folder + "/environment.new").c_str(), (folder + "/environment").c_str());
}

} // namespace

int main(int argc, char** argv) {
    using brikko::testing::SoundServer;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s pulseaudio|pipewire|silent FOLDER\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const std::string folder = argv[2];
    std::signal(SIGTERM, askStop);
    std::signal(SIGINT, askStop);
    SoundServer server(kind == "pipewire" ? SoundServer::Kind::PipeWire
                                          : SoundServer::Kind::PulseAudio);
    if (kind == "silent") {
        brikko::testing::SilentServer silent(server.socket());
        if (!silent.start()) {
            std::fprintf(stderr, "SKIP: %s\n", silent.why().c_str());
            return 77;
        }
        writeEnvironment(folder);
        while (!stopAsked) ::pause();
        std::printf("%d connections, %d still waiting\n", silent.connected(), silent.waiting());
        return 0;
    }
    if (!server.start()) {
        std::fprintf(stderr, "SKIP: %s\n", server.why().c_str());
        return 77;
    }
    pa_sample_spec format{PA_SAMPLE_S16LE, brikko::testing::MonitorRecorder::kRate, 1};
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.fragsize = brikko::testing::MonitorRecorder::kChunk * 2;
    int error = 0;
    pa_simple* stream =
        pa_simple_new(server.serverAddress().c_str(), "brikko-test", PA_STREAM_RECORD,
                      (std::string(SoundServer::kSink) + ".monitor").c_str(), "monitor", &format,
                      nullptr, &attr, &error);
    if (stream == nullptr) {
        std::fprintf(stderr, "the monitor cannot be recorded: %s\n", pa_strerror(error));
        return 1;
    }
    std::FILE* recording = std::fopen((folder + "/monitor.raw").c_str(), "wb");
    if (recording == nullptr) return 1;
    writeEnvironment(folder);
    std::int16_t chunk[brikko::testing::MonitorRecorder::kChunk];
    while (!stopAsked) {
        if (pa_simple_read(stream, chunk, sizeof chunk, &error) < 0) {
            std::fprintf(stderr, "the recording ended: %s\n", pa_strerror(error));
            break;
        }
        std::fwrite(chunk, sizeof chunk, 1, recording);
        std::fflush(recording);
    }
    std::fclose(recording);
    pa_simple_free(stream);
    return 0;
}
