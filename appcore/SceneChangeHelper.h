#pragma once
// Every switch between play scenes goes through here:
//
//   SceneChangeHelper::AddListner(&UserData::SaveOnSceneChange);
//   SceneChangeHelper::LoadScene(EGameMode::Main);   // listeners run now, the load after the frame
//
// The scene-change event's listeners run as soon as the switch is requested, while the old
// scene is still complete, in the order they were added. A listener added twice runs twice;
// RemoveListner removes every registration of the same function (and target). The progress
// record's scene-change saves are hooked in at start-up (see HookUserData).
#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "appcore/EGameMode.h"

namespace Ashgrove {

class SceneChangeHelper {
public:
    using Listener = void (*)();

    // The scene-change event: parameterless listeners keyed by function (and target).
    class OnChangeScene {
    public:
        struct Key {
            const void* target = nullptr;
            std::type_index type = std::type_index(typeid(void));
            std::string function;  // the bytes of the function or member pointer
            bool operator==(const Key&) const = default;
        };

        void AddListener(Key key, std::function<void()> fn);
        // Every registration with this key; true when there was one.
        bool RemoveListener(const Key& key);
        void RemoveAllListeners();
        void Invoke();
        size_t ListenerCount() const { return event_.size(); }

    private:
        engine::Event<> event_;
        std::vector<std::pair<Key, engine::EventToken>> keys_;
    };

    // Requests the load of the scene named after the mode ("Main", "Christmas", "Snack"), then
    // fires the scene-change event. A name that is not in the build list is the engine's error;
    // the listeners run all the same.
    static void LoadScene(EGameMode mode);
    // The scene name of a mode: its registered name, or its number when it has none.
    static std::string SceneNameOf(EGameMode mode);

    static void AddListner(Listener listner);
    static void RemoveListner(Listener listner);
    template <class C>
    static void AddListner(C* target, void (C::*method)()) {
        ChangeEvent().AddListener(KeyOf(target, method), [target, method] { (target->*method)(); });
    }
    template <class C>
    static void RemoveListner(C* target, void (C::*method)()) {
        ChangeEvent().RemoveListener(KeyOf(target, method));
    }

    static size_t ListenerCount() { return ChangeEvent().ListenerCount(); }
    // Tests.
    static void RemoveAllListners() { ChangeEvent().RemoveAllListeners(); }

    // Lets the progress record register its saves here (UserData::Init). Done at start-up.
    static void HookUserData();

private:
    static OnChangeScene& ChangeEvent();

    template <class F>
    static std::string Bytes(const F& f) {
        std::string s(sizeof(F), '\0');
        std::memcpy(s.data(), &f, sizeof(F));
        return s;
    }
    template <class C>
    static OnChangeScene::Key KeyOf(C* target, void (C::*method)()) {
        return {target, std::type_index(typeid(C)), Bytes(method)};
    }
    static OnChangeScene::Key KeyOf(Listener fn) { return {nullptr, std::type_index(typeid(Listener)), Bytes(fn)}; }
};

}  // namespace Ashgrove
