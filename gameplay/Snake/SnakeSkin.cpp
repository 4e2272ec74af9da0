/*
 * Forwards each question about a skin to the skin item and keeps the null check in one place, so
 * callers need none of their own. The level is passed on as given, without a range check here.
 */
#include "gameplay/Snake/SnakeSkin.h"

#include "gameplay/Skin/SkinItem.h"

namespace Ashgrove::SnakeSkin {

const engine::MeshShape* HeadMesh(const SkinPtr& skin, int level) { return skin ? skin->GetHeadMesh(level) : nullptr; }
const engine::MeshShape* BodyMesh(const SkinPtr& skin, int level) { return skin ? skin->GetBodyMesh(level) : nullptr; }
const engine::MeshShape* TailMesh(const SkinPtr& skin, int level) { return skin ? skin->GetTailMesh(level) : nullptr; }
std::shared_ptr<engine::Material> Material(const SkinPtr& skin) { return skin ? skin->Material() : nullptr; }
std::shared_ptr<engine::Template> HeadFX(const SkinPtr& skin) { return skin ? skin->HeadFX() : nullptr; }
std::shared_ptr<engine::Template> TailFX(const SkinPtr& skin) { return skin ? skin->TailFX() : nullptr; }
// An ink type has no null to return, so a missing skin needs a real value.
InkColorType Ink(const SkinPtr& skin) { return skin ? skin->InkColorType() : InkColorType::Rainbow; }

}  // namespace Ashgrove::SnakeSkin
