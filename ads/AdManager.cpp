#include "ads/AdManager.h"

namespace Korvane::Ads {

namespace {
bool g_inited = false;
}

void AdManager::Init(std::function<void()> doneCallback) {
    g_inited = true;
    if (doneCallback) doneCallback();
}

bool AdManager::IsInited() { return g_inited; }

bool AdManager::IsInterstitialReady() { return false; }

void AdManager::ShowInterstitialByCondition(std::function<void()> callback, const std::string&) {
    if (callback) callback();
}

}  // namespace Korvane::Ads
