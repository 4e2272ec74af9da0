#pragma once
// Clips loaded by resource path, each with how often it was started and the sources playing it.
// When the cache fills up, the least-started clips that nothing plays are let go.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace Korvane::Core::Audio {

class ClipInfo {
public:
    ClipInfo(std::string path, std::shared_ptr<engine::AudioClip> clip, uint64_t order)
        : _path(std::move(path)), _clip(std::move(clip)), _order(order) {}

    const std::string& Path() const { return _path; }
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }
    // How many times the clip was started.
    uint32_t Priority() const { return _priority; }
    // When it entered the cache (older entries go first among equal priorities).
    uint64_t Order() const { return _order; }

    // Records that `source` now plays the clip and counts the start.
    void Chain(engine::AudioSource* source);
    // True while some recorded source still plays this clip.
    bool IsPlaying();
    // The recorded sources that still play it.
    size_t ChainCount();

private:
    void Prune();
    std::string _path;
    std::shared_ptr<engine::AudioClip> _clip;
    uint32_t _priority = 0;
    uint64_t _order = 0;
    std::vector<engine::Ref<engine::AudioSource>> _chain;
};

class CacheAudio {
public:
    // The condition is at least 16 and the target at least 8.
    CacheAudio(int autoClearCondition, int autoClearTargetCount);

    // Loads the clip at `path` into the cache (see the source for the eviction it may cause).
    // `preloadData` changes nothing here: engine clips hold their data from the load on.
    bool Cache(const std::string& path, bool preloadData = false);
    // The entry for `path`, cached now when needed; null (warned) when there is no such clip.
    ClipInfo* GetClipInfo(const std::string& path, bool preloadData = false);
    // Lets go of the least-started clips while more than `target` are held, stopping at the
    // first one still playing.
    void ClearBasedOnPriority(int target);
    void Clear();

    size_t Count() const { return _dict.size(); }
    bool Contains(const std::string& path) const { return _dict.count(path) != 0; }
    int AutoClearCondition() const { return _autoClearCondition; }
    int AutoClearTargetCount() const { return _autoClearTargetCount; }

private:
    std::map<std::string, ClipInfo> _dict;
    int _autoClearCondition;
    int _autoClearTargetCount;
    uint64_t _nextOrder = 0;
};

}  // namespace Korvane::Core::Audio
