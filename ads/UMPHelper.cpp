#include "ads/UMPHelper.h"

#include <cstdlib>
#include <memory>

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/FileSaveUtil.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "platform/StandIn.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Korvane::Ads {

namespace {

using platform::ads::ump::ConsentForm;
using platform::ads::ump::ConsentInformation;
using Funnel = UMPHelper::EFunnelType;

Korvane::Util::LogClassPrinter& Printer() {
    static Korvane::Util::LogClassPrinter printer("UMPHelper", "ff6347");
    return printer;
}
Korvane::Util::FuncLogPrinter& Fp(const char* func) { return Printer().GetFuncPrinter(func); }

// Calls `fn` once: with the SDK's answer, or with `onTimeOut` when none came in time.
template <class... A>
struct Once {
    std::function<void(A...)> fn;
    bool done = false;
    void operator()(A... a) {
        if (done) return;
        done = true;
        auto f = std::move(fn);
        if (f) f(a...);
    }
};

Funnel AfterCanRequest(UMPHelper::ConsentStatus s) {
    switch (s) {
        case UMPHelper::ConsentStatus::NotRequired: return Funnel::ump_0221_notrequired;
        case UMPHelper::ConsentStatus::Obtained: return Funnel::ump_0221_obtained;
        case UMPHelper::ConsentStatus::Required: return Funnel::ump_0221_required;
        default: return Funnel::ump_0221_unknown;
    }
}

Funnel AfterForm(UMPHelper::ConsentStatus s) {
    switch (s) {
        case UMPHelper::ConsentStatus::NotRequired: return Funnel::ump_0331_notrequired;
        case UMPHelper::ConsentStatus::Obtained: return Funnel::ump_0331_obtained;
        case UMPHelper::ConsentStatus::Required: return Funnel::ump_0331_required;
        default: return Funnel::ump_0331_unknown;
    }
}

}  // namespace

const char* UMPHelper::ToString(EFunnelType type) {
    switch (type) {
        case Funnel::ump_0100_call_init: return "ump_0100_call_init";
        case Funnel::ump_0110_call_update: return "ump_0110_call_update";
        case Funnel::ump_0111_callback_update: return "ump_0111_callback_update";
        case Funnel::ump_0112_update_haserror: return "ump_0112_update_haserror";
        case Funnel::ump_0113_done_update: return "ump_0113_done_update";
        case Funnel::ump_0200_callback_init: return "ump_0200_callback_init";
        case Funnel::ump_0210_failed_init: return "ump_0210_failed_init";
        case Funnel::ump_0220_canrequestads: return "ump_0220_canrequestads";
        case Funnel::ump_0221_notrequired: return "ump_0221_notrequired";
        case Funnel::ump_0221_obtained: return "ump_0221_obtained";
        case Funnel::ump_0221_required: return "ump_0221_required";
        case Funnel::ump_0221_unknown: return "ump_0221_unknown";
        case Funnel::ump_0300_call_showpopup: return "ump_0300_call_showpopup";
        case Funnel::ump_0310_callback_shopopup: return "ump_0310_callback_shopopup";
        case Funnel::ump_0320_haserror: return "ump_0320_haserror";
        case Funnel::ump_0330_isok: return "ump_0330_isok";
        case Funnel::ump_0331_notrequired: return "ump_0331_notrequired";
        case Funnel::ump_0331_obtained: return "ump_0331_obtained";
        case Funnel::ump_0331_required: return "ump_0331_required";
        case Funnel::ump_0331_unknown: return "ump_0331_unknown";
    }
    return "";
}

// --- the step ---------------------------------------------------------------------------------

void UMPHelper::RunUMPProc(std::function<void()> doneCallback) {
    auto& fp = Fp("RunUMPProc");
    fp.Begin();
    fp.Call("Init");
    // Start-up waits for this: whatever happens below, it runs once.
    auto done = std::make_shared<Once<>>();
    done->fn = [doneCallback = std::move(doneCallback)] {
        MarkedAsNotFirst();
        if (doneCallback) doneCallback();
    };
    SendFunnelEvent(Funnel::ump_0100_call_init);
    Init([done](bool result) {
        Fp("RunUMPProc").Callback("Init", engine::Format("Result: {0},  consentStatus: {1}", result,
                                                         platform::ads::ump::Name(Status())));
        SendFunnelEvent(Funnel::ump_0200_callback_init);
        if (!result) {
            SendFunnelEvent(Funnel::ump_0210_failed_init);
            (*done)();
            return;
        }
        if (!CanRequestAds()) {
            Fp("RunUMPProc").Call("LoadAndShowConsentFormIfRequired");
            SendFunnelEvent(Funnel::ump_0300_call_showpopup);
            LoadAndShowConsentFormIfRequired([done](std::optional<FormError> error) {
                OnDismissed(error, [done] { (*done)(); });
            });
            return;
        }
        SendFunnelEvent(Funnel::ump_0220_canrequestads);
        SendFunnelEvent(AfterCanRequest(Status()));
        (*done)();
    });
}

void UMPHelper::OnDismissed(const std::optional<FormError>& error, const std::function<void()>& done) {
    auto& fp = Fp("RunUMPProc");
    fp.Callback("LoadAndShowConsentFormIfRequired");
    SendFunnelEvent(Funnel::ump_0310_callback_shopopup);
    if (error) {
        SendFunnelEvent(Funnel::ump_0320_haserror);
        fp.Error("Failed to load or show consent form");
    } else {
        SendFunnelEvent(Funnel::ump_0330_isok);
        SendFunnelEvent(AfterForm(Status()));
        fp.Log(engine::Format("consentStatus: {0}", platform::ads::ump::Name(Status())));
    }
    fp.Log("LoadAndShowConsentFormIfRequired. Done");
    done();
}

void UMPHelper::Init(std::function<void(bool)> doneCallback) {
    auto& fp = Fp("Init");
    if (_isInited) {
        fp.Stop("Already inited");
        if (doneCallback) doneCallback(true);
        return;
    }
    platform::ads::ump::ConsentRequestParameters request;
    if (Korvane::BuildTools::BuildSetting::IS_DEV()) {
        ConsentInformation::Reset();
        fp.Proc("FOR DEV");
        platform::ads::ump::ConsentDebugSettings debug;
        debug.Geography = platform::ads::ump::DebugGeography::EEA;
        if (const char* id = std::getenv(TEST_DEVICE_ENV); id && *id) debug.TestDeviceHashedIds.emplace_back(id);
        request.DebugSettings = debug;
        request.TagForUnderAgeOfConsent = false;
    } else {
        fp.Proc("FOR RELEASE");
    }

    fp.Call("ConsentInformation.Update");
    SendFunnelEvent(Funnel::ump_0110_call_update);
    auto answer = std::make_shared<Once<std::optional<FormError>>>();
    answer->fn = [doneCallback = std::move(doneCallback)](std::optional<FormError> error) {
        Fp("Init").Callback("ConsentInformation.Update");
        SendFunnelEvent(Funnel::ump_0111_callback_update);
        if (error) {
            if (error->Message.find("Failed to read publisher's account configuration") == std::string::npos)
                engine::Debug::LogError("[Korvane.UMPHelper.UpdateConsentStatus] Failed to get the consent info: " +
                                        error->Message);
            SendFunnelEvent(Funnel::ump_0112_update_haserror);
            if (doneCallback) doneCallback(false);
            return;
        }
        SendFunnelEvent(Funnel::ump_0113_done_update);
        _isInited = true;
        if (doneCallback) doneCallback(true);
    };
    ConsentInformation::Update(request, [answer](std::optional<FormError> error) { (*answer)(std::move(error)); });
    platform::AnswerLater(SDK_ANSWER_TIMEOUT_SECONDS, [answer] {
        (*answer)(FormError{-1, "The consent SDK did not answer the information update"});
    });
}

void UMPHelper::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed) {
    auto& fp = Fp("LoadAndShowConsentFormIfRequired");
    if (CanRequestAds()) {
        fp.Stop("true == canRequestAds");
        if (onDismissed) onDismissed(std::nullopt);
        return;
    }
    auto dismissed = std::make_shared<Once<std::optional<FormError>>>();
    dismissed->fn = std::move(onDismissed);
    // Only the load is timed: a form on screen waits for the user.
    auto loadAnswered = std::make_shared<bool>(false);
    fp.Call("ConsentForm.Load");
    ConsentForm::Load([dismissed, loadAnswered](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
        if (*loadAnswered) return;
        *loadAnswered = true;
        Fp("LoadAndShowConsentFormIfRequired").Callback("ConsentForm.Load");
        if (error || !form) {
            const FormError e = error ? *error : FormError{-1, "no form"};
            engine::Debug::Log("[Korvane.UMPHelper.LoadAndShowConsentFormIfRequired] Failed to load the form: " +
                               e.Message);
            (*dismissed)(e);
            return;
        }
        form->Show([dismissed, form](std::optional<FormError> showError) { (*dismissed)(std::move(showError)); });
    });
    platform::AnswerLater(SDK_ANSWER_TIMEOUT_SECONDS, [dismissed, loadAnswered] {
        if (*loadAnswered) return;
        *loadAnswered = true;
        engine::Debug::Log(
            "[Korvane.UMPHelper.LoadAndShowConsentFormIfRequired] Failed to load the form: no answer from the SDK");
        (*dismissed)(FormError{-1, "The consent SDK did not answer the form load"});
    });
}

// --- state ------------------------------------------------------------------------------------

UMPHelper::ConsentStatus UMPHelper::Status() { return ConsentInformation::Status(); }

bool UMPHelper::CanRequestAds() {
    if (!_isInited) {
        engine::Debug::LogError(
            "[Korvane.UMPHelper.CanRequestAds] You must first initialize the UMPHelper class and then use the features.");
        return false;
    }
    return HasConsentForAds();
}

bool UMPHelper::HasConsentForAds() {
    if (!_isInited) return false;
    const ConsentStatus s = Status();
    return s == ConsentStatus::NotRequired || s == ConsentStatus::Obtained;
}

bool UMPHelper::IsNotRequiredStatus() { return Status() == ConsentStatus::NotRequired; }

// Any marker file, even one that no longer reads, means an earlier run got this far.
bool UMPHelper::IsFirst() {
    using Korvane::Core::FileSaveUtil;
    FileSaveUtil::LoadStatus status = FileSaveUtil::LoadStatus::Missing;
    FileSaveUtil::Load(SAVE_FILE_NAME, true, true, status);
    return status == FileSaveUtil::LoadStatus::Missing;
}

void UMPHelper::MarkedAsNotFirst() { Korvane::Core::FileSaveUtil::Save(SAVE_FILE_NAME, NOT_FIRST, true, true); }

void UMPHelper::SendFunnelEvent(EFunnelType type) {
    if (!IsFirst()) return;
    using namespace Korvane::Core::AnalyticsV2;
    AnalyticsSender::FunnelEvent().SendFunnelEvent(Handlers::EFunnelCategory::Normal, Handlers::EFunnelAction::Start,
                                                   ToString(type));
}

void UMPHelper::ResetForTests() { _isInited = false; }

}  // namespace Korvane::Ads
