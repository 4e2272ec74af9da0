/*
 * Holds one consent status for the process and moves it by scripted or player-given answers.
 * ConsentInformation::Update and ConsentForm::Show pick their error from the script when called,
 * but touch the status only when the answer runs; CanRequestAds reads whatever stands at that
 * moment. Answers remember the generation they were asked in, and ResetStandIn raises it so that
 * pending ones are dropped. ConsentInformation::Reset clears the status alone and lets pending
 * answers through.
 */
#include "platform/ads/Ump.h"

#include "engine/runtime/PlatformConfig.h"
#include "platform/StandIn.h"
#include "platform/ads/AdsStandIn.h"
#include "platform/ads/DesktopAdDialog.h"

namespace platform::ads::ump {

namespace {

using Json = nlohmann::ordered_json;

const bool g_sectionRegistered = [] {
    engine::PlatformConfig::RegisterSection(ConsentInformation::SectionName);
    return true;
}();

struct State {
    int generation = 0;
    ConsentStatus status = ConsentStatus::Unknown;
    int updates = 0;
    int shows = 0;
};
State& S() {
    static State s;
    return s;
}

const Json& Section() {
    const Json& s = engine::PlatformConfig::Section(ConsentInformation::SectionName);
    CheckKeys(ConsentInformation::SectionName, s,
              {"status", "updateError", "neverAnswers", "formLoadError", "formShowError", "formResult", "delaySeconds"});
    return s;
}

// Compares with the exact text of Name, case included, so "required" does not match and gives the
// fallback. The fallback differs by caller: NotRequired for an update, Obtained for a form.
ConsentStatus StatusOf(const std::string& name, ConsentStatus fallback) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                            ConsentStatus::Obtained})
        if (name == Name(s)) return s;
    return fallback;
}

// The delay is read when the request is made, so a later change to the section does not move an
// answer already queued.
void Answer(std::function<void()> fn) {
    const int generation = S().generation;
    Later(SectionNumber(Section(), "delaySeconds", 0), [generation, fn = std::move(fn)] {
        if (generation == S().generation) fn();
    });
}

// The message itself is the switch: "offline" gives an error with code 1 and that text, while a
// key without text means success.
std::optional<FormError> ScriptedError(const char* key) {
    const std::string message = SectionText(Section(), key, "");
    if (message.empty()) return std::nullopt;
    return FormError{1, message};
}

}  // namespace

const char* Name(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "Unknown";
}

void ConsentInformation::Update(const ConsentRequestParameters& request, UpdateCallback onComplete) {
    ++S().updates;
    Json params = {{"tagForUnderAgeOfConsent", request.TagForUnderAgeOfConsent},
                   {"debugGeography", request.DebugSettings
                                          ? static_cast<int>(request.DebugSettings->Geography)
                                          : 0},
                   {"testDevices", request.DebugSettings ? request.DebugSettings->TestDeviceHashedIds.size()
                                                                : 0}};
    AdsJournal().Record("Ump", "Update", std::move(params));
    // The request is already counted and journalled here; the callback is simply dropped and will
    // not run.
    if (SectionFlag(Section(), "neverAnswers", false)) return;
    std::optional<FormError> error = ScriptedError("updateError");
    const ConsentStatus status = StatusOf(SectionText(Section(), "status", ""), ConsentStatus::NotRequired);
    // Obtained outlasts updates: if it is held and the script says Required, it stays, and the
    // journal line shows Obtained, the status in force, not the scripted one.
    Answer([error, status, cb = std::move(onComplete)] {
        // A failed update leaves what the SDK knew before.
        if (!error && S().status != ConsentStatus::Obtained) S().status = status;
        AdsJournal().Record("Ump", "Update.Complete",
                            {{"error", error ? error->Message : ""}, {"status", Name(S().status)}});
        if (cb) cb(error);
    });
}

ConsentStatus ConsentInformation::Status() { return S().status; }

// False for Unknown as well as Required, so it stays false until an update or a form has brought
// one of the two accepted statuses.
bool ConsentInformation::CanRequestAds() {
    return S().status == ConsentStatus::NotRequired || S().status == ConsentStatus::Obtained;
}

// The generation and counters stay. An update still on its way when this runs will therefore set
// the status again once it answers.
void ConsentInformation::Reset() {
    AdsJournal().Record("Ump", "Reset");
    S().status = ConsentStatus::Unknown;
}

int ConsentInformation::UpdateCount() { return S().updates; }

// The callback gets either a form or an error, never both. Loading leaves the consent status
// untouched.
void ConsentForm::Load(LoadCallback onLoad) {
    AdsJournal().Record("Ump", "ConsentForm.Load");
    std::optional<FormError> error = ScriptedError("formLoadError");
    Answer([error, cb = std::move(onLoad)] {
        AdsJournal().Record("Ump", "ConsentForm.Load.Complete", {{"error", error ? error->Message : ""}});
        if (!cb) return;
        if (error)
            cb(nullptr, error);
        else
            cb(std::make_shared<ConsentForm>(), std::nullopt);
    });
}

void ConsentForm::Show(ShowCallback onDismissed) {
    ++S().shows;
    AdsJournal().Record("Ump", "ConsentForm.Show");
    std::optional<FormError> error = ScriptedError("formShowError");
    const ConsentStatus scripted = StatusOf(SectionText(Section(), "formResult", ""), ConsentStatus::Obtained);
    // Shared ending of the scripted and the dialog path. With an error the result is ignored and
    // the old status stays.
    auto dismissed = [error](ConsentStatus result, ShowCallback cb) {
        if (!error) S().status = result;
        AdsJournal().Record("Ump", "ConsentForm.Dismissed",
                            {{"error", error ? error->Message : ""}, {"status", Name(S().status)}});
        if (cb) cb(error);
    };
    // A scripted error goes this way even with the dialog enabled, so a form that fails to show
    // opens no dialog.
    if (error || !DesktopAdDialog::Enabled()) {
        Answer([dismissed, scripted, cb = std::move(onDismissed)]() mutable { dismissed(scripted, std::move(cb)); });
        return;
    }
    // On the desktop the player answers the form. Declining leaves the consent still required.
    const int generation = S().generation;
    // Held by shared pointer so that the nested closures, whose captures are const, can still move
    // the callback out when the answer runs.
    auto cb = std::make_shared<ShowCallback>(std::move(onDismissed));
    // This path bypasses Answer, so neither delaySeconds nor formResult applies, and it must check
    // the generation itself. The number was taken before the dialog opened, so a ResetStandIn
    // while it is on screen also drops the answer.
    DesktopAdDialog::Open(DesktopAdDialog::Kind::Consent, [generation, dismissed, cb](bool consented) {
        AfterFrames(1, [generation, dismissed, cb, consented] {
            if (generation == S().generation)
                dismissed(consented ? ConsentStatus::Obtained : ConsentStatus::Required, std::move(*cb));
        });
    });
}

int ConsentForm::ShowCount() { return S().shows; }

// Puts the raised generation back after the wipe; with State{} alone it would return to 0 and
// answers from that generation would run again.
void ResetStandIn() {
    const int generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
}

}  // namespace platform::ads::ump
