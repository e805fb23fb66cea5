// DrumEngine: when a changed sound parameter takes effect. Level, pan, filter,
// distortion and equalizer moves are heard at once; envelope, tone and click edits
// wait for the next hit, so a ringing sound keeps the shape it started with; echo
// settings are read at each hit and repeat.

#include "engine/ChannelToneSetup.h"
#include "engine/DrumEngine.h"
#include "engine/EchoTiming.h"
#include "engine/MixGains.h"
#include "engine/WaveCodes.h"

namespace zarvo {

namespace {

size_t at(int32_t channel) { return static_cast<size_t>(channel); }

// Ticks a wave edit waits, fading the old wave out, before the new wave sounds.
constexpr int32_t waveChangeDelay = 1016;

// Recompute flags of ToneVoice::setSetup for a tone parameter edit applied at once.
uint32_t toneRecomputeFlags(int32_t id, int32_t value)
{
    switch (id) {
    case param::tone_wave: return 16;
    case param::tone_spectra: return 4;
    case param::tone_timb_env: return 2;
    case param::tone_timbre: return 3;
    case param::tone_timb_dec: return 3;
    case param::tone_decay: return 1;
    case param::tone_dec_lo: return value != 0 ? 1 : 0;
    case param::tone_pitch: return 8;
    case param::tone_bend: return 32;
    default: return 0;
    }
}

bool isToneParam(int32_t id) { return id >= param::tone_wave && id <= param::tone_bend_time; }

} // namespace

void DrumEngine::setParam(int32_t channel, int32_t id, int32_t value)
{
    if (!isValidChannel(channel) || !isValidParamId(id))
        return;
    restKnown = false;
    int32_t& stored = params[at(channel)][id];
    const int32_t previous = stored;
    stored = clampParam(id, value);
    applyParam(channel, id, previous);
}

// `previous` is -1 for the initial load by the constructor.
void DrumEngine::applyParam(int32_t c, int32_t id, int32_t previous)
{
    const ChannelParams& p = params[at(c)];
    const int32_t value = p[id];
    NoiseChannel& noiseChannel = noiseChannels[at(c)];
    switch (id) {
    case param::noise_filter_type:
        applyMixGains(c);
        noiseChannel.setFilterType(value);
        break;
    case param::noise_filter_freq: noiseChannel.setFilterFreq(value); break;
    case param::noise_filter_res: noiseChannel.setResonance(value); break;
    case param::noise_attack:
    case param::noise_atk_mode:
    case param::noise_decay_type:
    case param::noise_decay:
    case param::noise_dec_lo:
        if (timedControl) {
            noiseChannel.setEnvelope({p[param::noise_atk_mode], p[param::noise_attack], p[param::noise_decay],
                                      p[param::noise_decay_type], p[param::noise_dec_lo]},
                                     true);
        }
        break;
    case param::dist_amount:
    case param::dist_type: distortions[at(c)].set(p[param::dist_amount], p[param::dist_type]); break;
    case param::eq_gain:
    case param::eq_freq: equalizers[at(c)].set(p[param::eq_freq], p[param::eq_gain]); break;
    case param::echo_feedback:
        // A switch between decaying and counted repeats drops the channel's open echoes.
        if ((previous <= echoDecayingLimit) != (value <= echoDecayingLimit))
            removeEchoes(c);
        break;
    case param::level: mix.setChannelLevel(c, value); break;
    case param::mix: applyMixGains(c); break;
    case param::pan: mix.setChannelPan(c, value); break;
    case param::click_level:
    case param::click_type:
        if (timedControl)
            clicks[at(c)].setup(p[param::click_type], p[param::click_level]);
        break;
    case param::noise_filter_env:
        if (timedControl)
            noiseChannel.setFilterEnvAmount(value);
        break;
    default:
        if (isToneParam(id) && previous >= 0)
            applyToneParam(c, id);
        break;
    }
}

void DrumEngine::applyToneParam(int32_t c, int32_t id)
{
    ToneVoice& tone = tones[at(c)];
    const int32_t value = params[at(c)][id];
    if (timedControl) {
        tone.setSetup(toneSetupFor(params[at(c)]), toneRecomputeFlags(id, value));
        return;
    }
    const int32_t plannedWave = tone.plannedWave();
    if (id == param::tone_wave) {
        const int32_t code = waveCodeForIndex(value);
        if (code != plannedWave)
            tone.scheduleWave(code, waveChangeDelay, true);
    } else if (id == param::tone_spectra || id == param::tone_timbre) {
        ToneSetup live = tone.setup();
        live.waveCode = plannedWave;
        live.spectra = params[at(c)][param::tone_spectra];
        live.timbre = params[at(c)][param::tone_timbre];
        tone.setSetup(live, 0);
    }
}

void DrumEngine::applyMixGains(int32_t c)
{
    const int32_t mixValue = params[at(c)][param::mix];
    tones[at(c)].setGain(toneMixGain(mixValue));
    noiseChannels[at(c)].setMixGain(noiseMixGain(mixValue, params[at(c)][param::noise_filter_type]));
}

} // namespace zarvo
