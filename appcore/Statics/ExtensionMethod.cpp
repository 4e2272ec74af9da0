/*
 * Turns a text key into display text: the key finds a row in the static database, the app language
 * picks one of its columns, and the line-break escapes in that column are resolved.
 */
#include "appcore/Statics/ExtensionMethod.h"

#include <utility>
#include <vector>

#include "appcore/Core/App.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Log.h"

namespace Korvane::Statics {

namespace {

using Korvane::Core::App;

// System-language codes of the languages with a column.
constexpr int kArabic = 1, kFrench = 14, kGerman = 15, kIndonesian = 20, kItalian = 21, kPortuguese = 28,
              kSpanish = 34, kThai = 36, kTurkish = 37, kChineseSimplified = 40, kChineseTraditional = 41;

// The result points into `row`, so the caller has to keep the row alive while reading it; Locale
// does so through its shared_ptr.
const std::string* ColumnOf(const Locale& row, int language) {
    switch (language) {
        case App::LANGUAGE_ENGLISH: return &row.en;
        case App::LANGUAGE_JAPANESE: return &row.ja;
        case App::LANGUAGE_KOREAN: return &row.ko;
        case kChineseSimplified: return &row.zh_simp;
        case kChineseTraditional: return &row.zh_trad;
        case kGerman: return &row.de;
        case kFrench: return &row.fr;
        case kSpanish: return &row.es;
        case kThai: return &row.th;
        case kIndonesian: return &row.id_;
        case kPortuguese: return &row.po;
        case kArabic: return &row.ar;
        case kTurkish: return &row.tu;
        case kItalian: return &row.it;
        default: return nullptr;
    }
}

}  // namespace

std::string ExtensionMethod::Locale(std::string_view o) {
    if (o.empty()) return {};
    // The qualified name is needed, because inside this class a bare Locale means the method.
    auto row = DataBase::Get<Korvane::Statics::Locale>(o);
    if (!row) {
        engine::Debug::Log("<color=#FF0000>Not Found : " + std::string(o) + "</color>");
        return std::string(o);
    }
    const std::string* text = ColumnOf(*row, App::Language());
    if (!text) return std::string(o);

    std::string out;
    out.reserve(text->size());
    for (size_t i = 0; i < text->size(); ++i) {
        // The stored characters A, backslash, n, B come out as three: A, line break, B. A
        // backslash before anything else, or at the very end, is copied as it is; the length check
        // prevents reading past the end.
        if ((*text)[i] == '\\' && i + 1 < text->size() && (*text)[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += (*text)[i];
        }
    }
    return out;
}

}  // namespace Korvane::Statics
