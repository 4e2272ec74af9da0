#pragma once
// A fresh data folder and world with the shipped resources and the shipped skin sheets, the
// user records loaded, rewarded videos answered by the platform file (paid by default), and
// the skin catalogue and ownership started as at the first play scene of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/FreshEngine.h"
#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Core/User.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "appcore/UserData.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Systems.h"
#include "gameplay/RVRewardManager.h"
#include "screens/PopupHelper.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinShopManager.h"
#include "screens/Skin/SkinShopView.h"
#include "screens/UI/LobbyLinks.h"
#include "tests/appcore/SaveFolderFixture.h"
#include "toolkit/Util/STM/SimpleToastMessage.h"
#include "toolkit/Util/SimpleLoading.h"

namespace skinshop_test {

using Ashgrove::SkinManager;
using Ashgrove::Skin::SkinShopManager;
using Ashgrove::Skin::UI::SkinItemView;
using Ashgrove::Skin::UI::SkinShopView;

class SkinShopTest : public ashgrove_test::SaveFolderFixture {
protected:
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::Debug::SetFilterLogType(engine::LogType::Log);
        ashgrove_test::FreshEngine();
        engine::Screen::SetSize(engine::Screen::kVirtualWidth, engine::Screen::kVirtualHeight);
        engine::PlatformConfig::Clear();
        ResetStatics();
        Korvane::Core::User::Init();
        Ashgrove::UserData::Init();
        engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
        LoadSheet<Korvane::Statics::SkinData>("SkinData_1");
        LoadSheet<Korvane::Statics::SkinShop>("SkinShop_1");
        LoadSheet<Korvane::Statics::ShadowReward>("ShadowReward_1");
    }
    void TearDown() override {
        ResetStatics();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Resources::UnloadAll();
        engine::PlatformConfig::Clear();
        engine::Paths::SetResourcePath("");
        SaveFolderFixture::TearDown();
    }
    static void ResetStatics() {
        SkinShopManager::Reset();
        SkinManager::Reset();
        Korvane::Statics::DataBase::Clear();
        Korvane::Tidewell::Ads::AdsHelper::ResetForTests();
        Korvane::Util::SimpleLoading::ResetForTests();
        Korvane::Util::STM::SimpleToastMessage::ResetForTests();
        Ashgrove::RVRewardManager::ResetForTests();
        Ashgrove::UI::LobbyLinks::Reset();
        Ashgrove::PopupHelper::Reset();
        Korvane::Core::User::Release();
    }
    template <class T>
    static void LoadSheet(const std::string& file) {
        std::string text;
        ASSERT_TRUE(engine::ReadFile(engine::JoinPath(engine::Paths::ResourcePath(), "text/statics/" + file + ".json"), text));
        Korvane::Statics::DataBase::Parse<T>(text);
    }

    // The first play scene of a run: the catalogue, then ownership.
    static void Start() { SkinManager::Init(); }
    // A new run: only what is on disk (files and preferences) is remembered.
    static void Restart() {
        SkinShopManager::Reset();
        SkinManager::Reset();
        engine::PlayerPrefs::Reload();
        Start();
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(kDt);
    }
    static SkinShopView* OpenShop() {
        SkinShopManager::Show();
        Frame();
        return SkinShopManager::View();
    }
    // The skin's tile, its page opened (tiles on hidden pages take no presses, as on screen).
    static SkinItemView* Tile(int skinId) {
        SkinShopView* view = SkinShopManager::View();
        SkinItemView* tile = view ? view->TileOf(skinId) : nullptr;
        if (!tile) return nullptr;
        for (size_t i = 0; i < view->_scrollContentsList.size(); ++i)
            if (tile->transform()->parent() == view->_scrollContentsList[i].get()) view->OpenContents(static_cast<int>(i));
        return tile;
    }
    static bool Active(const engine::GameObject* go) { return go && go->activeSelf(); }
    static bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    template <class T>
    static bool Active(const engine::Ref<T>& r) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return Active(r.get());
        else
            return Active(static_cast<const engine::Component*>(r.get()));
    }
    // The notice on screen; cleared by ClearToast so that "none shown" can be told.
    static std::string ToastText() {
        auto* view = Korvane::Util::STM::SimpleToastMessage::View();
        auto* item = view ? view->ItemView() : nullptr;
        return item && item->_tmpMessage ? item->_tmpMessage->text() : "";
    }
    static void ClearToast() {
        auto* view = Korvane::Util::STM::SimpleToastMessage::View();
        if (auto* item = view ? view->ItemView() : nullptr)
            if (item->_tmpMessage) item->_tmpMessage->SetText("");
    }
    // The skins whose tiles carry the equipped mark.
    static std::vector<int> Marked() {
        std::vector<int> ids;
        if (SkinShopView* view = SkinShopManager::View())
            for (const auto& [rowId, tile] : view->Tiles())
                if (tile && Active(tile->GO_check_line)) ids.push_back(tile->SkinId());
        return ids;
    }
    // The answer the platform file gives to every rewarded video.
    static void Rewarded(const std::string& answer) {
        engine::PlatformConfig::Set({{"ads", {{"rewarded", answer}}}});
    }
};

}  // namespace skinshop_test
