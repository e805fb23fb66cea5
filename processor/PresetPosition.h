#pragma once

// Where the loaded kit or sound came from, read and written as one unit. Bank -1 is
// no position; 0.. a factory kit bank by its index; 100 the USER bank; 200 a factory
// channel preset; 300 a library sound. `index` is the kit, slot, preset or sound in it;
// `random` is set after a random kit, when no stored kit matches.
struct PresetPosition {
    int bank = -1;
    int index = -1;
    bool random = false;

    bool operator==(const PresetPosition&) const = default;
};
