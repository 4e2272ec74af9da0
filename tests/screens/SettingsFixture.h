#pragma once
// The bars' fixture plus what the settings and onboarding screens touch: the toast, the popup
// notifier, the library's mute preferences, the haptic journal; and taps by screen rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "screens/PopupHelper.h"
#include "tests/screens/BarsFixture.h"
#include "toolkit/Core/Audio/AudioManager.h"
#include "toolkit/Util/STM/SimpleToastMessage.h"

namespace settings_test {

class SettingsTest : public bars_test::BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        Korvane::Util::STM::SimpleToastMessage::ResetForTests();
        Ashgrove::PopupHelper::Reset();
        engine::Haptics::ClearJournal();
        engine::Input::Reset();
        Korvane::Core::Audio::AudioManager::SetIsMuteBGM(false);
        Korvane::Core::Audio::AudioManager::SetIsMuteSFX(false);
        popupToken_ = Ashgrove::PopupHelper::AddListner([this](bool open) { popups.push_back(open); });
    }
    void TearDown() override {
        Ashgrove::PopupHelper::Reset();
        Korvane::Util::STM::SimpleToastMessage::ResetForTests();
        engine::Haptics::ClearJournal();
        engine::Input::Reset();
        Korvane::Core::Audio::AudioManager::SetIsMuteBGM(false);
        Korvane::Core::Audio::AudioManager::SetIsMuteSFX(false);
        BarsTest::TearDown();
    }

    // A finger down and up at the centre of the component's rectangle, as the player taps it.
    static void Tap(const engine::Component* c) {
        ASSERT_NE(c, nullptr);
        const auto* rect = dynamic_cast<const engine::RectTransform*>(c->transform());
        ASSERT_NE(rect, nullptr);
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(rect);
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    template <class T>
    static void Tap(const engine::Ref<T>& c) {
        Tap(static_cast<const engine::Component*>(c.get()));
    }
    // `p` in engine screen pixels (origin bottom-left).
    static void TapAt(const engine::Vector2& p) {
        const engine::Vector2 topLeft{p.x, static_cast<float>(engine::Screen::height()) - p.y};
        engine::Input::InjectPointerDown(topLeft);
        Frame();
        engine::Input::InjectPointerUp(topLeft);
        Frame();
    }
    static void Seconds(double s) { Frame(static_cast<int>(s / kDt + 0.5)); }

    // The message of the toast on screen, empty when none was shown.
    static std::string ToastText() {
        auto* view = Korvane::Util::STM::SimpleToastMessage::View();
        auto* item = view ? view->ItemView() : nullptr;
        return item && item->_tmpMessage ? item->_tmpMessage->text() : std::string();
    }

    std::vector<bool> popups;  // what the popup notifier was told, in order

private:
    engine::EventToken popupToken_ = 0;
};

}  // namespace settings_test
