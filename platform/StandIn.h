#pragma once
// What the SDK stand-ins of start-up share: one call journal, "sdk.jsonl" in the data folder,
// and answers that come back through the main-thread queue on a later frame.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Journal.h"

namespace platform {

inline constexpr const char* kSdkJournalFileName = "sdk.jsonl";
Journal& SdkJournal();

// Runs `fn` on the main loop in the first frame at least `delaySeconds` of unscaled time from
// now; always a later frame, never inside the call. Answers scheduled before the last
// DropPendingAnswers() are dropped.
void AnswerLater(double delaySeconds, std::function<void()> fn);
void DropPendingAnswers();

// Reads a number or a flag of a stand-in's platform-file section, with a default.
double SectionNumber(const nlohmann::ordered_json& section, const char* key, double fallback);
bool SectionFlag(const nlohmann::ordered_json& section, const char* key, bool fallback);
std::string SectionText(const nlohmann::ordered_json& section, const char* key, const std::string& fallback);

}  // namespace platform
