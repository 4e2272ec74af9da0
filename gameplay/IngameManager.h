#pragma once
// The match manager of a play scene. For now a stub with the calls the scene root makes; the
// match manager's own work replaces the bodies.
#include "gameplay/EGameMode.h"

namespace Ashgrove {

class IngameManager {
public:
    virtual ~IngameManager() = default;
    // The manager of the loaded scene (for now one per process).
    static IngameManager* Instance();

    virtual void Init() { ++_initCount; }
    virtual void OnStart() {}
    // One frame of the match while Playing.
    virtual void OnPlaying() { ++_playingFrames; }
    virtual void End(EGameMode mode) { (void)mode; }

    int InitCount() const { return _initCount; }
    int PlayingFrames() const { return _playingFrames; }

private:
    int _initCount = 0;
    int _playingFrames = 0;
};

}  // namespace Ashgrove
