#pragma once
// The shipped HUD templates in a fresh world, with the overlay singletons and hooks forgotten.
#include "screens/CountDownView.h"
#include "screens/UI/FadeView.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/ReviveAd.h"
#include "tests/toolkit/ToolkitUiFixture.h"
#include "toolkit/Util/ObjectUtil.h"
#include "toolkit/Util/SimpleLoading.h"

namespace hud_test {

class HudTest : public toolkit_test::ToolkitUiTest {
protected:
    void SetUp() override {
        ToolkitUiTest::SetUp();
        Forget();
    }
    void TearDown() override {
        Forget();
        ToolkitUiTest::TearDown();
    }
    static void Forget() {
        Ashgrove::UI::FadeView::ResetForTests();
        Ashgrove::CountDownView::ResetForTests();
        Ashgrove::UI::InGameSource::Reset();
        Ashgrove::UI::InGameLinks::Reset();
        Ashgrove::ReviveAd::Override = nullptr;
        Korvane::Util::SimpleLoading::ResetForTests();
    }
    template <class T>
    static T* Load(const char* path) {
        return Korvane::Util::ObjectUtil::LoadAndInstantiate<T>(path, nullptr);
    }
    // Frames of kDt until `seconds` of scaled time have passed.
    static void Seconds(double seconds) { Frame(static_cast<int>(seconds / kDt + 0.5)); }
};

}  // namespace hud_test
