/*
 * Draws the parameters of a drum voice at random, within ranges set for its role and flavour.
 * makeVoice looks up the role's function, which fills in shared values first, then lets the chosen
 * kind or flavour overwrite some of them; for some roles a slot with a root pitch also moves the
 * tone onto the kit's scale. applyVariation can then alter a finished voice, and both clamp the
 * values at the end. All choices come from the one Random passed by reference, so adding, removing
 * or reordering a draw changes what is drawn after it for the same seed.
 */
#include "Voice.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zarvo::factory {

using namespace zarvo::param;

namespace {

// Wave list indexes (what tone_wave stores).
namespace wave {
// The position is the stored value, so entries must not be reordered. The drum heads are not one
// run: the first nine are 26 to 34, the last two come after the cymbals at 38 and 39. bell also
// relies on the harmonics lying above the ring and FM waves.
enum : int {
    sine = 0, triangle, saw, square, hpSquare, pulse, ring1, ring2, tbridge,
    fm1, fm2, fm3, fm4, fm5, fm6,
    harmonic1, harmonic2, harmonic3, harmonic4, harmonic5, harmonic6, harmonic7,
    tunedPerc1, tunedPerc2, tunedPerc3, tunedPerc4,
    drumHead1, drumHead2, drumHead3, drumHead4, drumHead5, drumHead6, drumHead7, drumHead8, drumHead9,
    cymbal1, cymbal2, cymbal3, drumHead10, drumHead11
};
}

// Noise filter types, click families and modes, as raw steps.
enum : int { lp12 = 0, lp24, bp6, bp12, hp12, hp24, hphc };
// Each name is the first step of its family and the families start nine apart, so an added offset
// has to stay within 0 to 8.
enum : int { noiseClick = 0, pulseClick = 9, highPulseClick = 18, sweepClick = 27 };
// First steps of two groups of noise_atk_mode. Only 1 to 3 lie below the clap modes, which is why
// fx adds at most 2 to lfo1.
enum : int { lfo1 = 1, clap1 = 4 };
enum : int { drive = 0, sampleHold, ringMod };

// tone_pitch of a MIDI note.
constexpr int note(int midi) { return midi * 2; }

// Semitones above the root, five to a row because scalePitch divides degrees by five. The 14 in
// the chord rows lies above the octave, so there degree 5 (12 semitones) sounds lower than degree
// 4.
constexpr std::array<std::array<int, 5>, 4> scales{{
    {0, 2, 4, 7, 9},  // major pentatonic
    {0, 3, 5, 7, 10}, // minor pentatonic
    {0, 4, 7, 11, 14}, // major seventh chord
    {0, 3, 7, 10, 14}, // minor seventh chord
}};

// A degree of the kit's scale (degrees past the fifth climb an octave).
int scalePitch(const Slot& slot, int degree, int octave)
{
    // Any non-negative scale number wraps onto the four rows. The degree must not be negative
    // either, or the remainder would index before the row.
    const auto& steps = scales[static_cast<size_t>(slot.scale % 4)];
    const int up = degree / 5, d = degree % 5;
    // tone_pitch counts half semitones, hence the factor 2. Root 96, minor pentatonic, degree 7,
    // octave -1: up is 1 and d is 2, so the octaves cancel and the result is 96 + 2 * 5 = 106.
    return slot.rootPitch + 2 * (12 * (octave + up) + steps[static_cast<size_t>(d)]);
}

// The note of the kit's scale nearest to a tone_pitch (the lower one of two as near).
int nearestInScale(const Slot& slot, int pitch)
{
    // Starts from the first candidate of the scan, six octaves below the root.
    int best = scalePitch(slot, 0, -6);
    for (int octave = -6; octave <= 6; ++octave)
        for (int degree = 0; degree < 5; ++degree) {
            const int candidate = scalePitch(slot, degree, octave);
            // The strict comparison keeps the candidate met first when two are equally near. Root
            // 96 in major pentatonic offers 104 and 110 around a pitch of 109, and 110 wins.
            if (std::abs(candidate - pitch) < std::abs(best - pitch))
                best = candidate;
        }
    return best;
}

// Lists the drum heads by name because their indexes have a gap. The wave is returned by value, as
// pick gives a reference into a list that dies with the statement.
int drumHead(Random& r)
{
    return r.pick(std::vector<int>{wave::drumHead1, wave::drumHead2, wave::drumHead3, wave::drumHead4,
                                   wave::drumHead5, wave::drumHead6, wave::drumHead7, wave::drumHead8,
                                   wave::drumHead9, wave::drumHead10, wave::drumHead11});
}

// Industrial is in neither group, so callers that want it along with the machine flavours have to
// name it themselves.
bool isTechno(Flavour f) { return f == Flavour::clean || f == Flavour::distorted; }
bool isMachine(Flavour f) { return f == Flavour::electronic || f == Flavour::effects || isTechno(f); }

// Light noise under a tone: a short low-passed puff that gives the attack some air.
void noisePuff(ChannelParams& p, Random& r, int freqLo, int freqHi)
{
    // Leaves mix alone, so the caller sets how much of the puff is heard.
    p[noise_filter_type] = r.pick(std::vector<int>{lp12, lp24});
    p[noise_filter_freq] = r.range(freqLo, freqHi);
    p[noise_filter_res] = r.range(0, 4);
    p[noise_decay] = r.range(3, 9);
    p[noise_filter_env] = r.range(50, 64);
}

void addDrive(ChannelParams& p, Random& r, int lo, int hi)
{
    // Sets the type as well as the amount, so it replaces a sample-and-hold or ring modulation
    // chosen earlier.
    p[dist_type] = drive;
    p[dist_amount] = r.range(lo, hi);
}

// A few repeats that die within about three seconds at the usual tempos.
void addEcho(ChannelParams& p, Random& r)
{
    p[echo_feedback] = r.range(2, 6);
    p[echo_amount] = r.range(5, 9);
}

// A kick's fundamental stays between 40 and 120 Hz: a tuned kit's kick takes the root in the
// lowest octave that lies there.
int kickPitch(const Slot& s)
{
    // Two octaves below the root is 48 steps down. Root 96 gives 48, which is under note 28 (56
    // steps, about 41 Hz), so it is lifted to 72; root 118 gives 70 and stays. One lift is enough
    // for roots of 80 and up.
    const int pitch = scalePitch(s, 0, -2);
    return pitch < note(28) ? pitch + 24 : pitch;
}

// Kick archetypes: a skin, a round sine, a punchy one with a click, a long sub and a driven
// one. The low-band boost of the equalizer gives weight without a louder click.
enum class KickKind { skin, round, punch, sub, driven };

// A kind listed twice is twice as likely: an industrial or distorted kick is driven about half the
// time. The acoustic and percussion flavours return without using a draw.
KickKind kickKind(Flavour f, Random& r)
{
    using K = KickKind;
    switch (f) {
    case Flavour::acoustic:
    case Flavour::percussion: return K::skin;
    case Flavour::industrial:
    case Flavour::distorted: return r.pick(std::vector<K>{K::driven, K::driven, K::punch, K::sub});
    case Flavour::tuned: return r.pick(std::vector<K>{K::round, K::sub});
    default: return r.pick(std::vector<K>{K::round, K::punch, K::sub, K::round, K::punch, K::driven});
    }
}

Voice kick(Flavour f, const Slot& s, Random& r)
{
    Voice v{"KICK", {}};
    auto& p = v.params;
    // The values up to the switch are common to the kinds. They are drawn even when a kind
    // overwrites them, and whatever is not written keeps the initial value of ChannelParams.
    noisePuff(p, r, 8, 16);
    p[mix] = r.range(32, 38);
    p[click_type] = pulseClick + r.range(0, 5);
    p[click_level] = r.range(2, 8);
    p[tone_punch] = r.range(0, 2);
    p[eq_freq] = r.range(4, 9);
    p[eq_gain] = r.range(30, 36);
    p[tone_wave] = wave::sine;
    p[tone_pitch] = r.range(58, 70);
    p[tone_bend] = r.range(66, 84);
    p[tone_bend_time] = r.range(2, 8);
    p[tone_decay] = r.range(15, 22);
    p[tone_timbre] = r.range(4, 14);
    p[tone_timb_env] = r.range(16, 28);
    p[tone_timb_dec] = r.range(18, 30);
    p[tone_spectra] = r.range(46, 54);
    switch (kickKind(f, r)) {
    // A skin replaces most of the tone settings, since the shared ones are meant for a sine that
    // drops in pitch.
    case KickKind::skin:
        v.name = r.pick(std::vector<std::string>{"KICK", "KICK", "DEEP KICK", "DRY KICK"});
        p[tone_wave] = drumHead(r);
        p[tone_pitch] = r.range(66, 78);
        p[tone_bend] = r.range(54, 62);
        p[tone_bend_time] = r.range(6, 12);
        p[tone_decay] = r.range(14, 20);
        p[eq_gain] = r.range(32, 38);
        p[tone_timbre] = r.range(0, 4);
        p[tone_spectra] = r.range(40, 60);
        break;
    case KickKind::round:
        v.name = r.pick(std::vector<std::string>{"KICK", "ROUND KICK", "SINE KICK"});
        p[tone_wave] = r.pick(std::vector<int>{wave::sine, wave::sine, wave::triangle});
        break;
    case KickKind::punch:
        v.name = r.pick(std::vector<std::string>{"PUNCH KICK", "TIGHT KICK", "KICK"});
        p[tone_wave] = r.pick(std::vector<int>{wave::sine, wave::tbridge});
        p[tone_decay] = r.range(13, 17);
        p[tone_bend] = r.range(74, 88);
        p[click_level] = r.range(6, 12);
        break;
    case KickKind::sub:
        v.name = r.pick(std::vector<std::string>{"SUB KICK", "BOOM KICK", "LONG KICK"});
        // The lowest draw, 57, is note 28.5 or about 42 Hz, so the sub still keeps above 40 Hz.
        p[tone_pitch] = r.range(57, 63);
        p[tone_decay] = r.range(23, 29);
        p[click_level] = r.range(0, 4);
        break;
    case KickKind::driven:
        // An industrial kick has a fixed name and uses no draw here, while the others use one.
        v.name = f == Flavour::industrial ? "IRON KICK" : r.pick(std::vector<std::string>{"DIRTY KICK", "DRIVE KICK"});
        addDrive(p, r, 8, 22);
        p[eq_gain] = r.range(26, 32);
        break;
    }
    // Comes after the switch so that the key wins over a pitch set by the kind; in a tuned kit a
    // sub and a round kick share one pitch.
    if (s.rootPitch > 0)
        p[tone_pitch] = kickPitch(s);
    return v;
}

// A snare is a skin tone for the body (150..400 Hz) under band- or high-passed noise for
// the crack, which sits around 2..5 kHz and rings on after the body. In a tuned kit the
// body plays a note of the key.
Voice snare(Flavour f, const Slot& s, Random& r)
{
    Voice v{"SNARE", {}};
    auto& p = v.params;
    // Tuned kits count as acoustic here and get a drum head, which tom does not do.
    const bool acoustic = f == Flavour::acoustic || f == Flavour::percussion || f == Flavour::tuned;
    p[tone_wave] = acoustic ? drumHead(r)
                            : r.pick(std::vector<int>{wave::triangle, wave::sine, wave::tbridge, wave::triangle});
    // Overwrites the wave picked above, whose draws are spent all the same.
    if (f == Flavour::distorted || f == Flavour::industrial)
        p[tone_wave] = r.pick(std::vector<int>{wave::triangle, wave::square, wave::triangle, drumHead(r)});
    // These are notes 52 to 59, about 165 to 247 Hz.
    p[tone_pitch] = r.range(104, 118);
    // Snaps the drawn pitch instead of replacing it, so the body stays near its range; the gaps in
    // the scales are at most four semitones, which keeps the move within two.
    if (s.rootPitch > 0)
        p[tone_pitch] = nearestInScale(s, p[tone_pitch]);
    p[tone_decay] = r.range(8, 12);
    p[tone_bend] = r.range(52, 62);
    p[tone_bend_time] = r.range(6, 14);
    p[tone_timbre] = r.range(2, 10);
    p[tone_timb_env] = r.range(18, 32);
    p[tone_timb_dec] = r.range(20, 35);
    p[noise_filter_type] = r.pick(std::vector<int>{bp12, bp12, bp6});
    p[noise_filter_freq] = r.range(28, 33);
    p[noise_filter_res] = r.range(0, 4);
    p[noise_decay] = r.range(12, 18);
    p[noise_filter_env] = r.range(50, 60);
    p[mix] = r.range(16, 20);
    p[click_type] = pulseClick + r.range(0, 4);
    p[click_level] = r.range(4, 12);
    p[eq_freq] = r.range(12, 18);
    p[eq_gain] = r.range(26, 30);
    // The name is read off the drawn values and the first match wins: a noise decay of 13 with a
    // tone decay of 12 is TIGHT, not FAT. New ranges above need these thresholds checked, or a
    // name may never occur or occur too often.
    if (f == Flavour::distorted || f == Flavour::industrial) {
        addDrive(p, r, 6, 18);
        v.name = "DIRTY SNARE";
    } else if (p[noise_decay] <= 13) {
        v.name = "TIGHT SNARE";
    } else if (p[tone_decay] >= 11) {
        v.name = "FAT SNARE";
    } else if (p[noise_filter_freq] >= 32) {
        v.name = "CRISP SNARE";
    }
    return v;
}

Voice clap(Flavour f, const Slot&, Random& r)
{
    Voice v{"CLAP", {}};
    auto& p = v.params;
    // Gives modes 5 to 10, so the first clap mode itself is not used.
    p[noise_atk_mode] = clap1 + r.range(1, 6);
    p[noise_attack] = r.range(28, 38);
    p[noise_filter_type] = r.pick(std::vector<int>{bp12, bp12, bp6});
    p[noise_filter_freq] = r.range(17, 22);
    p[noise_filter_res] = r.range(2, 6);
    p[noise_decay] = r.range(10, 15);
    p[noise_filter_env] = r.range(50, 58);
    p[mix] = r.range(0, 4);
    p[tone_wave] = wave::sine;
    p[tone_pitch] = r.range(110, 130);
    p[tone_decay] = r.range(2, 6);
    // A driven clap is named for its drive even when its decay would make it a ROOM CLAP.
    if (f == Flavour::distorted || f == Flavour::industrial) {
        addDrive(p, r, 4, 14);
        v.name = "DIRTY CLAP";
    } else if (p[noise_decay] >= 14) {
        v.name = "ROOM CLAP";
    }
    return v;
}

// Hat archetypes: a closed hat is tight, plain, sizzling, metallic or (industrial) trashy;
// the second hat of a kit is the open one, or a pedal hat. A machine kit's only hat is now
// and then an open one, for the off-beat. Every hat is a metal tone under high-passed
// noise: the noise opens at about 3 to 4.5 kHz so the hat keeps its chick, and the tone's
// partials fill the body between 2 and 8 kHz.
Voice hat(Flavour f, const Slot& s, Random& r)
{
    // Short-circuiting means the chance is drawn only for the single hat of a machine kit; other
    // hats use no draw here.
    const bool second = s.index > 0 || (s.count == 1 && isMachine(f) && r.chance(30));
    Voice v{"CLOSED HAT", {}};
    auto& p = v.params;
    p[noise_filter_type] = r.pick(std::vector<int>{hp12, hp24, hp12});
    p[noise_filter_freq] = r.range(30, 35);
    p[noise_filter_res] = r.range(0, 6);
    p[noise_decay] = r.range(5, 9);
    p[noise_filter_env] = r.range(50, 60);
    p[mix] = r.range(10, 16);
    p[tone_wave] = r.pick(std::vector<int>{wave::cymbal1, wave::cymbal2});
    p[tone_pitch] = r.range(170, 210);
    p[tone_spectra] = r.range(30, 70);
    p[tone_timbre] = r.range(30, 45);
    p[click_type] = noiseClick + r.range(0, 2);
    p[click_level] = r.range(0, 8);
    // For a second hat 0 is the pedal and 1 to 4 are open, so about one in five is a pedal hat.
    // For a first hat 3 stays a plain CLOSED HAT, as does 2 in flavours that are neither machine
    // nor industrial.
    const int kind = second ? r.range(0, 4) : r.range(0, 3);
    if (second && kind > 0) {
        v.name = r.pick(std::vector<std::string>{"OPEN HAT", "OPEN HAT", "HALF OPEN HAT"});
        // The decay follows the name just drawn, so a half open hat (14 to 17) ends sooner than an
        // open one (19 to 25).
        p[noise_decay] = v.name == "OPEN HAT" ? r.range(19, 25) : r.range(14, 17);
    } else if (second) {
        v.name = "PEDAL HAT";
        p[noise_decay] = r.range(7, 10);
        p[noise_attack] = r.range(4, 8);
        p[noise_filter_freq] = r.range(30, 34);
    } else if (kind == 0) {
        v.name = "TIGHT HAT";
        p[noise_decay] = r.range(3, 5);
    } else if (kind == 1) {
        v.name = "SIZZLE HAT";
        // This filter type comes with its own higher frequency and resonance ranges, so the three
        // are replaced together.
        p[noise_filter_type] = hphc;
        p[noise_filter_freq] = r.range(38, 42);
        p[noise_filter_res] = r.range(6, 12);
        p[noise_decay] = r.range(8, 11);
    } else if (kind == 2 && (isMachine(f) || f == Flavour::industrial)) {
        v.name = "METAL HAT";
        p[mix] = r.range(18, 24); // metallic body under the noise
    }
    // Changes only the distortion and the name; the decay and filter of the kind chosen above
    // remain, so a trashy hat can still be a tight or a pedal one.
    if (f == Flavour::industrial && r.chance(40)) {
        p[dist_type] = sampleHold;
        p[dist_amount] = r.range(8, 20);
        v.name = second ? "TRASH HAT OPEN" : "TRASH HAT";
    }
    // Has to follow all the choices of noise_decay, because the tone must end with the noise or up
    // to 3 steps sooner. The shortest case is a tight hat, 3 - 3 = 0.
    p[tone_decay] = p[noise_decay] - r.range(0, 3);
    return v;
}

Voice cymbal(Flavour f, const Slot& s, Random& r)
{
    // Odd slots are rides without a draw, so a pair always has one; an even slot becomes a ride
    // about one time in four.
    const bool ride = s.index % 2 == 1 || r.chance(25);
    Voice v{ride ? "RIDE" : "CRASH", {}};
    auto& p = v.params;
    p[tone_wave] = r.pick(std::vector<int>{wave::cymbal1, wave::cymbal2, wave::cymbal3});
    p[tone_pitch] = r.range(140, 220);
    p[tone_spectra] = r.range(30, 70);
    p[tone_timbre] = r.range(20, 40);
    p[tone_timb_env] = r.range(25, 45);
    p[tone_timb_dec] = r.range(25, 40);
    p[tone_decay] = ride ? r.range(32, 37) : r.range(30, 36);
    p[noise_filter_type] = r.pick(std::vector<int>{hp12, hp24});
    p[noise_filter_freq] = r.range(38, 45);
    p[noise_decay] = ride ? r.range(24, 30) : r.range(30, 36);
    p[noise_filter_env] = r.range(50, 56);
    p[mix] = ride ? r.range(26, 32) : r.range(14, 24);
    // Renames rides as well as crashes, while the decays and mix chosen for the ride or crash
    // stay.
    if (f == Flavour::industrial || f == Flavour::distorted) {
        p[dist_type] = ringMod;
        p[dist_amount] = r.range(10, 30);
        v.name = "CHINA";
    }
    return v;
}

Voice tom(Flavour f, const Slot& s, Random& r)
{
    // Ordered from high to low, to match the falling pitch below. Two toms start at the second
    // name and become MID and LO, three are HI, MID and LO, and five or more are numbered from 1.
    // The index has to be below the count, or the lookup would run past the names.
    static const std::array<const char*, 4> names{"TOM HI", "TOM MID", "TOM LO", "TOM FLOOR"};
    Voice v{s.count <= 4 && s.count > 1 ? names[static_cast<size_t>(s.index + (s.count == 2 ? 1 : 0))]
                                        : "TOM " + std::to_string(s.index + 1),
            {}};
    if (s.count == 1)
        v.name = "TOM";
    auto& p = v.params;
    // More toms sit closer together so that the set covers a similar span: the fourth of four lies
    // 24 steps below the first range, the sixth of six 25.
    const int step = s.count > 4 ? 5 : 8;
    const bool acoustic = f == Flavour::acoustic || f == Flavour::percussion;
    p[tone_wave] = acoustic ? drumHead(r)
                            : r.pick(std::vector<int>{wave::sine, wave::triangle, wave::tbridge, drumHead(r)});
    // Each tom draws its own start, up to 6 apart. The step of 8 exceeds that, so in sets of up to
    // four every tom is lower than the one before.
    p[tone_pitch] = r.range(98, 104) - s.index * step;
    // The first tom takes the highest degree and the last the root. With three toms, root 96 and
    // minor pentatonic the pitches are 82, 78 and 72. The max keeps the degree from going
    // negative, which scalePitch cannot take.
    if (s.rootPitch > 0)
        p[tone_pitch] = scalePitch(s, std::max(0, s.count - 1 - s.index), -1);
    p[tone_bend] = acoustic ? r.range(54, 62) : r.range(60, 78);
    p[tone_bend_time] = r.range(10, 20);
    // Lower toms ring longer, by one step per position.
    p[tone_decay] = r.range(16, 20) + s.index;
    p[tone_timbre] = r.range(2, 10);
    p[tone_timb_env] = r.range(15, 30);
    p[tone_timb_dec] = r.range(25, 40);
    p[tone_spectra] = r.range(40, 60);
    noisePuff(p, r, 18, 26);
    p[mix] = r.range(30, 36);
    p[click_type] = pulseClick + r.range(0, 4);
    p[click_level] = r.range(2, 8);
    if (f == Flavour::distorted || f == Flavour::industrial)
        addDrive(p, r, 4, 14);
    return v;
}

Voice rim(Flavour f, const Slot&, Random& r)
{
    Voice v{r.pick(std::vector<std::string>{"RIM", "RIMSHOT", "SIDESTICK"}), {}};
    auto& p = v.params;
    // The drum head is drawn while the list is built, so it uses a draw even if another wave is
    // picked.
    p[tone_wave] = r.pick(std::vector<int>{wave::tbridge, drumHead(r), wave::tunedPerc1, wave::tunedPerc3});
    p[tone_pitch] = r.range(150, 176);
    p[tone_decay] = r.range(3, 7);
    p[tone_timbre] = r.range(10, 30);
    p[noise_filter_type] = r.pick(std::vector<int>{hp12, bp12});
    p[noise_filter_freq] = r.range(36, 44);
    p[noise_decay] = r.range(2, 5);
    p[mix] = r.range(22, 32);
    p[click_type] = pulseClick + r.range(0, 3);
    p[click_level] = r.range(14, 26);
    // About half the machine rims trade the drawn wave for a square. The pitch is left as drawn,
    // as a rim does not follow the kit's root.
    if (isMachine(f) && r.chance(50))
        p[tone_wave] = wave::square;
    return v;
}

// The many kinds of hand and machine percussion; the flavour chooses which kinds fit.
enum class PercKind { conga, bongo, timbale, cowbell, clave, woodblock, tambourine, agogo, metal, clank, fmPerc, tick, marimba };

// Which kinds a flavour can get, with repeats as weights: metal is two of the five industrial
// entries and marimba two of the five tuned ones. The default serves the electronic, clean and
// distorted flavours.
PercKind percKind(Flavour f, Random& r)
{
    using K = PercKind;
    switch (f) {
    case Flavour::acoustic:
    case Flavour::percussion:
        return r.pick(std::vector<K>{K::conga, K::bongo, K::timbale, K::cowbell, K::clave, K::woodblock,
                                     K::tambourine, K::agogo});
    case Flavour::industrial: return r.pick(std::vector<K>{K::metal, K::clank, K::metal, K::cowbell, K::fmPerc});
    case Flavour::effects: return r.pick(std::vector<K>{K::fmPerc, K::metal, K::tick, K::clank});
    case Flavour::tuned: return r.pick(std::vector<K>{K::marimba, K::marimba, K::agogo, K::woodblock, K::fmPerc});
    default:
        return r.pick(std::vector<K>{K::cowbell, K::clave, K::fmPerc, K::tick, K::conga, K::woodblock, K::metal});
    }
}

// A struck tone: one of the waves, a pitch and a decay drawn from their ranges.
void struck(ChannelParams& p, Random& r, const std::vector<int>& waves, int pitchLo, int pitchHi, int decayLo, int decayHi)
{
    // Picks even from a list of one, so a conga uses one draw for its drum head and another here.
    p[tone_wave] = r.pick(waves);
    p[tone_pitch] = r.range(pitchLo, pitchHi);
    p[tone_decay] = r.range(decayLo, decayHi);
}

Voice perc(Flavour f, const Slot& s, Random& r)
{
    Voice v{"PERC", {}};
    auto& p = v.params;
    // Starts as pure tone, since most kinds set no noise at all. Kinds that add noise lower mix
    // again, after filling in the noise settings.
    p[mix] = 40;
    p[tone_bend] = r.range(50, 56);
    p[tone_bend_time] = r.range(6, 14);
    switch (percKind(f, r)) {
    case PercKind::conga:
        v.name = r.chance(50) ? "CONGA" : "TUMBA";
        struck(p, r, {drumHead(r)}, 110, 128, 14, 18);
        p[tone_timbre] = r.range(4, 12);
        break;
    case PercKind::bongo:
        v.name = "BONGO";
        struck(p, r, {drumHead(r)}, 132, 148, 10, 14);
        p[tone_timbre] = r.range(4, 12);
        break;
    case PercKind::timbale:
        v.name = "TIMBALE";
        struck(p, r, {drumHead(r), wave::tbridge}, 140, 156, 14, 18);
        noisePuff(p, r, 30, 38);
        p[mix] = r.range(26, 32);
        break;
    case PercKind::cowbell:
        v.name = "COWBELL";
        p[tone_wave] = r.pick(std::vector<int>{wave::square, wave::pulse});
        p[tone_pitch] = r.range(150, 162);
        p[tone_spectra] = r.range(62, 72);
        p[tone_timbre] = r.range(20, 35);
        p[tone_timb_env] = r.range(20, 30);
        p[tone_decay] = r.range(12, 18);
        // Replaces the bend drawn above with a fixed one, so cowbells do not differ in it.
        p[tone_bend] = 50;
        break;
    case PercKind::clave:
        v.name = "CLAVE";
        struck(p, r, {wave::sine, wave::tbridge}, 180, 192, 4, 7);
        break;
    case PercKind::woodblock:
        v.name = "WOODBLOCK";
        struck(p, r, {wave::tbridge, wave::tunedPerc2, wave::tunedPerc4}, 164, 180, 4, 8);
        break;
    case PercKind::tambourine:
        v.name = "TAMBOURINE";
        // Modes 8 to 12, with a long attack setting, make the jingles from noise; the low mix
        // below leaves the cymbal tone as a light addition.
        p[noise_atk_mode] = clap1 + r.range(4, 8);
        p[noise_attack] = r.range(36, 44);
        p[noise_filter_type] = hp12;
        p[noise_filter_freq] = r.range(42, 46);
        p[noise_decay] = r.range(12, 16);
        p[tone_wave] = wave::cymbal2;
        p[tone_pitch] = r.range(200, 230);
        p[tone_decay] = r.range(10, 14);
        p[mix] = r.range(6, 12);
        break;
    case PercKind::agogo:
        v.name = "AGOGO";
        struck(p, r, {wave::tunedPerc1, wave::tunedPerc3, wave::harmonic3}, 160, 176, 12, 18);
        break;
    case PercKind::metal:
        v.name = r.chance(50) ? "METAL" : "PIPE";
        p[tone_wave] = r.pick(std::vector<int>{wave::ring1, wave::ring2, wave::cymbal2, wave::harmonic5});
        p[tone_pitch] = r.range(140, 180);
        p[tone_spectra] = r.range(30, 70);
        p[tone_timbre] = r.range(20, 40);
        p[tone_decay] = r.range(12, 20);
        // Only industrial metal is distorted here, and the flavour is tested first so that other
        // flavours use no draw.
        if (f == Flavour::industrial && r.chance(50)) {
            p[dist_type] = r.pick(std::vector<int>{sampleHold, ringMod});
            p[dist_amount] = r.range(10, 30);
        }
        break;
    case PercKind::clank:
        v.name = "CLANK";
        p[tone_wave] = r.pick(std::vector<int>{wave::ring1, wave::fm3, wave::tunedPerc2});
        p[tone_pitch] = r.range(120, 150);
        p[tone_timbre] = r.range(20, 40);
        p[tone_decay] = r.range(8, 14);
        noisePuff(p, r, 30, 40);
        p[mix] = r.range(28, 34);
        addDrive(p, r, 4, 16);
        break;
    case PercKind::fmPerc:
        v.name = r.chance(50) ? "FM PERC" : "FM BLOCK";
        p[tone_wave] = r.pick(std::vector<int>{wave::fm1, wave::fm2, wave::fm3, wave::fm5, wave::fm6});
        p[tone_pitch] = r.range(120, 160);
        p[tone_spectra] = r.range(30, 70);
        p[tone_timbre] = r.range(15, 35);
        p[tone_timb_env] = r.range(20, 35);
        p[tone_timb_dec] = r.range(10, 25);
        p[tone_decay] = r.range(8, 16);
        break;
    case PercKind::tick:
        v.name = "TICK";
        p[tone_wave] = wave::sine;
        p[tone_pitch] = r.range(196, 216);
        p[tone_decay] = r.range(2, 4);
        p[click_type] = highPulseClick + r.range(0, 3);
        p[click_level] = r.range(10, 20);
        break;
    case PercKind::marimba:
        v.name = r.chance(50) ? "MARIMBA" : "MALLET";
        struck(p, r, {wave::tunedPerc1, wave::tunedPerc2, wave::harmonic2, wave::tbridge}, 140, 170, 14, 20);
        break;
    }
    // Runs after the switch and replaces the pitch of whichever kind was drawn. Successive slots
    // climb the scale from an octave above the root: with root 96 the first is at 120.
    if (s.rootPitch > 0)
        p[tone_pitch] = scalePitch(s, s.index, 1);
    if (f == Flavour::effects && r.chance(40))
        addEcho(p, r);
    // The amount is tested before the chance, so a voice that already has a distortion keeps it
    // and uses no draw.
    if (f == Flavour::distorted && p[dist_amount] == 0 && r.chance(50))
        addDrive(p, r, 4, 14);
    return v;
}

Voice bell(Flavour f, const Slot& s, Random& r)
{
    Voice v{"BELL", {}};
    auto& p = v.params;
    p[tone_wave] = r.pick(std::vector<int>{wave::fm1, wave::fm2, wave::fm4, wave::fm6, wave::harmonic2,
                                           wave::harmonic4, wave::harmonic6, wave::tunedPerc3, wave::ring2});
    p[tone_pitch] = r.range(150, 186);
    p[tone_spectra] = r.range(40, 70);
    p[tone_timbre] = r.range(10, 30);
    p[tone_timb_env] = r.range(20, 40);
    p[tone_timb_dec] = r.range(20, 35);
    p[tone_decay] = r.range(24, 32);
    p[mix] = 40;
    // The branches are tried in order: about one bell in five becomes a gong, then a high pitch
    // makes a chime whatever its wave.
    if (r.chance(20)) {
        v.name = "GONG";
        p[tone_pitch] = r.range(96, 112);
        p[tone_decay] = r.range(32, 36);
    } else if (p[tone_pitch] > 172) {
        // The comparison depends on the wave order: harmonic and tuned percussion waves lie at or
        // above harmonic1, while the FM and ring waves lie below it and keep the name BELL.
        v.name = "CHIME";
    } else if (p[tone_wave] >= wave::harmonic1) {
        v.name = "GLASS";
    }
    if (s.rootPitch > 0) // a gong stays low, on the scale's note nearest its drawn pitch
        p[tone_pitch] = v.name == "GONG" ? nearestInScale(s, p[tone_pitch]) : scalePitch(s, s.index * 2, 2);
    if (f == Flavour::effects && r.chance(50))
        addEcho(p, r);
    return v;
}

Voice zap(Flavour, const Slot&, Random& r)
{
    Voice v{"ZAP", {}};
    auto& p = v.params;
    p[tone_wave] = r.pick(std::vector<int>{wave::sine, wave::triangle, wave::square, wave::fm1});
    p[tone_pitch] = r.range(90, 130);
    p[tone_bend] = r.range(72, 88);
    p[tone_bend_time] = r.range(8, 22);
    p[tone_decay] = r.range(10, 20);
    p[tone_timbre] = r.range(25, 45); // an open filter for the analog waves
    p[mix] = 40;
    // A slow bend is tested first, so a zap with bend time 20 and decay 11 is a LASER, not a BLIP.
    if (p[tone_bend_time] >= 18)
        v.name = "LASER";
    else if (p[tone_decay] <= 12)
        v.name = "BLIP";
    return v;
}

Voice shaker(Flavour, const Slot&, Random& r)
{
    Voice v{r.pick(std::vector<std::string>{"SHAKER", "CABASA", "MARACAS"}), {}};
    auto& p = v.params;
    p[noise_filter_type] = r.pick(std::vector<int>{hp12, bp12, hp24});
    p[noise_filter_freq] = r.range(38, 46);
    p[noise_filter_res] = r.range(0, 4);
    p[noise_attack] = r.range(6, 16);
    p[noise_decay] = r.range(8, 13);
    // Noise alone is heard, which is why no tone settings are written.
    p[mix] = 0;
    return v;
}

Voice noise(Flavour f, const Slot&, Random& r)
{
    Voice v{"NOISE", {}};
    auto& p = v.params;
    p[noise_filter_type] = r.pick(std::vector<int>{lp12, lp24, bp12, hp12});
    p[noise_filter_freq] = r.range(20, 38);
    p[noise_filter_res] = r.range(6, 16);
    p[noise_decay] = r.range(18, 30);
    p[noise_decay_type] = r.range(0, 1);
    p[noise_attack] = r.range(0, 14);
    p[mix] = r.range(0, 4);
    // A sweep starts from a lower filter frequency to leave room for the stronger envelope, so the
    // frequency drawn above is replaced.
    if (r.chance(50)) {
        p[noise_filter_env] = r.range(70, 92);
        p[noise_filter_freq] = r.range(12, 24);
        v.name = "NOISE SWEEP";
    } else if (p[noise_decay] <= 21) {
        v.name = "BURST";
    } else {
        v.name = "HISS";
    }
    // Comes after the naming so that STATIC replaces the earlier name; a sweep's filter settings
    // remain underneath.
    if (f == Flavour::industrial && r.chance(50)) {
        p[dist_type] = sampleHold;
        p[dist_amount] = r.range(15, 35);
        v.name = "STATIC";
    }
    if (f == Flavour::effects && r.chance(50))
        addEcho(p, r);
    return v;
}

Voice fx(Flavour, const Slot&, Random& r)
{
    Voice v{r.pick(std::vector<std::string>{"SWEEP FX", "SIREN", "ECHO FX", "DIVE"}), {}};
    auto& p = v.params;
    p[tone_wave] = r.pick(std::vector<int>{wave::fm2, wave::ring1, wave::saw, wave::fm5});
    p[tone_pitch] = r.range(130, 170);
    p[tone_bend] = r.range(90, 100);
    p[tone_bend_time] = r.range(30, 40);
    p[tone_decay] = r.range(24, 30);
    p[tone_timbre] = r.range(15, 35);
    // Gives modes 1 to 3, just below the clap modes.
    p[noise_atk_mode] = lfo1 + r.range(0, 2);
    p[noise_attack] = r.range(20, 35);
    p[noise_filter_type] = bp12;
    p[noise_filter_freq] = r.range(28, 36);
    p[noise_filter_res] = r.range(8, 14);
    p[noise_decay] = r.range(20, 26);
    p[mix] = r.range(24, 32);
    // An echo is part of this voice in each flavour, so the dub variation finds one already there
    // and leaves it alone.
    p[echo_feedback] = r.range(6, 10);
    p[echo_amount] = r.range(8, 12);
    return v;
}

} // namespace

Voice makeVoice(Flavour flavour, const Slot& slot, Random& random)
{
    using Make = Voice (*)(Flavour, const Slot&, Random&);
    // Indexed by the role's value, so the entries must stay in the order of Role, and a new role
    // needs its function at the same position.
    static constexpr std::array<Make, 13> makers{kick, snare, clap, hat, cymbal, tom, rim,
                                                 perc, bell, zap, shaker, noise, fx};
    Voice voice = makers[static_cast<size_t>(slot.role)](flavour, slot, random);
    // Role functions may do arithmetic on drawn values without checking limits, because the result
    // is brought into range here.
    clampAll(voice.params);
    return voice;
}

void applyVariation(Variation variation, Role role, Voice& voice, Random& random)
{
    auto& p = voice.params;
    switch (variation) {
    // Returns before the clamp and without a draw, leaving the voice exactly as it was.
    case Variation::none: return;
    case Variation::dub: // a kick stays dry under a dub kit
        // A voice that already has an echo keeps its own settings, and neither it nor a kick uses
        // a draw.
        if (p[echo_amount] == 0 && role != Role::kick)
            addEcho(p, random);
        break;
    case Variation::drive:
        addDrive(p, random, 8, 20);
        break;
    case Variation::tight:
        // Can go below zero, as for a hat whose tone decay is already 0; the clamp after the
        // switch brings it back into range. The name is not revised, so it still reflects the
        // decay first drawn.
        p[tone_decay] -= 3;
        p[noise_decay] -= 3;
        break;
    case Variation::loose:
        p[tone_decay] += 3;
        p[noise_decay] += 3;
        break;
    }
    clampAll(p);
}

void clampAll(ChannelParams& params)
{
    // Each value is limited on its own, with no rule between parameters, so a relation such as a
    // hat's tone ending no later than its noise has to be set up by the role's function.
    for (int32_t id = 0; id < numParams; ++id)
        params[id] = clampParam(id, params[id]);
}

} // namespace zarvo::factory
