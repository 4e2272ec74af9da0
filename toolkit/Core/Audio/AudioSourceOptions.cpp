/*
 * Starts and stops sources, with an optional delay that runs as a coroutine on a component beside
 * the source. Play and Stop both cancel a waiting start first, so a source has at most one
 * pending, and IsBusy counts that wait as in use.
 */
#include "toolkit/Core/Audio/AudioSourceOptions.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Core::Audio {

ENGINE_REGISTER_COMPONENT(AudioSourceOptions, "Korvane::Core::Audio::AudioSourceOptions");

AudioSourceOptions* AudioSourceOptions::Of(engine::AudioSource* source) {
    if (!source) return nullptr;
    auto* options = source->GetComponent<AudioSourceOptions>();
    return options ? options : source->gameObject()->AddComponent<AudioSourceOptions>();
}

void AudioSourceOptions::Play(engine::AudioSource* source, float delay) {
    if (!source) return;
    auto* options = Of(source);
    // An older timer left alive would restart the source in the middle of the new sound.
    options->StopCoroutine(options->scheduled_);
    options->scheduled_.reset();
    // A disabled or inactive component takes the immediate path below, so the delay is dropped and
    // the sound starts now.
    if (delay > 0 && options->isActiveAndEnabled()) {
        source->Stop();
        options->scheduled_ = options->StartCoroutine(options->Co_StartAt(engine::Time::unscaledTimeAsDouble() + delay));
        return;
    }
    source->Play();
}

void AudioSourceOptions::Stop(engine::AudioSource* source) {
    if (!source) return;
    // Uses GetComponent instead of Of, so stopping a source never adds a component to it.
    if (auto* options = source->GetComponent<AudioSourceOptions>()) {
        options->StopCoroutine(options->scheduled_);
        options->scheduled_.reset();
    }
    source->Stop();
}

bool AudioSourceOptions::IsBusy(const engine::AudioSource* source) {
    if (!source) return false;
    if (source->isPlaying()) return true;
    auto* options = source->GetComponent<AudioSourceOptions>();
    // Without this a source waiting for its start would look free, and the pool could hand it to
    // another sound.
    return options && options->scheduled();
}

engine::Routine AudioSourceOptions::Co_StartAt(double startAt) {
    co_await engine::WaitForSecondsUnscaled(startAt - engine::Time::unscaledTimeAsDouble());
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) co_return;
    source->Play();
    // The frame may have overshot the start: keep the clip's clock on the intended start.
    const double late = engine::Time::unscaledTimeAsDouble() - startAt;
    // With a start due at 10.5, a frame at 10.52 and pitch 2, playback jumps to 0.04 seconds into
    // the clip. The absolute value keeps the offset positive for a negative pitch.
    if (late > 0) source->SetTime(static_cast<float>(late * std::fabs(source->pitch)));
}

// Exposes the settings only; the pending start is running state and is left out.
void AudioSourceOptions::Reflect(engine::FieldVisitor& v) {
    v.Field("spatialBlend", spatialBlend);
    v.Field("priority", priority);
    v.Field("dopplerLevel", dopplerLevel);
    v.Field("spread", spread);
    v.Field("rolloffMode", rolloffMode);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
}

}  // namespace Korvane::Core::Audio
