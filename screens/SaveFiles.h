#pragma once
// Small helpers shared by the season events' save files: every file is stored with its name and
// its text encoded, and a file that cannot be used is moved aside (with an error line) before a
// fresh one can be written over it.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Statics/SeasonEventTypes.h"

namespace Ashgrove::SeasonEvent::SaveFiles {

// The text of an encoded file; "" when there is none. A file that is there but cannot be read, or
// is empty, is moved aside and reported under `owner`.
std::string Load(std::string_view fileName, std::string_view owner);
// Writes the text as the file's whole content (name and text encoded).
bool Save(std::string_view fileName, std::string_view text);
// Moves a file whose text is unusable aside and reports why.
void Reject(std::string_view fileName, std::string_view owner, std::string_view why);
// Reports a value of the file that was held to its range (the file stays).
void Clamped(std::string_view fileName, std::string_view owner, std::string_view what);

// A member read as a whole number, whether it is written as text or as a number; a missing member
// reads as 0, and so does one that is neither (noted as damage in `check`). Values beyond the
// 32-bit range are clamped (noted too).
int WholeNumber(const nlohmann::json& object, const char* key, Korvane::Core::RecordCheck* check = nullptr);

// The currency's value name ("Apple"), or its number for a value that has no name.
std::string CurrencyName(ECurrencyType type);

}  // namespace Ashgrove::SeasonEvent::SaveFiles
