/*
 * Looks up the layer ids by name and then sets which of those layers may touch. The ids are static
 * and stay -1 until SetLayer has run, so SetLayer must come before any use of them.
 */
#include "gameplay/ObjectLayer.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace Ashgrove {

void ObjectLayer::SetLayer() {
    using engine::LayerMask;
    _headPartLayerID = LayerMask::NameToLayer("Head Part");
    _bodyPartLayerID = LayerMask::NameToLayer("Body Part");
    _wallLayerID = LayerMask::NameToLayer("Wall");
    _gameItemLayerID = LayerMask::NameToLayer("GameItem");
    _magnetColliderLayerID = LayerMask::NameToLayer("Magnet Collider");
    _eatColliderLayerID = LayerMask::NameToLayer("Eat Collider");
    // Has to follow the lookups, because the matrix is built from the stored ids.
    SetCollisionMatrix();
}

void ObjectLayer::SetCollisionMatrix() {
    using engine::LayerMask;
    using engine::Physics;
    const int sensor = LayerMask::NameToLayer("Enemy Sensor");
    const int layers[] = {_headPartLayerID, _bodyPartLayerID, _wallLayerID, _gameItemLayerID,
                          _magnetColliderLayerID, _eatColliderLayerID, sensor};
    // Switches off every pair among the seven layers first, so only the pairs allowed below
    // remain; pairs with a layer outside this list keep their setting. A missing layer is -1 and
    // is skipped.
    for (int a : layers)
        for (int b : layers)
            if (a >= 0 && b >= 0) Physics::IgnoreLayerCollision(a, b, true);
    auto allow = [](int a, int b) {
        if (a >= 0 && b >= 0) Physics::IgnoreLayerCollision(a, b, false);
    };
    allow(_headPartLayerID, _headPartLayerID);
    allow(_headPartLayerID, _bodyPartLayerID);
    allow(_headPartLayerID, _wallLayerID);
    allow(_eatColliderLayerID, _gameItemLayerID);
    allow(_magnetColliderLayerID, _gameItemLayerID);
    allow(sensor, _gameItemLayerID);
    allow(sensor, _headPartLayerID);
}

}  // namespace Ashgrove
