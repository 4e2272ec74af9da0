/*
 * Answers each full-screen ad request with success after a fixed delay, with no ad behind it. Both
 * show methods hand the callback to a coroutine, which waits and then calls it only if the adapter
 * still exists.
 */
#include "ads/Adapter/EditorAdapter.h"

#include "ads/AdRoutines.h"
#include "appcore/Core/User.h"
#include "engine/core/Clock.h"

namespace Korvane::Ads::Adapter {

namespace {

engine::Routine Co_AnswerInterstitial(std::weak_ptr<int> alive, IAdapter::InterstitialCallback callback) {
    co_await engine::WaitForSeconds(EditorAdapter::ANSWER_SECONDS);
    // The adapter holds the only strong reference, so destroying it ends a waiting request without
    // a callback.
    if (alive.expired()) co_return;
    if (callback) callback(true);
}

engine::Routine Co_AnswerRewarded(std::weak_ptr<int> alive, IAdapter::RewardedCallback callback) {
    co_await engine::WaitForSeconds(EditorAdapter::ANSWER_SECONDS);
    if (alive.expired()) co_return;
    // Set before the callback so that code run by it already sees the new time.
    Korvane::Core::User::LastAdTime() = engine::Clock::Now();
    if (callback) callback(AdManager::Code::REWARED);
}

}  // namespace

EditorAdapter::EditorAdapter() : _alive(std::make_shared<int>(0)) {}
EditorAdapter::~EditorAdapter() = default;

void EditorAdapter::ShowInterstitial(InterstitialCallback callback, const std::string&, bool, float) {
    StartAdRoutine(Co_AnswerInterstitial(_alive, std::move(callback)));
}

void EditorAdapter::ShowRewardedVideo(RewardedCallback callback, const std::string&, bool, float) {
    StartAdRoutine(Co_AnswerRewarded(_alive, std::move(callback)));
}

}  // namespace Korvane::Ads::Adapter
