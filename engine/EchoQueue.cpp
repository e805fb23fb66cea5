/*
 * Holds open echoes until they fall due and hands the sounding ones to the caller. push,
 * removeChannel and advance keep earliest no later than any queued due time, so a tick with
 * nothing due costs one comparison. advance compacts the waiting entries in place, parks survivors
 * in scratch and pushes them back at the end with a later due time.
 */
#include "engine/EchoQueue.h"

#include <algorithm>

namespace zarvo {

EchoQueue::EchoQueue()
{
    entries.reserve(capacity);
    scratch.reserve(capacity);
}

void EchoQueue::push(const EchoEntry& entry)
{
    // Evicting the front can leave earliest too early, which costs a needless scan but misses no
    // entry.
    if (entries.size() >= capacity)
        entries.erase(entries.begin());
    if (entries.empty() || !zarvo::isDue(earliest, entry.due))
        earliest = entry.due;
    entries.push_back(entry);
}

void EchoQueue::findEarliest()
{
    // The search only moves earliest back in time, so callers first seed it with the due time of a
    // queued entry; a stale earlier value would survive.
    for (const EchoEntry& e : entries)
        if (e.due != earliest && zarvo::isDue(e.due, earliest))
            earliest = e.due;
}

bool EchoQueue::isDue(uint64_t now, int32_t channel) const
{
    return anyDue(now) && std::any_of(entries.begin(), entries.end(), [&](const EchoEntry& e) {
        return e.channel == channel && zarvo::isDue(e.due, now) && e.level >= echoMinimumLevel;
    });
}

void EchoQueue::removeChannel(int32_t channel)
{
    std::erase_if(entries, [channel](const EchoEntry& e) { return e.channel == channel; });
    if (!entries.empty()) {
        earliest = entries.front().due;
        findEarliest();
    }
}

void EchoQueue::advance(uint64_t now, const EchoChannelSettings& settings, const EchoClock& clock,
                        std::vector<EchoRepeat>& repeats)
{
    if (!anyDue(now))
        return;
    scratch.clear();
    size_t kept = 0;
    for (const EchoEntry& e : entries) {
        if (!zarvo::isDue(e.due, now)) {
            // kept never runs ahead of the entry being read, so only entries already handled are
            // overwritten.
            entries[kept++] = e;
            continue;
        }
        if (e.level < echoMinimumLevel)
            continue;
        const auto c = static_cast<size_t>(e.channel);
        const int32_t out = echoOutputLevel(e.level, settings.amount[c]);
        // A full output list drops the sound instead of reallocating; the echo itself still moves
        // on.
        if (out > 0 && repeats.size() < repeats.capacity())
            repeats.push_back({e.channel, std::min(out, 32767), e.pitchOffset});

        EchoEntry next = e;
        if (!echoLivesOn(next.level, next.repeats, settings.feedback[c]))
            continue;
        // Counted from the old due time, not from now, so a late call does not shift the rhythm.
        next.due = e.due + echoPeriod(clock);
        scratch.push_back(next);
    }
    entries.resize(kept);
    if (!entries.empty()) {
        earliest = entries.front().due;
        findEarliest();
    }
    // Survivors number no more than the entries just taken out, so these pushes evict nothing.
    for (const EchoEntry& e : scratch)
        push(e);
}

} // namespace zarvo
