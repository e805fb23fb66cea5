/*
 * Turns a fixed table of sound definitions into the library's voiced presets. Each row pins the
 * parameter values that matter for its sound; makePresets makes one voicing request from each row,
 * hands the whole batch to voiceAll and joins the returned voices to their rows by index. Row
 * order therefore carries meaning: it decides which seed a row draws, which preset counts as fully
 * given, and where a preset sits in the result. The table is built once and stays in place, and
 * the requests rely on that because they keep references into it.
 */
#include "Presets.h"

#include "Voicing.h"

#include <utility>

namespace zarvo::factory {

using namespace zarvo::param;

namespace {

struct PresetDef {
    const char* name;
    // Set apart from the role: CRASH and RIDE are filed under "Hats" but voiced as cymbals, and
    // WOOD KNOCK under "Percussion" but voiced as a rim.
    const char* category;
    Role role;
    Flavour flavour;
    // Toms use 0 to 2, and hats and cymbals 0 or 1, in step with the 3 or 2 that makePresets puts
    // beside it in the Slot. Other roles leave it at 0.
    int slotIndex;  // for hats (0 closed, 1 open), cymbals (0 crash, 1 ride) and toms (high to low)
    // Pairs of parameter id and value, written in list order, so a later pair for the same id
    // would win. An empty list, as SHAKER has, pins nothing but the name.
    std::vector<std::pair<int32_t, int32_t>> values; // what makes the preset what its name says
};

using R = Role;
using F = Flavour;

// The first preset is fixed value by value; the others start from their role's template.
const std::vector<std::pair<int32_t, int32_t>> deepDropKick{
    {noise_filter_type, 1}, {noise_filter_freq, 21}, {noise_filter_res, 14}, {noise_attack, 0},
    {noise_atk_mode, 0}, {noise_decay_type, 0}, {noise_decay, 0}, {noise_dec_lo, 11}, {dist_amount, 2},
    {dist_type, 0}, {eq_gain, 41}, {eq_freq, 0}, {echo_feedback, 0}, {echo_amount, 0}, {level, 39},
    {tone_wave, 0}, {tone_spectra, 50}, {tone_timb_env, 36}, {tone_timbre, 0}, {tone_timb_dec, 50},
    {tone_punch, 0}, {tone_decay_type, 0}, {tone_decay, 26}, {tone_dec_lo, 0}, {tone_pitch, 55},
    {tone_bend, 94}, {tone_bend_time, 0}, {click_level, 0}, {click_type, 9}, {mix, 40}, {mute_group, 0},
    {noise_filter_env, 36}, {pan, 20}};

// Returns a reference to one shared table, never a copy: makePresets compares row addresses and
// captures rows by reference, and both need the same objects on each call.
const std::vector<PresetDef>& presetDefs()
{
    // Keep DEEP DROP KICK first, since the fully given preset is recognised by position. A row
    // inserted in the middle shifts the seed and index of each row after it; one added at the end
    // leaves the earlier seeds and indices alone.
    static const std::vector<PresetDef> defs{
        {"DEEP DROP KICK", "Kick", R::kick, F::electronic, 0, deepDropKick},
        {"LONG SINE KICK", "Kick", R::kick, F::electronic, 0,
         {{tone_wave, 0}, {tone_decay, 28}, {tone_pitch, 58}, {tone_bend, 72}, {tone_bend_time, 6}, {mix, 40}, {click_level, 4}}},
        {"TIGHT SKIN KICK", "Kick", R::kick, F::acoustic, 0,
         {{tone_wave, 27}, {tone_decay, 11}, {tone_pitch, 76}, {click_type, 10}, {click_level, 12}}},
        {"SUB SWEEP KICK", "Kick", R::kick, F::electronic, 0,
         {{tone_wave, 0}, {tone_pitch, 57}, {tone_bend, 84}, {tone_bend_time, 8}, {tone_decay, 24}, {mix, 40}}},
        {"CLICK KICK", "Kick", R::kick, F::electronic, 0,
         {{tone_wave, 1}, {tone_pitch, 66}, {tone_decay, 15}, {click_type, 12}, {click_level, 24}}},
        {"FM GRIT KICK", "Kick", R::kick, F::electronic, 0,
         {{tone_wave, 9}, {tone_pitch, 62}, {tone_spectra, 40}, {tone_timbre, 8}, {tone_timb_env, 18},
          {tone_timb_dec, 8}, {tone_decay, 18}, {dist_type, 0}, {dist_amount, 8}}},
        {"DRIVEN KICK", "Kick", R::kick, F::distorted, 0,
         {{tone_wave, 8}, {tone_pitch, 62}, {tone_decay, 18}, {dist_type, 0}, {dist_amount, 16}}},
        {"DISTORTED KICK", "Kick", R::kick, F::distorted, 0,
         {{tone_wave, 0}, {tone_pitch, 58}, {tone_bend, 84}, {tone_decay, 20}, {dist_type, 0}, {dist_amount, 30}, {level, 36}}},

        {"STUDIO SNARE", "Snare", R::snare, F::acoustic, 0,
         {{tone_wave, 30}, {tone_pitch, 112}, {noise_filter_type, 3}, {noise_filter_freq, 34}, {noise_decay, 17}, {mix, 18}}},
        {"TIGHT SNARE", "Snare", R::snare, F::acoustic, 0,
         {{tone_pitch, 118}, {tone_decay, 7}, {noise_decay, 12}}},
        {"NOISE SNARE", "Snare", R::snare, F::electronic, 0,
         {{noise_filter_type, 3}, {noise_filter_freq, 31}, {noise_decay, 17}, {mix, 16}}},
        {"SAW SNARE", "Snare", R::snare, F::electronic, 0,
         {{tone_wave, 2}, {tone_pitch, 110}, {tone_timbre, 18}, {tone_timb_env, 30}, {mix, 20}}},
        {"CRACK SNARE", "Snare", R::snare, F::electronic, 0,
         {{tone_pitch, 124}, {tone_decay, 6}, {noise_decay, 14}, {click_type, 19}, {click_level, 22}}},
        {"DRIVEN SNARE", "Snare", R::snare, F::distorted, 0, {{dist_type, 0}, {dist_amount, 14}}},
        {"GRITTY SNARE", "Snare", R::snare, F::industrial, 0, {{dist_type, 1}, {dist_amount, 24}}},
        {"ZAP SNARE", "Snare", R::snare, F::electronic, 0,
         {{tone_wave, 0}, {tone_pitch, 110}, {tone_bend, 76}, {tone_bend_time, 10}, {tone_decay, 12}}},

        {"BRIGHT CLAP", "Clap", R::clap, F::electronic, 0, {{noise_filter_type, 3}, {noise_filter_freq, 23}, {noise_filter_res, 4}}},
        {"SOFT CLAP", "Clap", R::clap, F::electronic, 0, {{noise_filter_type, 2}, {noise_filter_freq, 18}}},
        {"SHORT CLAP", "Clap", R::clap, F::electronic, 0, {{noise_decay, 9}}},
        {"ROOM CLAP", "Clap", R::clap, F::acoustic, 0, {{noise_decay, 14}, {noise_atk_mode, 5}}},
        {"LONG CLAP", "Clap", R::clap, F::electronic, 0, {{noise_decay, 16}}},
        {"RING CLAP", "Clap", R::clap, F::electronic, 0, {{noise_filter_res, 14}}},
        {"DRIVEN CLAP", "Clap", R::clap, F::distorted, 0, {{dist_type, 0}, {dist_amount, 12}}},
        {"DIRTY CLAP", "Clap", R::clap, F::industrial, 0, {{dist_type, 1}, {dist_amount, 20}}},

        {"TICK HAT", "Hats", R::hat, F::electronic, 0, {{noise_decay, 3}, {noise_filter_freq, 46}, {tone_decay, 3}}},
        {"CLOSED HAT", "Hats", R::hat, F::acoustic, 0, {{noise_decay, 6}, {tone_decay, 6}}},
        {"NOISE HAT", "Hats", R::hat, F::electronic, 0, {{noise_filter_type, 5}, {noise_decay, 8}, {mix, 0}}},
        {"BUZZ HAT", "Hats", R::hat, F::electronic, 0,
         {{tone_wave, 3}, {tone_pitch, 220}, {mix, 3}, {dist_type, 1}, {dist_amount, 4}, {noise_decay, 7}, {tone_decay, 6}}},
        {"SIZZLE HAT", "Hats", R::hat, F::electronic, 0,
         {{noise_filter_type, 6}, {noise_filter_res, 6}, {noise_decay, 14}, {tone_decay, 12}}},
        {"METAL OPEN HAT", "Hats", R::hat, F::industrial, 1, {{tone_wave, 36}, {mix, 14}, {tone_decay, 20}, {noise_decay, 21}}},
        {"LONG OPEN HAT", "Hats", R::hat, F::acoustic, 1, {{noise_decay, 26}, {tone_decay, 24}}},
        {"FM CYMBAL", "Hats", R::cymbal, F::electronic, 0, {{tone_wave, 37}, {tone_decay, 33}, {mix, 26}}},
        {"CRASH", "Hats", R::cymbal, F::acoustic, 0, {{tone_decay, 34}, {noise_decay, 33}, {mix, 18}}},
        {"RIDE", "Hats", R::cymbal, F::acoustic, 1, {{tone_decay, 36}, {noise_decay, 26}, {mix, 30}}},

        {"SKIN TOM HIGH", "Toms", R::tom, F::acoustic, 0, {{tone_wave, 28}}},
        {"SKIN TOM MID", "Toms", R::tom, F::acoustic, 1, {{tone_wave, 28}}},
        {"SKIN TOM LOW", "Toms", R::tom, F::acoustic, 2, {{tone_wave, 28}}},
        {"BOOM TOM", "Toms", R::tom, F::electronic, 2, {{tone_wave, 0}, {tone_pitch, 78}, {tone_bend, 68}, {tone_decay, 24}}},
        {"SINE TOM", "Toms", R::tom, F::electronic, 1, {{tone_wave, 0}, {tone_pitch, 96}, {tone_bend, 62}, {tone_decay, 19}}},
        {"TRIANGLE TOM", "Toms", R::tom, F::electronic, 1, {{tone_wave, 1}, {tone_pitch, 92}, {tone_timbre, 14}}},
        {"HOLLOW TOM", "Toms", R::tom, F::electronic, 1, {{tone_wave, 8}, {tone_pitch, 94}, {tone_spectra, 60}}},
        {"LASER TOM", "Toms", R::tom, F::effects, 0,
         {{tone_wave, 0}, {tone_pitch, 100}, {tone_bend, 90}, {tone_bend_time, 16}, {tone_decay, 18}}},

        {"PING", "Percussion", R::bell, F::electronic, 0, {{tone_wave, 0}, {tone_pitch, 186}, {tone_decay, 22}}},
        {"METAL PING", "Percussion", R::bell, F::industrial, 0, {{tone_wave, 7}, {tone_pitch, 176}, {tone_decay, 24}}},
        {"WOOD BAR", "Percussion", R::perc, F::tuned, 0,
         {{tone_wave, 23}, {tone_pitch, 148}, {tone_decay, 16}, {echo_amount, 0}, {dist_amount, 0}}},
        {"WOOD KNOCK", "Percussion", R::rim, F::acoustic, 0, {{tone_wave, 8}, {tone_pitch, 164}, {tone_decay, 5}}},
        {"FM KNOCK", "Percussion", R::perc, F::electronic, 0,
         {{tone_wave, 11}, {tone_pitch, 130}, {tone_decay, 13}, {tone_timbre, 28}, {echo_amount, 0}, {dist_amount, 0}}},
        {"FM MALLET", "Percussion", R::bell, F::tuned, 0, {{tone_wave, 10}, {tone_pitch, 160}, {tone_decay, 24}}},
        {"BLIP", "Percussion", R::zap, F::electronic, 0,
         {{tone_wave, 0}, {tone_pitch, 150}, {tone_bend, 66}, {tone_bend_time, 6}, {tone_decay, 8}}},
        {"SHAKER", "Percussion", R::shaker, F::percussion, 0, {}},
        {"CHIRP", "Percussion", R::zap, F::electronic, 0,
         {{tone_wave, 1}, {tone_pitch, 124}, {tone_bend, 84}, {tone_bend_time, 12}, {tone_decay, 12}, {tone_timbre, 36}}},
    };
    return defs;
}

// Presets that more than one factory kit plays; the rest sit in one kit each.
int kitCopiesOf(const std::string& name)
{
    // Matched on the exact text, so a preset renamed in the table but not here silently drops to
    // one kit.
    if (name == "DEEP DROP KICK")
        return 3;
    if (name == "STUDIO SNARE" || name == "BRIGHT CLAP" || name == "CLOSED HAT")
        return 2;
    // With the present 51 rows this adds up to 3 + 3 × 2 + 47 × 1 = 56 kit channels that play a
    // preset.
    return 1;
}

} // namespace

// Seeds are all drawn here, in table order, before any voicing starts, so the thread count has no
// influence on which seed a row gets. The caller's heard sounds go on to voiceAll by reference.
std::vector<Preset> makePresets(uint64_t seed, unsigned threads, HeardSounds& heard)
{
    Random random(seed);
    std::vector<VoiceRequest> requests;
    // Must bind by reference: with a copy, the lambda below would outlive its row and the address
    // test for the first row would never match.
    for (const auto& def : presetDefs()) {
        VoiceRequest request;
        request.flavour = def.flavour;
        request.slot = Slot{def.role, def.slotIndex, def.role == Role::tom ? 3 : 2};
        // Drawn for the fully given row too; skipping it there would move every later row on to a
        // different seed.
        request.seed = random.next();
        // Ignores its Random, so the pinned values come out the same for any seed. It only reads
        // the row, which lives as long as the program, so it can run long after this loop has
        // ended.
        request.shape = [&def](Voice& voice, Random&) {
            voice.name = def.name;
            // Overwrites just the listed parameters. TIGHT SNARE sets tone_pitch to 118,
            // tone_decay to 7 and noise_decay to 12, and leaves the rest as the voice arrived.
            for (const auto& [id, value] : def.values)
                voice.params[id] = value;
        };
        // Compares addresses, not names, so just the row at index 0 passes.
        request.exact = &def == &presetDefs().front(); // given value by value
        requests.push_back(std::move(request));
    }
    // Passed without a move because the exact flags are read again below.
    const auto voices = voiceAll(requests, threads, heard);
    std::vector<Preset> presets;
    // Relies on voiceAll returning one voice per request, in request order; otherwise names, roles
    // and sounds would be mismatched.
    for (size_t i = 0; i < voices.size(); ++i) {
        const auto& def = presetDefs()[i];
        // The exact flag travels with the preset so that fitKitPeaks leaves it out of its level
        // groups: DEEP DROP KICK keeps level 39, as do the kit channels listed as playing it, even
        // in a kit over the ceiling.
        presets.push_back({def.category, def.role, def.flavour, kitCopiesOf(def.name), voices[i], requests[i].exact});
    }
    return presets;
}

} // namespace zarvo::factory
