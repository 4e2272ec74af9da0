#pragma once
// What the audio service sets on a source beyond the engine's AudioSource: the 3D settings
// (kept for ported code; the engine mixes every source in 2D) and a start scheduled after a
// delay. A scheduled source counts as busy, as a source asked to play later does on a device.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Korvane::Core::Audio {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSourceOptions : public engine::Behaviour {
public:
    float spatialBlend = 0;
    int priority = 128;
    float dopplerLevel = 1;
    int spread = 0;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    // The options next to `source`, added when missing; null for a missing source.
    static AudioSourceOptions* Of(engine::AudioSource* source);

    // Starts the source's clip now, or after `delay` seconds of unscaled time.
    static void Play(engine::AudioSource* source, float delay);
    // Cancels a scheduled start and stops the source.
    static void Stop(engine::AudioSource* source);
    // Playing, or waiting for a scheduled start.
    static bool IsBusy(const engine::AudioSource* source);

    bool scheduled() const { return scheduled_.IsRunning(); }

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Routine Co_StartAt(double startAt);
    engine::Coroutine scheduled_;
};

}  // namespace Korvane::Core::Audio
