#include "appcore/Statics/ExtensionMethod.h"

#include <utility>
#include <vector>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Log.h"

namespace Korvane::Statics {

std::function<std::string()> ExtensionMethod::AppLanguage = [] { return std::string("English"); };

std::string ExtensionMethod::Locale(std::string_view o) {
    if (o.empty()) return {};
    auto row = DataBase::Get<Korvane::Statics::Locale>(o);
    if (!row) {
        engine::Debug::Log("<color=#FF0000>Not Found : " + std::string(o) + "</color>");
        return std::string(o);
    }
    const std::string language = AppLanguage ? AppLanguage() : std::string("English");
    const std::pair<const char*, const std::string*> columns[] = {
        {"English", &row->en},      {"Japanese", &row->ja},           {"Korean", &row->ko},
        {"ChineseSimplified", &row->zh_simp}, {"ChineseTraditional", &row->zh_trad},
        {"German", &row->de},       {"French", &row->fr},             {"Spanish", &row->es},
        {"Thai", &row->th},         {"Indonesian", &row->id_},        {"Portuguese", &row->po},
        {"Arabic", &row->ar},       {"Turkish", &row->tu},            {"Italian", &row->it},
    };
    const std::string* text = nullptr;
    for (const auto& [name, column] : columns)
        if (language == name) text = column;
    if (!text) return std::string(o);

    std::string out;
    out.reserve(text->size());
    for (size_t i = 0; i < text->size(); ++i) {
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
