#pragma once
// Name binding for generated screens: a field named BTN_TapToStart binds to the descendant
// object named "BTN_TapToStart" (its component of the field's type; GO_ fields take the object).
// CLS_ fields are nested records whose own fields bind inside the child of that name; LIST_
// fields bind the children named FIELD_0, FIELD_1, ... or else the children of the child FIELD.
// Only fields still unset (lists still empty) are bound. Templates bind every component they
// create; code that builds a screen by hand calls BindByName itself.
#include <string>
#include <string_view>

namespace engine {

class Component;

// True when the field name carries one of the binding prefixes.
bool IsBindPrefixed(std::string_view fieldName);

// Binds `screen`'s prefixed fields from the descendants of its object. Each part that cannot be
// found is an error ("<context>: field 'BTN_X': no child named 'BTN_X'"), logged when `log` is
// set; `context` defaults to the object's path and the component's type. False if any failed.
bool BindByName(Component& screen, const std::string& context = {}, bool log = true);

}  // namespace engine
