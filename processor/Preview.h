#pragma once

#include "processor/EngineHolder.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace zarvo {

// An audition: a second engine that plays one sound, or a kit's six channels one
// after another, mixed into the main pair on top of the playing kit.
struct Preview {
    static constexpr int64_t hitSpacing = 6855;      // engine samples, about 0.18 s
    static constexpr int hitVelocity = 100;
    static constexpr float fadeStepPerSample = 1.0f / 256.0f;
    static constexpr int32_t quietThreshold = 32768; // of 2^31 full scale
    static constexpr int quietTime = 9521;           // engine samples, about 0.25 s
    static constexpr int64_t timeLimit = 380859;     // engine samples, about 10 s

    EngineHolder holder;
    int channelCount = 1;
    int64_t startTime = -1;
    int nextChannel = 0;
    int quietCount = 0;
    int64_t elapsed = 0;
    int lastMasterLevel = -1;
    float gain = 1.0f;
    float fadeStep = 0.0f;
    bool finished = false;

    void startFade() { fadeStep = fadeStepPerSample; }

    // Plays one engine sample of the preview at the playing engine's sample `now`;
    // adds its main pair into left/right.
    void render(int64_t now, float& left, float& right);
};

// Hand-over slots between the message thread (builds and frees previews) and the
// audio thread (plays them). Only atomic exchanges cross threads.
struct PreviewSlots {
    std::atomic<Preview*> pending { nullptr };
    std::array<std::atomic<Preview*>, 2> active {};
    std::array<std::atomic<Preview*>, 8> retired {};
    std::atomic<bool> stopRequest { false };
};

} // namespace zarvo
