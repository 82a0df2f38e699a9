// brikko-pack OUTPUT FILE...: the asset build's way of making brikko.dat.

#include "packer/packer.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // argc counts the program name, so the least that passes is 3: the program, the output and one
    // file.
    if (argc < 3) {
        std::fprintf(stderr, "usage: brikko-pack OUTPUT FILE...\n"
                             "Packs the files, in the order given, into the archive OUTPUT; the\n"
                             "first file must be main.bmp.\n");
        return 1;
    }
    try {
        // PackError derives from std::runtime_error, so refusals and library exceptions alike end
        // as one message and status 1.
        brikko::packArchive(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brikko-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
