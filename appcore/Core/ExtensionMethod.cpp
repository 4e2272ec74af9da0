/*
 * Hands each text and byte conversion straight to StringExtensions with no check of its own, so
 * results and error texts are the toolkit's, and a change there also changes how save files are
 * named and read.
 */
#include "appcore/Core/ExtensionMethod.h"

#include "toolkit/Util/StringExtensions.h"

// The encoding lives in the toolkit so that its text helpers share it.
namespace Korvane::Core {

using Korvane::Util::StringExtensions;

std::vector<std::uint8_t> ExtensionMethod::Utf8ToUtf16LE(std::string_view utf8) {
    return StringExtensions::Utf8ToUtf16LE(utf8);
}

std::string ExtensionMethod::Utf16LEToUtf8(const std::vector<std::uint8_t>& bytes) {
    return StringExtensions::Utf16LEToUtf8(bytes);
}

std::string ExtensionMethod::EncodeBase64Bytes(const std::vector<std::uint8_t>& bytes) {
    return StringExtensions::EncodeBase64Bytes(bytes);
}

std::optional<std::vector<std::uint8_t>> ExtensionMethod::DecodeBase64Bytes(std::string_view base64,
                                                                              std::string* error) {
    return StringExtensions::DecodeBase64Bytes(base64, error);
}

// For example, the text "A" is the two bytes 41 00 in UTF-16LE, which come out as "QQA=".
std::string ExtensionMethod::EncodeToBase64(std::string_view txt) { return StringExtensions::EncodeToBase64(txt); }

std::optional<std::string> ExtensionMethod::DecodeFromBase64(std::string_view base64, std::string* error) {
    return StringExtensions::DecodeFromBase64(base64, error);
}

}  // namespace Korvane::Core
