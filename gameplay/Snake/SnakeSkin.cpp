#include "gameplay/Snake/SnakeSkin.h"

#if __has_include("screens/Skin/SkinItem.h")
#include "screens/Skin/SkinItem.h"
#define ASHGROVE_SNAKE_HAS_SKINS 1
#endif

namespace Ashgrove::SnakeSkin {

#ifdef ASHGROVE_SNAKE_HAS_SKINS
const engine::MeshShape* HeadMesh(const SkinPtr& skin, int level) { return skin ? skin->GetHeadMesh(level) : nullptr; }
const engine::MeshShape* BodyMesh(const SkinPtr& skin, int level) { return skin ? skin->GetBodyMesh(level) : nullptr; }
const engine::MeshShape* TailMesh(const SkinPtr& skin, int level) { return skin ? skin->GetTailMesh(level) : nullptr; }
std::shared_ptr<engine::Material> Material(const SkinPtr& skin) { return skin ? skin->Material() : nullptr; }
std::shared_ptr<engine::Template> HeadFX(const SkinPtr& skin) { return skin ? skin->HeadFX() : nullptr; }
std::shared_ptr<engine::Template> TailFX(const SkinPtr& skin) { return skin ? skin->TailFX() : nullptr; }
InkColorType Ink(const SkinPtr& skin) { return skin ? skin->InkColorType() : InkColorType::Rainbow; }
#else
// Until the skin catalogue is part of the build every snake wears its template's look.
const engine::MeshShape* HeadMesh(const SkinPtr&, int) { return nullptr; }
const engine::MeshShape* BodyMesh(const SkinPtr&, int) { return nullptr; }
const engine::MeshShape* TailMesh(const SkinPtr&, int) { return nullptr; }
std::shared_ptr<engine::Material> Material(const SkinPtr&) { return nullptr; }
std::shared_ptr<engine::Template> HeadFX(const SkinPtr&) { return nullptr; }
std::shared_ptr<engine::Template> TailFX(const SkinPtr&) { return nullptr; }
InkColorType Ink(const SkinPtr&) { return InkColorType::Rainbow; }
#endif

}  // namespace Ashgrove::SnakeSkin
