#pragma once
// The contact pass: trigger overlaps between colliders, once per frame.
//
// Each pass refreshes the colliders whose transform moved (transforms tell their colliders, nothing
// is polled), finds the overlapping pairs through a uniform grid (layer matrix and owners filtered
// before any shape test), and calls OnTriggerEnter on every active, enabled behaviour of both objects
// for each pair that did not overlap in the previous pass.
// New pairs are called in the order the colliders were created (lower first, then its partner).
// A collider that is disabled, or whose object is deactivated, leaves its pairs; when it comes back
// while still overlapping, enter fires again at the next pass.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class Physics {
public:
    // Puts the contact pass into the frame loop's contacts phase (again after FrameLoop::ResetSystems).
    static void Install();
    // One contact pass with its callbacks (the frame loop calls it).
    static void RunContactPass();
    // Brings every collider's shape up to date with its transform, without contacts or callbacks.
    static void SyncTransforms();

    // The layer matrix: every pair of layers meets unless told otherwise.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Edge of a grid cell in world units.
    static void SetCellSize(float size);
    static float cellSize();

    // Active colliders on the layers of `layerMask` that overlap the circle (on the x-z plane), where
    // they are now, in creation order. Clears `out` first; returns the count.
    static int OverlapCircle(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& out);

    struct Stats {
        int colliders = 0;        // registered
        int activeColliders = 0;  // in the grid at the last pass
        int pairs = 0;            // overlapping at the last pass
        int newPairs = 0;         // entered at the last pass
        long long passes = 0;
    };
    static Stats stats();

    // Forgets every pair, the layer matrix and the cell size; live colliders stop taking part (tests).
    static void Reset();

private:
    friend class Collider;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
    static void StateChanged(Collider* c);
    static void ShapeChanged(Collider* c);
    static void Moved(Collider* c);
};

}  // namespace engine
