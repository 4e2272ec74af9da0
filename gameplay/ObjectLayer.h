#pragma once
// The physics layers that contacts are told apart by, resolved by name once per play scene.

namespace Ashgrove {

class ObjectLayer {
public:
    // Resolves the six layer names (a name the project lacks gives -1) and sets the play
    // field's collision matrix.
    static void SetLayer();
    // Only pairs that something reacts to are tested: head with head, body and wall; mouth and
    // magnet with items; an enemy's sensor with heads and items.
    static void SetCollisionMatrix();

    static int HeadPartLayerID() { return _headPartLayerID; }
    static int BodyPartLayerID() { return _bodyPartLayerID; }
    static int WallLayerID() { return _wallLayerID; }
    static int GameItemLayerID() { return _gameItemLayerID; }
    static int MagnetColliderLayerID() { return _magnetColliderLayerID; }
    static int EatColliderLayerID() { return _eatColliderLayerID; }

private:
    static inline int _headPartLayerID = -1;
    static inline int _bodyPartLayerID = -1;
    static inline int _wallLayerID = -1;
    static inline int _gameItemLayerID = -1;
    static inline int _magnetColliderLayerID = -1;
    static inline int _eatColliderLayerID = -1;
};

}  // namespace Ashgrove
