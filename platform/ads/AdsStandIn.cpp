#include "platform/ads/AdsStandIn.h"

#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/StandIn.h"

namespace platform::ads {

namespace {
// Not atomic, so scheduling and dropping belong on the main thread, where the answers read it.
int g_generation = 0;
}

Journal& AdsJournal() {
    static Journal journal(kJournalFileName, "ads");
    return journal;
}

void Later(double delaySeconds, std::function<void()> fn) {
    const int generation = g_generation;
    AnswerLater(delaySeconds, [generation, fn = std::move(fn)] {
        if (generation == g_generation) fn();
    });
}

void AfterFrames(int frames, std::function<void()> fn) {
    const int generation = g_generation;
    engine::MainThread::PostAfterFrames(frames, [generation, fn = std::move(fn)] {
        if (generation == g_generation) fn();
    });
}

void DropAnswers() { ++g_generation; }

std::string EntryText(const nlohmann::ordered_json& section, const char* key, const std::string& fallback,
                      const char* ifTrue, const char* ifFalse) {
    if (!section.is_object()) return fallback;
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) {
        const char* text = it->get<bool>() ? ifTrue : ifFalse;
        // A flag whose text was not given counts as unreadable: true gives "ok" when ifTrue is
        // "ok", but the fallback when ifTrue is null.
        return text ? text : fallback;
    }
    return fallback;
}

void CheckKeys(const char* sectionName, const nlohmann::ordered_json& section, std::initializer_list<const char*> known) {
    if (!section.is_object()) return;
    static std::set<std::string> checked;
    // The content is part of the remembered text, so a section that changes during the run is
    // checked again.
    if (!checked.insert(std::string(sectionName) + section.dump()).second) return;
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string& k = it.key();
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (k.rfind("_", 0) == 0 || k.rfind("//", 0) == 0) continue;
        bool ok = false;
        for (const char* name : known) ok = ok || k == name;
        if (!ok)
            engine::Debug::LogWarning(std::string("Platform file: ") + sectionName + "." + k +
                                      " is unknown and is ignored");
    }
}

}  // namespace platform::ads
