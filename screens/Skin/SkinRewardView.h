#pragma once
// The full-screen new-skin popup: the skin under a turning halo, then either claim (for a
// rewarded video) and no-thanks, or, in its tap-to-continue form, one tap to go on.
#include <functional>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class SkinRewardView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_Claim;
    engine::Ref<engine::Button> BTN_NoThanks;
    engine::Ref<engine::Button> BTN_TapToContinue;
    engine::Ref<engine::Image> IMG_BG;
    engine::Ref<engine::Image> IMG_SkinBG;
    engine::Ref<engine::Image> IMG_Halo;
    engine::Ref<engine::Image> IMG_Skin;
    engine::Ref<engine::TMP_Text> TMP_Desc;
    engine::Ref<engine::TMP_Text> TMP_Nothanks;

    void Reflect(engine::FieldVisitor& v) override;
};

class SkinRewardView : public SkinRewardView_Base {
public:
    engine::Ref<engine::RectTransform> _rectTF;

    void Show(std::shared_ptr<engine::Sprite> skinPreview, std::function<void()> callback, bool showTap = false);
    void OnButtonEvent(engine::Button* button) override;

    void Reflect(engine::FieldVisitor& v) override;

private:
    std::function<void()> _callback;
};

}  // namespace Ashgrove
