/*
 * Keeps the application's facts and its quit and pause signals in one shared state object. Quit
 * only records a request and an exit code to be polled; NotifyQuit and NotifyPause do the
 * delivery, to the World first and then to the event's subscribers. ResetQuit clears both quit
 * flags, so that a later quit can be requested and notified again.
 */
#include "engine/core/Application.h"

#include "engine/core/Files.h"
#include "engine/core/World.h"

#ifndef ASHGROVE_VERSION
#define ASHGROVE_VERSION "1.0.0"
#endif

namespace engine {

namespace {
struct State {
    std::string version = ASHGROVE_VERSION;
    std::string product = "Ashgrove";
    std::string identifier = "com.ashgrove.snake";
    bool headless = false;
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool quitNotified = false;
    int exitCode = 0;
    Event<> quitting;
    Event<bool> pause;
};
// Built on the first call, so static initialisers in other sources can use it whatever order they
// run in.
State& S() {
    static State s;
    return s;
}
}  // namespace

const std::string& Application::version() { return S().version; }
void Application::SetVersion(std::string v) { S().version = std::move(v); }
const std::string& Application::productName() { return S().product; }
const std::string& Application::identifier() { return S().identifier; }
RuntimePlatform Application::platform() { return RuntimePlatform::LinuxPlayer; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
const std::string& Application::persistentDataPath() { return Paths::PersistentDataPath(); }

void Application::Quit(int exitCode) {
    // The first request wins: Quit(2) followed by Quit(0) leaves exit code 2.
    if (S().quitRequested) return;
    S().quitRequested = true;
    S().exitCode = exitCode;
}
bool Application::isQuitRequested() { return S().quitRequested; }
int Application::exitCode() { return S().exitCode; }
void Application::ResetQuit() {
    S().quitRequested = false;
    S().quitNotified = false;
    S().exitCode = 0;
}

Event<>& Application::quitting() { return S().quitting; }
Event<bool>& Application::pauseChanged() { return S().pause; }

void Application::NotifyPause(bool paused) {
    World::BroadcastPause(paused);
    S().pause.Invoke(paused);
}

void Application::NotifyQuit() {
    if (S().quitNotified) return;
    // Set before the callbacks run, so a callback that calls NotifyQuit again returns at once
    // instead of recursing.
    S().quitNotified = true;
    World::BroadcastQuit();
    S().quitting.Invoke();
}

}  // namespace engine
