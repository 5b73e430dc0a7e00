// A library of nothing, for the test that loads and unloads it.
extern "C" int reelplay_probe() {
    return 1;
}
