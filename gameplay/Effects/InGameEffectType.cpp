/*
 * Hands the engine's reflection a text name for each value of the two effect enums, as a side
 * effect of initialising two file-local constants during static initialisation.
 */
#include "gameplay/Effects/InGameEffectType.h"

#include "engine/resources/Reflect.h"

namespace Ashgrove {

namespace {
const bool kEffectNames = engine::RegisterEnumNames<InGameEffectType>({
    {"Unknown", InGameEffectType::Unknown},
    {"ItemEffect", InGameEffectType::ItemEffect},
    {"Bubble", InGameEffectType::Bubble},
    {"LevelUp", InGameEffectType::LevelUp},
    {"Shield", InGameEffectType::Shield},
    {"ShieldAttack", InGameEffectType::ShieldAttack},
    {"EventItemEffect", InGameEffectType::EventItemEffect},
});
// The list is written by hand, so an ink colour added to the enum needs a row here too before its
// name is registered.
const bool kInkNames = engine::RegisterEnumNames<InkColorType>({
    {"Blue", InkColorType::Blue},
    {"Green", InkColorType::Green},
    {"Orange", InkColorType::Orange},
    {"Pink", InkColorType::Pink},
    {"Red", InkColorType::Red},
    {"White", InkColorType::White},
    {"Yellow", InkColorType::Yellow},
    {"Purple", InkColorType::Purple},
    {"Black", InkColorType::Black},
    {"Rainbow", InkColorType::Rainbow},
    {"Brown", InkColorType::Brown},
});
}  // namespace

}  // namespace Ashgrove
