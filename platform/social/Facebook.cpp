/*
 * Plays the part of the Facebook SDK on one shared state, reached through S(). Init counts the
 * request, journals it and leaves its completion to AnswerLater, while the other setters change
 * the state and journal at once.
 */
#include "platform/social/Facebook.h"

#include "engine/runtime/PlatformConfig.h"
#include "platform/StandIn.h"

namespace platform::social {

namespace {
struct State {
    bool scriptRead = false;
    bool initialized = false;
    bool tracking = false;
    int activations = 0;
    int inits = 0;
};
State& S() {
    static State s;
    // Read on first access rather than at construction: Reset clears scriptRead by assigning a
    // fresh State, so the next access reads the section again.
    if (!s.scriptRead) {
        s.scriptRead = true;
        s.initialized = SectionFlag(engine::PlatformConfig::Section(FB::SectionName), "initialised", false);
    }
    return s;
}
// The comma expression registers the section during static initialisation; true merely gives the
// constant its value.
const bool g_registered = (engine::PlatformConfig::RegisterSection(FB::SectionName), true);
}  // namespace

bool FB::IsInitialized() { return S().initialized; }

void FB::Init(std::function<void()> onInitComplete) {
    const auto& section = engine::PlatformConfig::Section(SectionName);
    ++S().inits;
    if (SectionFlag(section, "neverInitialises", false)) {
        SdkJournal().Record("Facebook", "Init", {{"scripted", "never initialises"}});
        // Leaving before AnswerLater means the callback is dropped, though the attempt has already
        // been counted.
        return;
    }
    SdkJournal().Record("Facebook", "Init");
    AnswerLater(SectionNumber(section, "initDelaySeconds", 0), [cb = std::move(onInitComplete)] {
        // Set before the callback runs, so that code in it sees IsInitialized() return true.
        S().initialized = true;
        SdkJournal().Record("Facebook", "InitComplete");
        if (cb) cb();
    });
}

void FB::ActivateApp() {
    ++S().activations;
    SdkJournal().Record("Facebook", "ActivateApp");
}

void FB::SetAdvertiserTrackingEnabled(bool enabled) {
    S().tracking = enabled;
    SdkJournal().Record("Facebook", "SetAdvertiserTrackingEnabled", {{"enabled", enabled}});
}

bool FB::AdvertiserTrackingEnabled() { return S().tracking; }
int FB::ActivateCount() { return S().activations; }
int FB::InitCount() { return S().inits; }
void FB::Reset() { S() = State{}; }

}  // namespace platform::social
