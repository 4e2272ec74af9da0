/*
 * Keeps loaded clips by path and makes room by dropping those started least. Each entry also
 * tracks the sources playing its clip: Chain records a start and raises the priority, and eviction
 * consults both. Entries are handed out as pointers into the map, so they must not be kept across
 * calls that can remove entries.
 */
#include "toolkit/Core/Audio/CacheAudio.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Korvane::Core::Audio {

// Drops sources that were destroyed, fell silent or moved on to another clip. The queries below
// call it first, so their answers reflect the present moment.
void ClipInfo::Prune() {
    std::erase_if(_chain, [this](const engine::Ref<engine::AudioSource>& r) {
        auto* s = r.get();
        return !s || !s->isPlaying() || s->clip != _clip;
    });
}

void ClipInfo::Chain(engine::AudioSource* source) {
    if (!source) {
        engine::Debug::LogWarning("[ClipInfo - Chain] AudioSource is null !");
        return;
    }
    if (!_clip) {
        engine::Debug::LogWarning("[ClipInfo - Chain] Linked is null !");
        return;
    }
    Prune();
    _chain.emplace_back(source);
    ++_priority;
}

bool ClipInfo::IsPlaying() {
    Prune();
    return !_chain.empty();
}

size_t ClipInfo::ChainCount() {
    Prune();
    return _chain.size();
}

// Small arguments are raised to a minimum: asking for 4 and 2 gives 16 and 8.
CacheAudio::CacheAudio(int autoClearCondition, int autoClearTargetCount)
    : _autoClearCondition(std::max(16, autoClearCondition)),
      _autoClearTargetCount(std::max(8, autoClearTargetCount)) {}

bool CacheAudio::Cache(const std::string& path, bool /*preloadData*/) {
    if (_dict.count(path)) return true;
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    if (!clip) {
        engine::Debug::LogWarning("[CacheAudio - OnPreloadAudio] Clip(" + path + ") is null !");
        return false;
    }
    // Room for the new entry first: with 64/32 a full cache keeps 31 and then takes this one.
    if (static_cast<int>(_dict.size()) >= _autoClearCondition - 1) ClearBasedOnPriority(_autoClearTargetCount - 1);
    _dict.emplace(path, ClipInfo(path, std::move(clip), _nextOrder++));
    return true;
}

ClipInfo* CacheAudio::GetClipInfo(const std::string& path, bool preloadData) {
    if (!Cache(path, preloadData)) {
        engine::Debug::LogWarning("[CacheAudio - GetClipInfo] Clip(" + path + ") is null !");
        return nullptr;
    }
    return &_dict.at(path);
}

// Does nothing when the cache already fits the target. The sweep ends at the first entry still
// playing, so more than `target` entries may remain.
void CacheAudio::ClearBasedOnPriority(int target) {
    if (static_cast<int>(_dict.size()) <= target) return;
    std::vector<ClipInfo*> order;
    order.reserve(_dict.size());
    for (auto& [path, info] : _dict) order.push_back(&info);
    // Least started first; among equals the one cached earliest.
    std::sort(order.begin(), order.end(), [](const ClipInfo* a, const ClipInfo* b) {
        return a->Priority() != b->Priority() ? a->Priority() < b->Priority() : a->Order() < b->Order();
    });
    for (ClipInfo* info : order) {
        if (static_cast<int>(_dict.size()) <= target) break;
        if (info->IsPlaying()) break;
        // Copied so that the key outlives the entry; `info` is dangling once the erase is done.
        const std::string path = info->Path();
        _dict.erase(path);
    }
}

// Removes entries even while their clips play, unlike the sweep above.
void CacheAudio::Clear() { _dict.clear(); }

}  // namespace Korvane::Core::Audio
