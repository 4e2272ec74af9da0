#pragma once
// Play handles and the register that groups them by the caller that started them.
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace Korvane::Core::Audio {

// What one play operation started. The empty handle (no source) means nothing was started.
class AudioPlayInfo {
public:
    static constexpr float kForever = std::numeric_limits<float>::max();

    AudioPlayInfo() = default;
    // `finishAt` in unscaled engine seconds (kForever for a looping source). A handle without a
    // clip (a music list) stands for whatever its source plays.
    AudioPlayInfo(engine::AudioSource* source, std::shared_ptr<engine::AudioClip> clip, float finishAt)
        : _source(source), _clip(std::move(clip)), _finishAt(finishAt) {}

    engine::AudioSource* Source() const { return _source.get(); }
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }
    float FinishAt() const { return _finishAt; }
    bool IsEmpty() const { return !_source; }

    // The source still exists, holds this clip, plays (or waits for its delayed start) and the
    // finish time has not passed.
    bool IsPlaying() const;
    // Stops the source when it still plays this clip, and takes the clip off it.
    void Stop() const;

private:
    engine::Ref<engine::AudioSource> _source;
    std::shared_ptr<engine::AudioClip> _clip;
    float _finishAt = 0;
};

// Handles by caller key (any object's address).
class AudioPlayList {
public:
    using Key = const void*;

    // Drops every handle that no longer plays, then adds `info` under `key`.
    void Register(Key key, const AudioPlayInfo& info);
    void StopAll();
    void StopKey(Key key);
    // Stops one handle and forgets it.
    void Stop(const AudioPlayInfo& info);

    size_t KeyCount() const { return _dict.size(); }
    const std::vector<AudioPlayInfo>* Find(Key key) const;

private:
    void Prune();
    std::unordered_map<Key, std::vector<AudioPlayInfo>> _dict;
};

}  // namespace Korvane::Core::Audio
