// Linked into every test program. Widget tests run on Qt's offscreen platform and player tests on
// SDL's dummy audio driver unless the caller chose otherwise; both must be set before Qt or SDL
// start, so this runs before main.
#include <cstdlib>

namespace {
[[gnu::constructor]] void chooseTestPlatforms() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}
} // namespace

// Qt, fontconfig, SDL, the PulseAudio client and FluidSynth keep process-wide objects they never
// free (font caches, input devices, the one QApplication of a test program); leaks inside those
// libraries are theirs, and every other leak is still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libfontconfig.so\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libfluidsynth.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libpulse.so\n";
}
