/*
 * Delivers delayed answers on the main thread and reads typed values from a JSON section.
 * AnswerLater posts a Poll that posts itself again until its due time, and DropPendingAnswers
 * advances the generation, which makes earlier polls end without running. The section readers give
 * the fallback for a missing key or a value of another kind.
 */
#include "platform/StandIn.h"

#include <atomic>
#include <memory>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace platform {

namespace {
std::atomic<int> g_generation{0};

struct Poll {
    double due;
    int generation;
    // Shared because the poll is copied at each repost; the copies then refer to one callable
    // instead of duplicating its captures.
    std::shared_ptr<std::function<void()>> fn;
    void operator()() const {
        if (generation != g_generation.load()) return;
        // The small tolerance absorbs rounding: an answer due at 2.0 already runs at 1.9999999995.
        if (engine::Time::unscaledTimeAsDouble() + 1e-9 >= due)
            (*fn)();
        else
            engine::MainThread::Post(*this);
    }
};
}  // namespace

Journal& SdkJournal() {
    static Journal journal(kSdkJournalFileName, "sdk");
    return journal;
}

void AnswerLater(double delaySeconds, std::function<void()> fn) {
    engine::MainThread::Post(Poll{engine::Time::unscaledTimeAsDouble() + (delaySeconds > 0 ? delaySeconds : 0),
                                  g_generation.load(), std::make_shared<std::function<void()>>(std::move(fn))});
}

// Nothing leaves the queue here; a waiting poll sees the changed number at its next turn and ends.
void DropPendingAnswers() { ++g_generation; }

double SectionNumber(const nlohmann::ordered_json& section, const char* key, double fallback) {
    if (!section.is_object()) return fallback;
    auto it = section.find(key);
    return it != section.end() && it->is_number() ? it->get<double>() : fallback;
}

bool SectionFlag(const nlohmann::ordered_json& section, const char* key, bool fallback) {
    if (!section.is_object()) return fallback;
    auto it = section.find(key);
    return it != section.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string SectionText(const nlohmann::ordered_json& section, const char* key, const std::string& fallback) {
    if (!section.is_object()) return fallback;
    auto it = section.find(key);
    return it != section.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace platform
