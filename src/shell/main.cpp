// BRIKKO Classic: the program entry.

#include <cstdio>

#include "platform/message_buses.h"
#include "shell/brikko_main.h"

int main(int argc, char** argv) {
    // Before any library connects to a bus: one that never answers must not hold the start.
    for (const std::string& variable : brikko::bypassSilentBuses())
        std::fprintf(stderr, "brikko: the bus of %s does not answer; going on without it\n",
                     variable.c_str());
    return brikko::BrikkoMain(argc, argv);
}
