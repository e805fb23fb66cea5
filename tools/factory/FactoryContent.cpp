/*
 * Builds the whole factory content, presets and two kit banks, from one seed. Each category of a
 * bank plan becomes a shuffled list of sketches, which are grouped into families, named and turned
 * into kits whose channels have roles but no sounds yet. The sounds wait in a queue and are drawn
 * together once both banks are laid out; presets then replace some kit channels, and the peaks are
 * fitted last. The random streams are drawn from in a fixed order, so an added, dropped or moved
 * draw changes what follows it. When a family, name or preset finds no place, the result is empty
 * content.
 */
#include "FactoryContent.h"

#include "KitRules.h"
#include "Voicing.h"

#include "tools/analysis/TunedKey.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace zarvo::factory {

using namespace zarvo::param;

namespace {

// ---- The plan: how many kits of which layout each category holds --------------------------
// Every kit of a drum-kit category (acoustic, electronic, industrial and the techno ones)
// has a hat or a cymbal; effects, percussion and tuned kits may go without.

struct Layout {
    const char* roles; // six role letters, channel 1 first
    int count;
};

struct NameWords {
    std::vector<std::string> first;
    std::vector<std::string> second;
};

// Category names are more than labels: fixedKits, homeCategories() and the count tables of the
// content check match them as text, so a renamed category must change there too. The layout counts
// set the number of kits, for example 1 + 7 + 7 + 2 + 8 = 25 for Acoustic.
struct CategoryPlan {
    const char* name;
    Flavour flavour;
    int tempoLo, tempoHi; // echo tempo steps (BPM - 30)
    std::vector<Layout> layouts;
    int pairs; // kit pairs that share kick and snare
    int trios; // kit trios that share the kick
    NameWords words;
};

struct BankPlan {
    const char* name;
    int order;
    std::vector<CategoryPlan> categories;
};

const std::vector<BankPlan>& bankPlans()
{
    static const std::vector<BankPlan> plans{
        {"FACTORY", 1, {
            {"Acoustic", Flavour::acoustic, 86, 94,
             {{"K S T T T T", 1}, {"K S H T T T", 7}, {"K S H H T Y", 7}, {"K S H H T S", 2}, {"K S R H T Y", 8}}, 4, 0,
             {{"DRY", "WARM", "BIG", "OLD", "DEEP", "BRIGHT", "DARK", "FAT", "CRISP", "SOFT", "HARD", "LIVE",
               "WIDE", "SMALL", "MELLOW", "TIGHT"},
              {"ROOM", "STUDIO", "JAZZ", "ROCK", "FUNK", "SOUL", "CLUB", "STAGE", "HALL", "GARAGE", "BOOTH",
               "MAPLE", "BIRCH", "OAK", "ATTIC", "CELLAR"}}},
            {"Electronic", Flavour::electronic, 88, 100,
             {{"K S C H H P", 1}, {"K S C H Z P", 4}, {"K S C H SH P", 5}, {"K S C H T T", 10}, {"K C H Z P S", 6},
              {"K C H K P S", 2}, {"K S H P R B", 6}, {"K S H P S B", 1}, {"K S H P P B", 1},
              {"K S C H Y T", 8}, {"K S H SH P P", 6}}, 8, 0,
             {{"ANALOG", "NEON", "RETRO", "CHROME", "PULSE", "MODULAR", "VOLT", "DIGITAL", "PIXEL", "CIRCUIT",
               "VECTOR", "SYNTH", "TAPE", "VINYL", "ATOMIC", "POLY"},
              {"BOX", "MACHINE", "RHYTHM", "BEAT", "GRID", "STEP", "LAB", "WAVE", "DRUMS", "FUNK", "POP",
               "DISCO", "GROOVE", "CITY", "NIGHTS", "BEATS"}}},
            {"Industrial", Flavour::industrial, 98, 110,
             {{"K K S N P H", 15}, {"K S P R N Y", 14}}, 4, 0,
             {{"RUST", "STEEL", "IRON", "SCRAP", "CONCRETE", "COLD", "HEAVY", "BURNT", "GREY", "TOXIC", "BRASS",
               "COPPER", "LEAD", "OIL"},
              {"FORGE", "PISTON", "GRINDER", "HAMMER", "FOUNDRY", "FURNACE", "ANVIL", "CHAIN", "RIVET", "MILL",
               "PLANT", "YARD", "PRESS", "WORKS", "DOCK", "TUNNEL"}}},
            {"Percussion", Flavour::percussion, 80, 95,
             {{"P P P P SH R", 7}, {"P P P T SH B", 6}}, 0, 0,
             {{"SAMBA", "SALSA", "DESERT", "ISLAND", "JUNGLE", "MARKET", "STREET", "FIESTA", "BAZAAR", "VILLAGE",
               "CARNIVAL", "TEMPLE", "RIVER"},
              {"HANDS", "PERC", "DRUMS", "GROOVE", "PARADE", "CIRCLE", "BAND", "RHYTHM"}}},
            {"Effects", Flavour::effects, 80, 100,
             {{"K Z N P F H", 1}, {"K Z N P F T", 5}, {"K Z N P F Z", 1}, {"K S Z N P P", 12}, {"K S N P P T", 12},
              {"K S S P P T", 2}}, 3, 0,
             {{"LASER", "SPACE", "GLITCH", "STATIC", "ORBIT", "WARP", "SONAR", "RADAR", "COSMIC", "ALIEN",
               "PHANTOM", "GHOST", "PLASMA", "NEBULA", "ROBOT"},
              {"BATTLE", "SIGNAL", "STORM", "DRIFT", "ZONE", "NOISE", "PROBE", "FIELD", "STATION", "DREAMS",
               "ATTACK", "PULSE"}}},
            {"Tuned", Flavour::tuned, 80, 95,
             {{"K S T T T T", 14}, {"K T T T B B", 3}, {"S T T T B B", 1}, {"T T T T B B", 8},
              {"B T P P P P", 8}, {"B B P P P P", 4}, {"K S T T P P", 12}}, 0, 0,
             {{"MALLET", "GLASS", "TUNED", "STEEL", "CRYSTAL", "WOOD", "CHIME", "MELODIC", "TONAL", "PITCHED"},
              {"TOMS", "BELLS", "PERC", "KIT", "DRUMS", "BARS"}}},
        }},
        {"TECHNO/ELECTRO", 2, {
            {"Clean", Flavour::clean, 94, 104,
             {{"K S C H Y P", 8}, {"K S H R T P", 7}}, 2, 0,
             {{"MINIMAL", "BASEMENT", "STROBE", "HYPNO", "TUNNEL", "LOOP", "CLEAN", "CRISP", "PURE", "SMOOTH",
               "DEEP", "COOL", "LATE"},
              {"GROOVE", "SESSION", "SYSTEM", "FLOOR", "CLUB", "TRACK", "MOTION", "SHIFT", "HOURS", "LIGHTS"}}},
            {"Distorted", Flavour::distorted, 96, 110,
             {{"K S C H Y P", 16}, {"K S P H P T", 16}, {"K K S H S P", 12}, {"K K C H S P", 4}}, 8, 1,
             {{"DIRTY", "BROKEN", "CRUSHED", "FUZZ", "BURNT", "ACID", "RAW", "ROUGH", "GRIT", "HARSH", "ANGRY",
               "BLOWN", "FRIED", "MELTED", "SPIKED", "NASTY"},
              {"FLOOR", "RAVE", "BUNKER", "SYSTEM", "MACHINE", "ENGINE", "CIRCUIT", "SIGNAL", "KICKS", "STOMP",
               "PULSE", "GRIND", "WIRE", "BLAST"}}},
            {"Tuned", Flavour::tuned, 94, 104, {{"K T T B B P", 11}}, 0, 0,
             {{"ACID", "TONAL", "PITCHED", "MELODIC", "TUNED"}, {"TECHNO", "PERC", "BLEEPS", "STABS", "TOMS"}}},
            {"Effects", Flavour::effects, 94, 104, {{"K Z N F P T", 2}}, 0, 0,
             {{"GLITCH", "SPACE"}, {"RAVE", "SIGNAL"}}},
        }},
    };
    return plans;
}

Role roleForLetter(const std::string& letter)
{
    static const std::map<std::string, Role> letters{
        {"K", Role::kick}, {"S", Role::snare}, {"C", Role::clap}, {"H", Role::hat}, {"Y", Role::cymbal},
        {"T", Role::tom}, {"R", Role::rim}, {"P", Role::perc}, {"B", Role::bell}, {"Z", Role::zap},
        {"SH", Role::shaker}, {"N", Role::noise}, {"F", Role::fx}};
    return letters.at(letter);
}

// Reads six letters separated by spaces, which is what lets the two-letter SH stand beside the
// single ones. A layout must hold all six, and an unknown letter makes the map's at() throw.
std::array<Role, 6> parseLayout(const char* text)
{
    std::array<Role, 6> roles{};
    std::istringstream in(text);
    std::string letter;
    for (auto& role : roles) {
        in >> letter;
        role = roleForLetter(letter);
    }
    return roles;
}

// ---- Kits before they have sounds ----------------------------------------------------------

struct Sketch {
    std::array<Role, 6> roles{};
    std::string name;
    bool fixed = false;              // a kit whose name and main sounds are given
    Variation variation = Variation::none;
    // Stays with the sketch when the list is shuffled or rearranged, so a variant can refer to its
    // family's first kit by id while list positions still change.
    int id = 0;                      // its place in the category before shuffling
    int sharedFrom = -1;             // id of the kit it shares channels with
    int sharedChannels = 0;          // channels 1..n come from that kit
    bool head = false;               // other kits share its channels
};

const char* variationWord(Variation v)
{
    switch (v) {
    case Variation::dub: return "DUB";
    case Variation::drive: return "DRIVE";
    case Variation::tight: return "TIGHT";
    case Variation::loose: return "LOOSE";
    case Variation::none: break;
    }
    return "";
}

constexpr size_t maxKitName = 16;

// Each row claims one sketch of its category with the same roles, so the layout must occur in the
// category's plan, and often enough for the rows that ask for it. The roles are compared after
// parsing, in channel order.
struct FixedKit {
    const char* bank;
    const char* category;
    const char* layout;
    const char* name;
    bool first;    // moved to the front of its category
    int echoTempo; // given, or 0 when drawn like any other kit's
};

const std::vector<FixedKit> fixedKits{
    {"FACTORY", "Acoustic", "K S T T T T", "PUNCHY STUDIO", true, 90},
    {"FACTORY", "Electronic", "K S C H H P", "DEEP DROP KIT", false, 0},
    {"FACTORY", "Electronic", "K C H Z P S", "DEEP DROP CLAP", false, 0},
    {"FACTORY", "Effects", "K Z N P F H", "WOBBLE HAT KIT", false, 0},
    {"TECHNO/ELECTRO", "Clean", "K S C H Y P", "BENT SINE KIT", true, 0},
};

int givenEchoTempo(const std::string& kitName)
{
    for (const auto& fixed : fixedKits)
        if (kitName == fixed.name)
            return fixed.echoTempo;
    return 0;
}

// A Fisher-Yates shuffle that takes one draw per step, so 25 kits use 24 draws. The order
// std::shuffle gives may differ between standard libraries even for equal random numbers.
void shuffle(std::vector<Sketch>& items, Random& random)
{
    for (size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<size_t>(random.range(0, static_cast<int>(i) - 1))]);
}

std::vector<Sketch> sketchCategory(const BankPlan& bank, const CategoryPlan& plan, Random& random)
{
    std::vector<Sketch> sketches;
    for (const auto& layout : plan.layouts)
        for (int i = 0; i < layout.count; ++i) {
            Sketch sketch;
            sketch.id = static_cast<int>(sketches.size());
            sketch.roles = parseLayout(layout.roles);
            sketches.push_back(sketch);
        }
    shuffle(sketches, random);
    for (const auto& fixed : fixedKits) {
        if (bank.name != std::string(fixed.bank) || plan.name != std::string(fixed.category))
            continue;
        const auto roles = parseLayout(fixed.layout);
        // Runs after the shuffle, so a given kit lands wherever the first sketch with its roles
        // happens to be. Skipping sketches already fixed keeps two rows with the same layout from
        // claiming one kit.
        auto it = std::find_if(sketches.begin(), sketches.end(),
                               [&](const Sketch& s) { return !s.fixed && s.roles == roles; });
        it->name = fixed.name;
        it->fixed = true;
        // Moves this sketch to the front and shifts the ones before it back by one, otherwise
        // keeping their order. Families leave position 0 alone, so the kit still opens its
        // category afterwards.
        if (fixed.first)
            std::rotate(sketches.begin(), it, it + 1);
    }
    return sketches;
}

// A kit can join a family only once and only with a kick on channel 1, and given kits stay out
// because their sounds are their own. Pairs also need the snare on channel 2, which rules out
// layouts such as K K S N P H.
bool freeKick(const Sketch& s) { return !s.fixed && s.sharedFrom < 0 && !s.head && s.roles[0] == Role::kick; }
bool freeKickSnare(const Sketch& s) { return freeKick(s) && s.roles[1] == Role::snare; }

// The first kit at or after a position (wrapping around, never the category's first kit) that
// fits, or kits.size() when none does.
size_t nextFitting(const std::vector<Sketch>& kits, size_t from, bool (*fits)(const Sketch&))
{
    for (size_t n = 0; n + 1 < kits.size(); ++n) {
        // Walks positions 1 to size - 1 in a ring. With 25 kits and a start of 24, it tries 24,
        // then 1, 2 and so on. The start must be at least 1, as the subtraction is unsigned; a
        // start beyond the end is folded back by the remainder.
        const size_t i = 1 + (from - 1 + n) % (kits.size() - 1);
        if (fits(kits[i]))
            return i;
    }
    return kits.size();
}

// Variants: a kit and the next one share their kick and snare (pairs) or their kick (trios);
// the later kits take the first kit's name with a word for how they differ. Partners are
// moved next to the kit they vary.
bool makeFamilies(std::vector<Sketch>& kits, int pairs, int trios)
{
    static const std::array<Variation, 4> cycle{Variation::dub, Variation::drive, Variation::tight, Variation::loose};
    const size_t families = static_cast<size_t>(pairs + trios);
    // Spreads the families over the category: 25 kits with 4 families give a stride of 6, 48 kits
    // with 9 give 5. The inner max avoids a division by zero in categories without families.
    const size_t stride = std::max<size_t>(3, kits.size() / std::max<size_t>(families, 1));
    int made = 0;
    for (size_t family = 0, at = 1; family < families; ++family, at += stride) {
        const bool pair = family < static_cast<size_t>(pairs);
        const auto fits = pair ? freeKickSnare : freeKick;
        size_t head = nextFitting(kits, at, fits);
        if (head == kits.size())
            return false;
        // Marked before the search for partners, because a head no longer counts as free and so
        // can't be found as its own partner.
        kits[head].head = true;
        for (size_t k = 1; k < (pair ? 2u : 3u); ++k) {
            const size_t found = nextFitting(kits, head + k, fits);
            if (found == kits.size())
                return false;
            Sketch partner = kits[found];
            kits.erase(kits.begin() + static_cast<long>(found));
            // When the search wrapped around and took a partner from before the head, erasing it
            // moved the head down one place. With the head at 12 and the partner found at 3, the
            // head is now at 11 and the partner goes in at 12.
            head -= found < head ? 1 : 0;
            partner.sharedFrom = kits[head].id;
            partner.sharedChannels = pair ? 2 : 1;
            // The counter runs on through the whole category instead of restarting per family. The
            // two partners of a trio therefore get neighbouring words from the cycle, which keeps
            // their names apart.
            partner.variation = cycle[static_cast<size_t>(made++ % 4)];
            // The partner must come after its head: makeBank() looks up the head's kit index when
            // it reaches the partner, and voiceKits() copies from a kit that has already been
            // finished.
            kits.insert(kits.begin() + static_cast<long>(head + k), partner);
        }
        at = head;
    }
    return true;
}

// Draws word pairs until one fits the length, suffix included, and is new to the bank. The length
// is tested first, so a name that is too long is not recorded as used. After 2000 attempts the
// empty string reports failure, which makeBank() passes on.
std::string pickName(const NameWords& words, size_t maxLength, const std::string& suffix, Random& random,
                     std::set<std::string>& used)
{
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::string name = random.pick(words.first) + " " + random.pick(words.second) + suffix;
        if (name.size() <= maxLength && used.insert(name).second)
            return name;
    }
    return {};
}

// ---- Sounds --------------------------------------------------------------------------------

struct TuneKey {
    int root = 0;  // 0..11
    int scale = 0; // 0..3: the odd ones are minor

    analysis::TunedKey key() const { return {root, scale % 2 == 1}; }
};

// A kit channel whose sound is still to be drawn.
struct PendingVoice {
    ChannelRef at;
    VoiceRequest request;
};

// What the kits with given names and sounds change in their drawn voices; `exact` is set
// for a channel whose every value is given.
// The default kit's kick, value by value.
constexpr std::array<int32_t, numParams> punchyKick{
    1, 0, 0, 0, 0, 0, 22, 0, 0, 0, 24, 0, 90, 0, 0, 48, 29, 68, 14, 0, 40, 3, 0, 13, 0, 76, 60, 3, 10, 13, 26, 0, 61, 20};

// Returns a change to be applied to the drawn voice, or an empty function when the kit or channel
// has nothing given. The functions run later, when the voices are drawn, so they capture the
// channel number by value. The exact flag is set right here, before the request is queued.
std::function<void(Voice&, Random&)> fixedShape(const std::string& kitName, size_t c, Role role, bool& exact)
{
    if (kitName == "PUNCHY STUDIO") {
        static const std::array<const char*, 6> names{"KICK", "SNARE", "TOM 1", "TOM 2", "TOM 3", "TOM 4"};
        exact = c == 0;
        return [c](Voice& v, Random&) {
            if (c == 0)
                v.params.values = punchyKick;
            v.name = names[c];
            v.params[tone_wave] = 29;
        };
    }
    if (kitName == "WOBBLE HAT KIT" && role == Role::hat)
        return [](Voice& v, Random&) {
            v.name = "WOBBLE HAT";
            v.params[noise_atk_mode] = 2;
            v.params[noise_attack] = 30;
            v.params[noise_decay] = 20;
        };
    if (kitName == "BENT SINE KIT")
        return [c](Voice& v, Random&) {
            auto& p = v.params;
            if (p[mix] > 20) { // the tonal channels: all sine, all bent
                p[tone_wave] = 0;
                // Adds 20 to the bend up to a ceiling. A kick at 70 ends at 86 instead of 90,
                // another tonal channel at 85 ends at 100; a kick drawn above 86 is brought down
                // to it.
                p[tone_bend] = std::min(c == 0 ? 86 : 100, p[tone_bend] + 20); // a kick bent further loses its low end
            }
            if (c == 0)
                v.name = "BENT KICK";
        };
    return {};
}

// The default kit is balanced around its given kick, the first thing a user hears: its
// snare a decibel under the kick's loudness, its toms two.
std::optional<double> fixedLoudness(const std::string& kitName, Role role)
{
    if (kitName != "PUNCHY STUDIO" || role == Role::kick)
        return std::nullopt;
    // Rendered and measured once, on the first call that gets this far, then reused for the kit's
    // other channels. A kick measured at -12 would give a target of -13 for the snare and -14 for
    // the toms.
    static const double kick = [] {
        ChannelParams params;
        params.values = punchyKick;
        return analysis::measureHit(analysis::renderHit({params, 0, 90}, 2.5)).loudness;
    }();
    return kick - (role == Role::snare ? 1.0 : 2.0);
}

// The kit with its channels' roles; each channel that is neither shared nor given is queued
// with its own seed, so the voices can be drawn in any order.
FactoryKit sketchKit(const Sketch& sketch, const CategoryPlan& plan, const TuneKey& key, ChannelRef at, Random& random,
                     std::vector<PendingVoice>& pending)
{
    FactoryKit kit;
    kit.name = sketch.name;
    kit.category = plan.name;
    // Drawn even when a given tempo replaces it below, so the channel seeds that follow don't
    // depend on whether the tempo is given.
    kit.echoTempo = random.range(plan.tempoLo, plan.tempoHi);
    if (sketch.fixed && givenEchoTempo(sketch.name) > 0)
        kit.echoTempo = givenEchoTempo(sketch.name);
    for (size_t c = 0; c < 6; ++c) {
        const Role role = sketch.roles[c];
        kit.channels[c].role = role;
        // Drawn before the test for shared channels, so each channel takes one seed from the kit's
        // stream and a shared channel doesn't shift the seeds of those after it.
        const uint64_t seed = random.next();
        if (static_cast<int>(c) < sketch.sharedChannels)
            continue;
        VoiceRequest request;
        request.flavour = plan.flavour;
        request.slot = Slot{role};
        // The index counts earlier channels with the same role, the count covers the whole kit. In
        // K S T T T T, channel 4 is the tom with index 1 of 4.
        request.slot.index = static_cast<int>(std::count(sketch.roles.begin(), sketch.roles.begin() + static_cast<long>(c), role));
        request.slot.count = static_cast<int>(std::count(sketch.roles.begin(), sketch.roles.end(), role));
        if (plan.flavour == Flavour::tuned) {
            // Pitch values run in half semitones, so a root of 0 gives 96 and a root of 9 gives
            // 114.
            request.slot.rootPitch = 2 * (48 + key.root);
            request.slot.scale = key.scale;
            // Set for tuned kits alone. Placement::canTake() later reads it to refuse pitched
            // presets that are out of key.
            kit.key = key.key();
        }
        request.variation = sketch.variation;
        request.seed = seed;
        request.echoTempo = kit.echoTempo;
        if (sketch.fixed) {
            request.shape = fixedShape(sketch.name, c, role, request.exact);
            request.loudness = fixedLoudness(sketch.name, role);
        }
        pending.push_back({{at.bank, at.kit, static_cast<int>(c)}, std::move(request)});
    }
    return kit;
}

// ---- Presets in kits -------------------------------------------------------------------------

std::vector<std::string> homeCategories(Flavour flavour)
{
    switch (flavour) {
    case Flavour::acoustic: return {"Acoustic", "Percussion"};
    case Flavour::electronic: return {"Electronic", "Clean"};
    case Flavour::industrial: return {"Industrial"};
    case Flavour::percussion: return {"Percussion"};
    case Flavour::effects: return {"Effects"};
    case Flavour::tuned: return {"Tuned"};
    case Flavour::clean: return {"Clean"};
    case Flavour::distorted: return {"Distorted"};
    }
    return {};
}

// Tracks which kit channels may still receive a preset. makeBank() fills in the shared channels
// and given kits, and put() records the kits that have a preset, so the bookkeeping must be
// complete before place() is used. Positions are kept as indices, which stay valid while the
// vectors of banks and kits grow.
struct Placement {
    FactoryContent& content;
    std::set<std::tuple<int, int, int>> sharedChannels; // channels other kits copy
    std::set<std::pair<int, int>> kitsWithPreset;
    std::set<std::pair<int, int>> fixedKits;

    bool canTake(int b, int k, int c, const Preset& preset, const std::vector<std::string>& homes) const
    {
        const FactoryKit& kit = content.banks[static_cast<size_t>(b)].kits[static_cast<size_t>(k)];
        const KitChannel& channel = kit.channels[static_cast<size_t>(c)];
        // Both sides of a shared channel are refused, the copy and its source, because replacing
        // either would make the family's common sound differ. A kit that already has a preset is
        // refused too, so place() puts at most one in a kit.
        if (channel.role != preset.role || channel.presetIndex >= 0 || channel.copyOf
            || sharedChannels.count({b, k, c}) || kitsWithPreset.count({b, k}) || fixedKits.count({b, k}))
            return false;
        if (!homes.empty() && std::find(homes.begin(), homes.end(), kit.category) == homes.end())
            return false;
        if (kit.key && analysis::isPitchedRole(roleName(preset.role))
            && !analysis::isInKey(preset.voice.params[tone_pitch], *kit.key))
            return false; // a tuned kit's pitched voices play its key
        const auto hats = std::count_if(kit.channels.begin(), kit.channels.end(),
                                        [](const KitChannel& ch) { return ch.role == Role::hat; });
        return preset.role != Role::hat || hats == 1; // a preset hat has no choke partner
    }

    // Places without any of the checks in canTake(), which is how the first preset gets into given
    // kits that canTake() would refuse. The whole voice is copied, name included, over whatever
    // the channel held.
    void put(int presetIndex, ChannelRef at)
    {
        KitChannel& channel = content.banks[static_cast<size_t>(at.bank)].kits[static_cast<size_t>(at.kit)]
                                  .channels[static_cast<size_t>(at.channel)];
        channel.voice = content.presets[static_cast<size_t>(presetIndex)].voice;
        channel.presetIndex = presetIndex;
        content.presetCopies[static_cast<size_t>(presetIndex)].push_back(at);
        kitsWithPreset.insert({at.bank, at.kit});
    }

    bool place(int presetIndex, Random& random)
    {
        const Preset& preset = content.presets[static_cast<size_t>(presetIndex)];
        // Tries the home categories first and the whole content only if they offer no channel. All
        // fitting channels are gathered before one is drawn, so each has its place in the pick
        // whatever its bank.
        for (const auto& homes : {homeCategories(preset.flavour), std::vector<std::string>{}}) {
            std::vector<ChannelRef> candidates;
            for (int b = 0; b < static_cast<int>(content.banks.size()); ++b)
                for (int k = 0; k < static_cast<int>(content.banks[static_cast<size_t>(b)].kits.size()); ++k)
                    for (int c = 0; c < 6; ++c)
                        if (canTake(b, k, c, preset, homes))
                            candidates.push_back({b, k, c});
            if (!candidates.empty()) {
                put(presetIndex, random.pick(candidates));
                return true;
            }
        }
        return false;
    }
};

// Searches the first bank only and expects the kit to be there, as its position is used without a
// further test.
ChannelRef findKitChannel(const FactoryContent& content, const std::string& kitName, int channel)
{
    const auto& kits = content.banks[0].kits;
    const auto it = std::find_if(kits.begin(), kits.end(), [&](const FactoryKit& k) { return k.name == kitName; });
    return {0, static_cast<int>(it - kits.begin()), channel};
}

// Kit name: given, a variant's (its family's first kit and how it differs) or drawn; a tuned
// kit carries the key it plays.
std::string nameKit(const Sketch& sketch, const std::string& familyName, const CategoryPlan& plan, const TuneKey& key,
                    Random& random, std::set<std::string>& used)
{
    if (!sketch.name.empty())
        return sketch.name;
    if (sketch.sharedFrom >= 0)
        return familyName + " " + variationWord(sketch.variation);
    const std::string suffix = plan.flavour == Flavour::tuned ? " " + analysis::keyText(key.key()) : "";
    // The first kit of a family leaves room for a space and the longest variation word, 5 letters.
    // DRY STUDIO has 10 characters and is allowed, and its variant DRY STUDIO DRIVE then has
    // exactly 16; WARM STUDIO has 11 and is passed over.
    return pickName(plan.words, sketch.head ? maxKitName - 6 : maxKitName, suffix, random, used);
}

std::optional<KitBank> makeBank(const BankPlan& plan, int b, Random& random, Placement& placement,
                                std::vector<PendingVoice>& pending)
{
    KitBank bank{plan.name, plan.order, {}};
    // The given names of the whole bank are reserved before anything is drawn, so that a kit in an
    // early category can't take the name of a given kit further on.
    std::set<std::string> used;
    for (const auto& fixed : fixedKits)
        if (plan.name == std::string(fixed.bank))
            used.insert(fixed.name);
    for (const auto& category : plan.categories) {
        auto sketches = sketchCategory(plan, category, random);
        if (!makeFamilies(sketches, category.pairs, category.trios))
            return std::nullopt;
        // Starts afresh for each category because sketch ids restart at 0 there, while the kit
        // indices it holds run on through the bank.
        std::map<int, int> positions; // sketch id -> kit index in the bank
        for (auto& sketch : sketches) {
            const int k = static_cast<int>(bank.kits.size());
            const int from = sketch.sharedFrom >= 0 ? positions.at(sketch.sharedFrom) : -1;
            positions[sketch.id] = k;
            // Key, echo tempo and channel seeds come from the kit's own stream, but names draw
            // from the shared one. The key takes its two draws for kits of every flavour, root
            // before scale, as braces evaluate from left to right.
            Random kitRandom = random.fork();
            const TuneKey key{kitRandom.range(0, 11), kitRandom.range(0, 3)};
            sketch.name = nameKit(sketch, from >= 0 ? bank.kits[static_cast<size_t>(from)].name : "", category, key,
                                  random, used);
            if (sketch.name.empty())
                return std::nullopt;
            used.insert(sketch.name);
            FactoryKit kit = sketchKit(sketch, category, key, {b, k, 0}, kitRandom, pending);
            if (sketch.fixed)
                placement.fixedKits.insert({b, k});
            // Runs zero times for kits outside a family and for a family's first kit. The source
            // channel is recorded as shared so that no preset replaces it later.
            for (int c = 0; c < sketch.sharedChannels; ++c) {
                kit.channels[static_cast<size_t>(c)].copyOf = ChannelRef{b, from, c};
                placement.sharedChannels.insert({b, from, c});
            }
            bank.kits.push_back(std::move(kit));
        }
    }
    return bank;
}

KitChannel& channelAt(FactoryContent& content, const ChannelRef& at)
{
    return content.banks[static_cast<size_t>(at.bank)].kits[static_cast<size_t>(at.kit)].channels[static_cast<size_t>(at.channel)];
}

// Draws the queued voices, then gives each kit its kit-wide settings and its shared channels
// (always from an earlier kit, so that one is complete).
void voiceKits(FactoryContent& content, const std::vector<PendingVoice>& pending, unsigned threads, HeardSounds& heard)
{
    std::vector<VoiceRequest> requests;
    for (const auto& p : pending)
        requests.push_back(p.request);
    // The voices come back in the order of the requests, and this order ties each one to its
    // channel through the same index in the queue.
    const auto voices = voiceAll(requests, threads, heard);
    for (size_t i = 0; i < pending.size(); ++i) {
        channelAt(content, pending[i].at).voice = voices[i];
        channelAt(content, pending[i].at).exact = pending[i].request.exact;
    }
    for (auto& bank : content.banks)
        for (auto& kit : bank.kits) {
            // Copies before the rules are applied, so a shared voice arrives as the earlier kit's
            // rules left it and then goes through the rules of its new kit as well.
            for (auto& channel : kit.channels)
                if (channel.copyOf)
                    channel.voice = channelAt(content, *channel.copyOf).voice;
            applyKitRules(kit);
        }
}

} // namespace

FactoryContent makeFactoryContent(uint64_t seed, unsigned threads)
{
    Random random(seed);
    FactoryContent content;
    HeardSounds heard;
    content.presets = makePresets(random.next(), threads, heard);
    // One list per preset must exist before any placement, since put() indexes into it.
    content.presetCopies.resize(content.presets.size());
    Placement placement{content, {}, {}, {}};
    std::vector<PendingVoice> pending;
    for (const auto& plan : bankPlans()) {
        Random bankRandom = random.fork();
        auto bank = makeBank(plan, static_cast<int>(content.banks.size()), bankRandom, placement, pending);
        if (!bank)
            return {};
        content.banks.push_back(std::move(*bank));
    }
    // Has to come after both banks are laid out, as it walks the complete queue, and before
    // presets are placed, as it writes to every queued channel and would overwrite them.
    voiceKits(content, pending, threads, heard);

    // The first preset opens three factory kits; the others go where they fit.
    for (const char* kitName : {"DEEP DROP KIT", "WOBBLE HAT KIT", "DEEP DROP CLAP"})
        placement.put(0, findKitChannel(content, kitName, 0));
    Random placeRandom = random.fork();
    // The first preset starts its count at 3 for the copies just placed: with kitCopies at 5, two
    // more would follow. Each later preset searches what the earlier ones left free, so the order
    // of the presets affects where they end up.
    for (int p = 0; p < static_cast<int>(content.presets.size()); ++p)
        for (int copy = p == 0 ? 3 : 0; copy < content.presets[static_cast<size_t>(p)].kitCopies; ++copy)
            if (!placement.place(p, placeRandom))
                return {};
    // Comes last because placing a preset changes a kit's sound, so peaks fitted earlier would
    // belong to voices since replaced.
    fitKitPeaks(content, threads);
    return content;
}

} // namespace zarvo::factory
