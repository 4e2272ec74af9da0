#pragma once
// The developers' ad test panel (development builds): the loading screen opens it when three or
// more fingers touch the screen. Its buttons call the ad manager directly, without the pacing
// rules, and write each call and its answer into the panel's log. Template: "AdTestUI".
#include <string>

#include "engine/ui/UI.h"
#include "toolkit/UIv2/UIBase.h"

namespace Korvane::Ads {

class AdTestUI : public Korvane::UIv2::UIBase {
public:
    static constexpr const char* PATH = "AdTestUI";

    // Opens the panel unless one is open.
    static void Create();
    static AdTestUI* Current();

    void Start() override;
    void OnDestroy() override;
    void OnButtonEvent(engine::Button* button) override;
    void Reflect(engine::FieldVisitor& v) override;

    void OnShowBanner();
    void OnHideBanner();
    void OnShowInterstitial();
    void OnShowRewardVideo();
    void OnClearLog();
    void OnClose();
    void AppendLog(const std::string& text);
    std::string LogText() const;

    engine::Ref<engine::Text> _log;
    engine::Ref<engine::Button> BTN_ShowBanner;
    engine::Ref<engine::Button> BTN_HideBanner;
    engine::Ref<engine::Button> BTN_ShowInterstitial;
    engine::Ref<engine::Button> BTN_ShowRewardVideo;
    engine::Ref<engine::Button> BTN_ClearLog;
    engine::Ref<engine::Button> BTN_Close;

private:
    std::string _text;  // the log, also without a label
};

}  // namespace Korvane::Ads
