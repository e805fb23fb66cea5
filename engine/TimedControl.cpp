// The timed control mode: triggers and echoes are taken on three fixed control clocks
// and hits start on 16-tick boundaries. No engine of the system selects it; it keeps
// the constructor flag meaningful.

#include "engine/TimedControl.h"

#include "engine/DrumEngine.h"
#include "engine/VelocityCurve.h"

#include <algorithm>

namespace zarvo {

namespace {

size_t at(int32_t channel) { return static_cast<size_t>(channel); }

// Control steps are 16-bit and wrap; compare them by signed difference.
bool reached(uint16_t step, uint16_t mark) { return static_cast<int16_t>(static_cast<uint16_t>(step - mark)) >= 0; }

} // namespace

bool TriggerRing::push(const TriggerEvent& event)
{
    if (count == capacity)
        return false;
    events[(head + count) % capacity] = event;
    ++count;
    return true;
}

bool TriggerRing::pop(TriggerEvent& event)
{
    if (count == 0)
        return false;
    event = events[head];
    head = (head + 1) % capacity;
    --count;
    return true;
}

void DrumEngine::queueTimedTrigger(const TriggerEvent& event)
{
    const auto c = at(event.channel);
    if (timed.queueTriggers) {
        if (!timed.queue.push(event))
            return;
    } else {
        timed.pendingVelocity[c] = event.velocity;
        pitchOffsets[c] = event.pitchOffset;
        tones[c].pitchOffset = event.pitchOffset;
    }
    hitCounts[c].fetch_add(1);
}

void DrumEngine::timedControlStep()
{
    for (int32_t c = 0; c < numChannels; ++c)
        dispatchStages(c);

    if (smoothingCounter % 16 == 8) {
        for (int32_t c = 0; c < numChannels; ++c)
            if (timed.pendingVelocity[at(c)] > 0)
                startTimedHit(c, timed.pendingVelocity[at(c)]);
        timed.pendingVelocity.fill(0);
        for (int32_t c = 0; c < numChannels; ++c) {
            if (timed.pendingEchoLevel[at(c)] > 0) {
                pitchOffsets[at(c)] = timed.pendingEchoPitch[at(c)];
                triggerUnits(c, timed.pendingEchoLevel[at(c)], true);
            }
        }
        timed.pendingEchoLevel.fill(0);
    }

    const int64_t time = clock * 256;
    for (;;) {
        const int64_t earliest = std::min(timed.nextControl, timed.nextEcho);
        if (timed.queueTriggers && timed.nextEvent < earliest) {
            if (timed.nextEvent > time)
                break;
            runEventClock();
        } else if (earliest > time) {
            break;
        } else if (timed.nextControl <= timed.nextEcho) {
            runControlClock();
        } else {
            runEchoClock();
        }
    }
}

void DrumEngine::runEventClock()
{
    timed.nextEvent += TimedControl::eventPeriod;
    TriggerEvent event;
    if (!timed.queue.pop(event))
        return;
    const auto c = at(event.channel);
    timed.pendingVelocity[c] = event.velocity;
    pitchOffsets[c] = event.pitchOffset;
    tones[c].pitchOffset = event.pitchOffset;
}

// Every fourth control step counts the tone voices' wave delays down.
void DrumEngine::runControlClock()
{
    timed.nextControl += TimedControl::controlPeriod;
    const uint16_t before = timed.controlStep++;
    if (!reached(before, timed.controlLimit))
        return;
    timed.controlLimit = static_cast<uint16_t>(before + 4);
    for (ToneVoice& tone : tones)
        tone.countDownWave();
}

// Repeats the echo at the read position when it is due; a slot not yet due holds the
// queue until a later period.
void DrumEngine::runEchoClock()
{
    timed.nextEcho += TimedControl::echoPeriod;
    EchoSlot& slot = timed.slots[timed.readIndex];
    if (slot.channel == EchoSlot::freeChannel || !reached(timed.controlStep, slot.due))
        return;
    const EchoSlot taken = slot;
    slot = EchoSlot{};
    ++timed.readIndex;
    if (taken.level < echoMinimumLevel)
        return;

    const auto c = at(taken.channel);
    const int32_t out = echoOutputLevel(taken.level, params[c][param::echo_amount]);
    if (out > 0) {
        timed.pendingEchoLevel[c] = std::min(out, 32767);
        timed.pendingEchoPitch[c] = taken.pitchOffset;
    }

    EchoSlot next = taken;
    if (!echoLivesOn(next.level, next.repeats, params[c][param::echo_feedback]))
        return;
    next.due = static_cast<uint16_t>(timed.controlStep + timedEchoSteps());
    timed.slots[timed.writeIndex++] = next;
}

void DrumEngine::startTimedHit(int32_t c, int32_t velocity)
{
    const int32_t level = velocityLevel(midi[at(c)].velocityCurve, velocity);
    if (velocity > 16)
        chokeMuteGroup(c);
    openTimedEcho(c, level);
    triggerUnits(c, level, false);
}

void DrumEngine::openTimedEcho(int32_t c, int32_t level)
{
    const EchoStart start = echoStart(level, params[at(c)][param::echo_feedback]);
    EchoSlot& slot = timed.slots[timed.writeIndex++];
    slot.channel = c;
    slot.repeats = start.repeats;
    slot.pitchOffset = pitchOffsets[at(c)];
    slot.level = start.level;
    slot.due = static_cast<uint16_t>(timed.controlStep + timedEchoSteps());
}

// A removed echo keeps its slot and ends silently when it falls due.
void DrumEngine::removeTimedEchoes(int32_t c)
{
    for (EchoSlot& slot : timed.slots) {
        if (slot.channel == c) {
            slot.repeats = -1;
            slot.pitchOffset = 0;
            slot.level = 0;
        }
    }
}

// Control steps per beat of the kit echo tempo.
uint16_t DrumEngine::timedEchoSteps() const
{
    return static_cast<uint16_t>(45000 / echoTempoForStep(echoTempoStep));
}

} // namespace zarvo
