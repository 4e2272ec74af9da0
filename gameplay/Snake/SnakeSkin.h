#pragma once
// The snake's view of a skin: the shapes per transformation level, material, effects and ink.
// Every accessor takes a null skin (a draw that found nothing) and answers with nothing.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "gameplay/Effects/InGameEffectType.h"

namespace Ashgrove::Skin {
class SkinItem;
}

namespace Ashgrove::SnakeSkin {

using SkinPtr = std::shared_ptr<Skin::SkinItem>;

const engine::MeshShape* HeadMesh(const SkinPtr& skin, int level);
const engine::MeshShape* BodyMesh(const SkinPtr& skin, int level);
const engine::MeshShape* TailMesh(const SkinPtr& skin, int level);
std::shared_ptr<engine::Material> Material(const SkinPtr& skin);
std::shared_ptr<engine::Template> HeadFX(const SkinPtr& skin);
std::shared_ptr<engine::Template> TailFX(const SkinPtr& skin);
// Rainbow without a skin.
InkColorType Ink(const SkinPtr& skin);

}  // namespace Ashgrove::SnakeSkin
