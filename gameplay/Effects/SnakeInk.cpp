/*
 * Recolours and rescales an ink splash through three lists of references that Reflect exposes by
 * field name; empty references are skipped.
 */
#include "gameplay/Effects/SnakeInk.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(SnakeInk, "Ashgrove::SnakeInk");

void SnakeInk::SetColor(const engine::Color& color) {
    for (auto& p : _particles)
        if (p) p->main().startColor = color;
    static engine::MaterialPropertyBlock block;  // kept: its lists are reused
    for (auto& r : _tintRenderers) {
        if (!r) continue;
        // The one static block serves every renderer, so it is loaded from this renderer before
        // _Color is set and written back.
        r->GetPropertyBlock(block);
        block.SetColor("_Color", color);
        r->SetPropertyBlock(block);
    }
}

void SnakeInk::SetScale(const engine::Vector3& scale) {
    for (auto& t : _useScaleTF)
        if (t) t->SetLocalScale(scale);
}

void SnakeInk::Reflect(engine::FieldVisitor& v) {
    v.Field("_particles", _particles);
    v.Field("_useScaleTF", _useScaleTF);
    v.Field("_tintRenderers", _tintRenderers);
}

}  // namespace Ashgrove
