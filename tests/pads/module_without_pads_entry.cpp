// A shared object that loads but has no pads entry, as a module put in the pads module's place
// by mistake.

extern "C" __attribute__((visibility("default"))) int brikko_not_the_pads() {
    return 0;
}
