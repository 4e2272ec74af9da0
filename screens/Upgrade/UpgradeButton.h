#pragma once
// One of the lobby's three permanent-upgrade buttons (extra start level, speed, item strength).
// A level costs 800 coins more for every level already bought; when the coins are short the same
// button offers the level for one rewarded video.
#include <memory>

#include "appcore/Statics/Data.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Ashgrove {

class UpgradeButton : public engine::Behaviour {
public:
    using EUpgradeType = Korvane::Statics::EUpgradeType;

    static constexpr int UPGRADE_MULTIPLY_VALUE = 800;
    static constexpr float UPGRADE_INTERVAL = 0.1f;
    // The next-level text's colour while affordable (the RGB bytes 28, 216, 255).
    static constexpr engine::Color kAffordableInfoColor{0.10980392f, 0.84705883f, 1.0f, 1.0f};

    // The type's count in the progress record (0 for Unknown), and the price of its next level.
    static int CountOf(EUpgradeType type);
    static int PriceOf(EUpgradeType type) { return UPGRADE_MULTIPLY_VALUE * CountOf(type) + UPGRADE_MULTIPLY_VALUE; }

    void Refresh(int coin);
    bool IsAffordable(int coin) const;
    void TryUpgrade();

    bool OnInterval() const { return _onInterval; }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

    EUpgradeType _type = EUpgradeType::Unknown;
    engine::Ref<engine::Button> _mainButton;
    engine::Ref<engine::Text> _priceTMP;
    engine::Ref<engine::Text> _nextInfoTMP;
    engine::Ref<engine::Image> _moneyIconImage;
    engine::Ref<engine::Image> _adIconImage;
    engine::Ref<engine::Text> _adFreeTMP;
    std::shared_ptr<engine::Sprite> _baseBG;
    std::shared_ptr<engine::Sprite> _adBG;

private:
    // Count + 1 for the type (and one more level for the lobby's snake for Level).
    static void RaiseCount(EUpgradeType type);
    static void SpawnEffect(EUpgradeType type);
    // Saves the progress record and reads it back, then bounces the button.
    void Finish();
    engine::Routine Co_Interval();

    bool _onInterval = false;
    engine::EventToken _coinToken = 0;
    engine::EventToken _clickToken = 0;
};

}  // namespace Ashgrove
