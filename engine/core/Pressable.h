#pragma once
// Something a player can press (buttons); the automation script presses through this.
#include <string>

namespace engine {

class IPressable {
public:
    virtual ~IPressable() = default;
    // False with a reason when a player could not press it now (inactive, not interactable, hidden).
    virtual bool CanPress(std::string& whyNot) const = 0;
    // Runs exactly what a real tap on it runs.
    virtual void Press() = 0;
};

}  // namespace engine
