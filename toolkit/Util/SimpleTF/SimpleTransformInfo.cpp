/*
 * Registers the keyed component and reflects Key alone, since a pose's position, rotation and
 * scale come from its object's transform.
 */
#include "toolkit/Util/SimpleTF/SimpleTransformInfo.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Util::SimpleTF {

ENGINE_REGISTER_COMPONENT(SimpleTransformInfo, "Korvane::Util::SimpleTF::SimpleTransformInfo");

void SimpleTransformInfo::Reflect(engine::FieldVisitor& v) { v.Field("Key", Key); }

}  // namespace Korvane::Util::SimpleTF
