#pragma once
// The update-available popup, from a view template named in the settings asset
// "Korvane/UpdateNotifySettings". Nothing in the game calls it yet.
//
//   UpdateNotifyHelper::ShowPopup([](UpdateNotifyHelper::EResult r) { ... });
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

namespace Korvane::Core {

class UpdateNotifyHelper {
public:
    enum class EResult { Update = 1, NotNow = 2 };
    using HideCallback = std::function<void(EResult)>;

    // Shows the popup; `onHideCallback` gets the user's answer once, or NotNow at once when the
    // popup cannot be shown or is already showing.
    static void ShowPopup(HideCallback onHideCallback);
    // Hides a showing popup without calling its callback.
    static void HidePopup();

    static bool IsVisiblePopup() { return _isVisiblePopup; }
    static void SetIsVisiblePopup(bool value) { _isVisiblePopup = value; }

    // Forgets the held view (tests).
    static void ResetStatics();

private:
    static bool TryLoadView();
    static inline bool _isVisiblePopup = false;
};

// What an update popup's view implements.
class IUpdateNotifyPopupView {
public:
    virtual ~IUpdateNotifyPopupView() = default;
    virtual void Show(std::function<void(UpdateNotifyHelper::EResult)> onCloseCallback) = 0;
    virtual void Hide() = 0;
};

class UpdateNotifySettings : public engine::SettingsAsset {
public:
    static constexpr const char* SettingsPath = "Korvane/UpdateNotifySettings";

    // The asset, or none.
    static std::shared_ptr<UpdateNotifySettings> Load();
    const std::string& ViewPrefabPath() const { return _viewPrefabPath; }

    void Reflect(engine::FieldVisitor& v) override;
    std::string _viewPrefabPath;
};

}  // namespace Korvane::Core
