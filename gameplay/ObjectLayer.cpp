#include "gameplay/ObjectLayer.h"

#include "engine/core/Layers.h"

namespace Ashgrove {

void ObjectLayer::SetLayer() {
    using engine::LayerMask;
    _headPartLayerID = LayerMask::NameToLayer("Head Part");
    _bodyPartLayerID = LayerMask::NameToLayer("Body Part");
    _wallLayerID = LayerMask::NameToLayer("Wall");
    _gameItemLayerID = LayerMask::NameToLayer("GameItem");
    _magnetColliderLayerID = LayerMask::NameToLayer("Magnet Collider");
    _eatColliderLayerID = LayerMask::NameToLayer("Eat Collider");
}

}  // namespace Ashgrove
