#include "engine/ToneVoice.h"

namespace zarvo {

int32_t algorithmForWave(int32_t waveCode)
{
    switch (waveCode) {
    case 0: return 11;
    case 21: case 22: return 10;
    case 23: return 0;
    case 24: return 2;
    case 25: return 3;
    case 26: return 1;
    case 28: case 32: case 33: return 8;
    case 29: case 30: case 31: case 34: return 9;
    case 35: return 6;
    case 36: return 4;
    case 37: return 5;
    case 38: case 39: return 7;
    default: return 12;
    }
}

ToneVoice::ToneVoice() = default;

void ToneVoice::setSetup(const ToneSetup& s, uint32_t flags)
{
    const int32_t effectiveWave = pendingWave >= 0 ? pendingWave : setup.waveCode;
    const bool waveChange = s.waveCode != effectiveWave || (flags & 16u) != 0;
    const int32_t inForce = setup.waveCode;
    setup = s;
    setup.waveCode = inForce;
    if (waveChange) {
        pendingWave = s.waveCode;
        waveCountdown = 5;
    }
}

void ToneVoice::scheduleWave(int32_t waveCode, int32_t countdown, bool)
{
    pendingWave = waveCode;
    waveCountdown = countdown;
}

void ToneVoice::commitPendingWave()
{
    if (pendingWave >= 0)
        switchWave();
}

void ToneVoice::countDownWave()
{
    if (waveCountdown > 0 && --waveCountdown == 0 && pendingWave >= 0)
        switchWave();
}

void ToneVoice::switchWave()
{
    setup.waveCode = pendingWave;
    pendingWave = -1;
    waveCountdown = 0;
}

void ToneVoice::trigger(int32_t, ToneRandom&, int32_t) {}

int64_t ToneVoice::tick()
{
    lastOutput = 0;
    return lastOutput;
}

void ToneVoice::stepFast() {}
void ToneVoice::stepMid() {}
void ToneVoice::stepSlow() {}
void ToneVoice::stepBend() {}
void ToneVoice::renormalise() {}
void ToneVoice::choke() {}

void ToneVoice::setGain(int32_t g) { gain = g; }

} // namespace zarvo
