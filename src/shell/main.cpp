// BRIKKO Classic: the program entry.

#include "shell/brikko_main.h"

int main(int argc, char** argv) {
    return brikko::BrikkoMain(argc, argv);
}
