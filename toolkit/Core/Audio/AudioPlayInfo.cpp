/*
 * Answers whether a started sound is still the one on its source, and stops sounds singly, by key
 * or all together. Sources are reused, so a handle compares its clip with the source's current one
 * before it reports or stops anything. The register holds copies of handles and sheds finished
 * ones whenever a new one is registered.
 */
#include "toolkit/Core/Audio/AudioPlayInfo.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "toolkit/Core/Audio/AudioSourceOptions.h"

namespace Korvane::Core::Audio {

bool AudioPlayInfo::IsPlaying() const {
    auto* source = _source.get();
    if (!source) return false;
    if (_clip && source->clip != _clip) return false;
    if (!AudioSourceOptions::IsBusy(source)) return false;
    // A start time plus length of 12.5 makes the handle report false from 12.5 on, even if the
    // source is busy again with the same clip.
    return _finishAt == kForever || engine::Time::unscaledTime() < _finishAt;
}

void AudioPlayInfo::Stop() const {
    auto* source = _source.get();
    if (!source) return;
    if (_clip && source->clip != _clip) return;  // the source has moved on to another sound
    AudioSourceOptions::Stop(source);
    source->clip = nullptr;
}

void AudioPlayList::Prune() {
    for (auto it = _dict.begin(); it != _dict.end();) {
        std::erase_if(it->second, [](const AudioPlayInfo& i) { return !i.IsPlaying(); });
        it = it->second.empty() ? _dict.erase(it) : std::next(it);
    }
}

// Pruning here keeps the map from growing with finished sounds, and happens even when `info` is
// empty.
void AudioPlayList::Register(Key key, const AudioPlayInfo& info) {
    Prune();
    if (info.IsEmpty()) return;
    _dict[key].push_back(info);
}

void AudioPlayList::StopAll() {
    for (auto& [key, list] : _dict)
        for (auto& info : list) info.Stop();
    _dict.clear();
}

void AudioPlayList::StopKey(Key key) {
    auto it = _dict.find(key);
    if (it == _dict.end()) return;
    for (auto& info : it->second) info.Stop();
    _dict.erase(it);
}

// Callers hold copies, so the stored handle is recognised by equal source, clip and finish time.
// Keys left without handles are removed.
void AudioPlayList::Stop(const AudioPlayInfo& info) {
    info.Stop();
    for (auto it = _dict.begin(); it != _dict.end();) {
        std::erase_if(it->second, [&](const AudioPlayInfo& i) {
            return i.Source() == info.Source() && i.Clip() == info.Clip() && i.FinishAt() == info.FinishAt();
        });
        it = it->second.empty() ? _dict.erase(it) : std::next(it);
    }
}

const std::vector<AudioPlayInfo>* AudioPlayList::Find(Key key) const {
    auto it = _dict.find(key);
    return it == _dict.end() ? nullptr : &it->second;
}

}  // namespace Korvane::Core::Audio
