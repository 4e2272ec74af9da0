#pragma once
// What the ad SDK stand-ins share (mediation, header bidding, consent, app-open ads): one call
// journal, "ads_journal.jsonl" in the data folder, answers that come back through the main-thread
// queue on a later frame, and readers of their platform-file sections.
#include <functional>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Journal.h"

namespace platform::ads {

inline constexpr const char* kJournalFileName = "ads_journal.jsonl";
Journal& AdsJournal();

// Runs `fn` on the main loop in the first frame at least `delaySeconds` of unscaled time from
// now; always a later frame, never inside the call.
void Later(double delaySeconds, std::function<void()> fn);
// Runs `fn` in the input phase `frames` frames from now (at least the next frame).
void AfterFrames(int frames, std::function<void()> fn);
// Drops every answer still on its way (the stand-ins' Reset).
void DropAnswers();

// A section entry read as a text: a string as it is, true as `ifTrue`, false as `ifFalse`,
// anything else (or a missing entry) as `fallback`.
std::string EntryText(const nlohmann::ordered_json& section, const char* key, const std::string& fallback,
                      const char* ifTrue = nullptr, const char* ifFalse = nullptr);

// Logs a warning for each key of `section` that is not in `known` (comments "_..." and "//..."
// are allowed). Each distinct section is checked once per run.
void CheckKeys(const char* sectionName, const nlohmann::ordered_json& section, std::initializer_list<const char*> known);

}  // namespace platform::ads
