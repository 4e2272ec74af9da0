/*
 * Registers the empty marker component with the engine under its qualified name.
 */
#include "appcore/Scenes/Menu.h"

#include "engine/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Korvane::Core::Menu, "Korvane::Core::Menu");
