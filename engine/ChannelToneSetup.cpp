/*
 * Maps a channel's raw parameter steps onto the fields the tone code reads. Only the wave is
 * converted, from list index to code; the other values pass through without a range check.
 */
#include "engine/ChannelToneSetup.h"

#include "engine/WaveCodes.h"

namespace zarvo {

ToneSetup toneSetupFor(const ChannelParams& p)
{
    ToneSetup s;
    s.waveCode = waveCodeForIndex(p[param::tone_wave]);
    s.spectra = p[param::tone_spectra];
    s.timbre = p[param::tone_timbre];
    s.timbreEnv = p[param::tone_timb_env];
    s.timbreDecay = p[param::tone_timb_dec];
    s.punch = p[param::tone_punch];
    s.decayType = p[param::tone_decay_type];
    s.decay = p[param::tone_decay];
    s.decayLow = p[param::tone_dec_lo];
    s.pitch = p[param::tone_pitch];
    s.bend = p[param::tone_bend];
    s.bendTime = p[param::tone_bend_time];
    return s;
}

} // namespace zarvo
