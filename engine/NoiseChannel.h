#pragma once

#include <array>
#include <cstdint>

namespace zarvo {

// A channel's noise envelope settings, taken at every hit.
struct NoiseEnvelopeSetup {
    int32_t atkMode = 0;   // 0 AD, 1..3 LFO1..LFO3, 4..12 CLP1..CLP9
    int32_t attack = 0;    // 0..50
    int32_t decay = 25;    // 0..50
    int32_t decayType = 0; // 0 EXP, 1 LIN, 2 GATE
    int32_t decLo = 0;     // 0..51; 0 = soft hits use `decay` too
};

// One state-variable filter stage: lowpass, the two input memories, highpass, bandpass.
struct NoiseFilterStage {
    int32_t lp = 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t hp = 0;
    int32_t bp = 0;

    // k1 and k2 weight the input memories: (-1, -1) lowpass, (0, -1) bandpass, (0, 0) highpass shaping.
    void process(int32_t x, int32_t f, int32_t q, int32_t g, int32_t k1, int32_t k2);
    // The same, skipping the arithmetic when input and state are all 0.
    void processOrRest(int32_t x, int32_t f, int32_t q, int32_t g, int32_t k1, int32_t k2);
};

// Envelope constants derived from the setup. Each pair holds the value for soft hits
// (from `decLo`) first and the value for loud hits (from `decay`) second.
struct NoiseEnvelopeConstants {
    int32_t attackInc = 0;  // word; negative rises
    int32_t clapFactor = 0; // exponential factor after the last LFO or clap peak
    int32_t clapInc = 0;    // word; linear step after the last LFO or clap peak
    std::array<int32_t, 2> knee{};
    std::array<int32_t, 2> linear{}; // words
    std::array<int32_t, 2> hold{-1, -1};
    std::array<int32_t, 2> repeats{};
    std::array<int32_t, 2> peakDecaySteps{};
    std::array<int32_t, 2> peakDrop{};
};

// The derived constants weighted by the level of the last hit.
struct NoiseMixedConstants {
    int32_t linear = 0; // word
    int32_t hold = 0;
    int32_t peakDrop = 0;
    int32_t repeats = 0;
    int32_t expFactor = 0;
    int32_t peakDecay = 32768;
};

// The noise part of a channel: amplitude envelope, one or two filter stages whose cutoff
// follows the envelope, and a range shift that keeps quiet tails at full resolution.
struct NoiseChannel {
    NoiseChannel();

    void setFilterType(int32_t type);        // 0..6
    void setFilterFreq(int32_t freq);        // 0..50
    void setResonance(int32_t res);          // 0..20
    void setMixGain(int32_t gain);           // unsigned 16-bit, Q16
    void setFilterEnvAmount(int32_t amount); // 0..100, 50 = none
    void setEnvelope(const NoiseEnvelopeSetup& setup, bool applyNow);

    void trigger(int32_t level, bool echo);
    void tick(int32_t noiseSample);
    // No envelope, no filter state, output 0: a tick changes nothing.
    bool atRest() const
    {
        return ((level >> 16) | enveloped | output | stage1.lp | stage1.a | stage1.b | stage1.hp | stage1.bp |
                stage2.lp | stage2.a | stage2.b | stage2.hp | stage2.bp) == 0;
    }
    void envelopeStep();       // stage counter odd
    // Whether the next envelope step may change the filter state: only a fall to the floor
    // with peaks still to come renormalises it, and that changes nothing at range shift 0.
    bool envelopeStepMayRescale() const { return target == 0 && repeats != 0 && rangeShift != 0; }
    // The envelope sits at 0 with nothing to add and no peak to reach: a step changes nothing.
    bool envelopeIdle() const { return ((level >> 16) | inc | target) == 0; }
    void filterEnvelopeStep(); // stage counter mod 32 == 16
    void rangeStep();          // low byte of stage counter == 0x80
    void choke();
    void updateCoefficients(); // every 32 ticks and at every envelope segment end

    // The cutoff control 0..32767; its value / 64 indexes the filter frequency tables.
    static int32_t cutoffControl(int32_t freqCoef, int32_t envAmount, int32_t levelHigh, int32_t shift,
                                 int32_t c, int32_t d);
    // The damping control 0..32767; its value / 64 and the entry after it index the damping table.
    static int32_t dampingControl(int32_t resGain, int32_t mantissa, int32_t exponent);

    int32_t filterType = 0;
    int32_t filterFreq = 25;
    int32_t resonance = 0;
    int32_t freqCoef = 16375;
    int32_t filterEnvAmount = 0;
    int32_t resCoef = 32767;
    int32_t resGain = 32767;
    int32_t inputScale = 0;
    int32_t mixGain = 0;
    int32_t k1 = 0, k2 = 0, c = 0, d = 0, g0 = 0, g1 = 0;
    int32_t cutoffCoef = 0;
    int32_t dampCoef = 0;
    int32_t inputGain = 0;
    NoiseFilterStage stage1;
    NoiseFilterStage stage2;
    int32_t enveloped = 0;
    int32_t output = 0; // Q15, read by the channel path
    NoiseEnvelopeSetup setup;
    int32_t decLoIndex = 0;
    NoiseEnvelopeConstants constants;
    NoiseMixedConstants mixed;
    int32_t weightLo = 0;
    int32_t weightHi = 0;
    int32_t level = 0;      // word; high half is the envelope, scaled by 2^rangeShift
    int32_t rangeShift = 0; // output shift s
    int32_t mult = 0;
    int32_t inc = 0; // word
    int32_t target = 0;
    int32_t countdown = 0;
    int32_t repeats = 0;
    int32_t peak = 0;
    int32_t hitLevel = 0;

private:
    void deriveConstants();
    void deriveLfoConstants();
    void mixConstants();
    void computeInputScale();
    int32_t inputFactor(int32_t control) const;
    void endSegment();
    void renormalise();
};

} // namespace zarvo
