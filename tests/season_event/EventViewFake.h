#pragma once
// Stands in for an event's popup: records what it was given and closes as soon as it opens, as a
// popup that the player leaves at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "season_event/Event/EventView.h"

namespace season_event_test {

struct FakeEventView : engine::Behaviour, Ashgrove::SeasonEvent::Core::IEventView {
    int inits = 0, shows = 0, hides = 0;
    bool lastHideImmediate = false;
    std::vector<Ashgrove::SeasonEvent::Core::IQuestInst*> quests;
    Ashgrove::SeasonEvent::Core::IAdsWatchinginfo* ads = nullptr;
    Ashgrove::SeasonEvent::Core::IEventPeriodInst* period = nullptr;
    std::shared_ptr<Ashgrove::SeasonEvent::Core::EventViewContext> context;
    std::function<void(bool)> lastClose;
    std::function<void()> lastHide;
    bool closeAtOnce = true;

    void Init(const std::vector<Ashgrove::SeasonEvent::Core::IQuestInst*>& q,
              Ashgrove::SeasonEvent::Core::IAdsWatchinginfo* a, Ashgrove::SeasonEvent::Core::IEventPeriodInst* p,
              std::shared_ptr<Ashgrove::SeasonEvent::Core::EventViewContext> c) override {
        ++inits;
        quests = q;
        ads = a;
        period = p;
        context = std::move(c);
    }
    void Show(std::function<void()> onHide, std::function<void(bool)> onClose) override {
        ++shows;
        lastClose = std::move(onClose);
        lastHide = std::move(onHide);
        if (closeAtOnce) CloseNow();
    }
    void Hide(bool immediate) override {
        ++hides;
        lastHideImmediate = immediate;
        CloseNow();
    }
    void Refresh() override {}
    void CloseNow() {
        if (auto h = std::move(lastHide)) h();
    }
};

// A factory that counts its calls and makes a fake popup (or none, as for a missing template).
struct FakeViewFactory {
    int calls = 0;
    bool fail = false;
    FakeEventView* view = nullptr;
    std::function<engine::Component*(const std::string&)> Make() {
        return [this](const std::string&) -> engine::Component* {
            ++calls;
            if (fail) return nullptr;
            view = engine::GameObject::Create("FakeEventView")->AddComponent<FakeEventView>();
            return view;
        };
    }
};

}  // namespace season_event_test
