// Brings the sound system up from the modules beside this program, as the game does, and says
// on standard output whether it came; what failed goes to the program's log on standard error.

#include "sound/sound_loader.h"

#include <cstdio>

int main() {
    brikko::SoundLoader loader;
    std::puts(loader.take() ? "sound" : "no sound");
    return 0;
}
