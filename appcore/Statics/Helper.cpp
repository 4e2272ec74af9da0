/*
 * Loads the static sheets and hands their text to the parser given to Init. Load takes both the
 * versions index and the sheets from the packed resources; Co_LoadFromServer asks the remote store
 * for the index, prefers packed sheets of the listed version and fetches the others. Both ways
 * share the static loader and versions index, so Init has to come before either.
 */
#include "appcore/Statics/Helper.h"
#include "engine/core/JsonParse.h"

#include <climits>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "appcore/BuildTools/BuildSetting.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

namespace Korvane::Statics {

namespace {

using Korvane::BuildTools::BuildSetting;

// Created on first use, so parsers can register during static initialisation in any order of
// translation units.
std::vector<std::pair<std::string, IParser::FactoryFn>>& Factories() {
    static std::vector<std::pair<std::string, IParser::FactoryFn>> table;
    return table;
}

Helper::RemoteFetch& Fetch() {
    static Helper::RemoteFetch fetch;
    return fetch;
}

// "StageData" at version 3 gives "text/statics/StageData_3".
std::string SheetPath(std::string_view fileName, int version) {
    std::string path(Helper::RESOURCE_FOLDER);
    path += fileName;
    path += '_';
    path += std::to_string(version);
    return path;
}

// A parser that throws must not stop the load: the sheet is lost, the rest goes on.
void ParseSafely(IParser& parser, const std::string& name, const std::string& text) {
    try {
        parser.ParseStatic(name, text);
    } catch (const std::exception& e) {
        engine::Debug::LogError("Static - " + name + ": " + e.what());
    }
}

// Shared by the waiting coroutine and the reply callback, so a reply that arrives after the wait
// was given up still has a place to write to.
struct Request {
    bool done = false;
    bool ok = false;
    std::string body;
};

std::shared_ptr<Request> Send(const std::string& url) {
    auto request = std::make_shared<Request>();
    // With no fetch function the request starts out finished and with `ok` false, so the loops
    // waiting for it end at once.
    if (!Fetch()) {
        request->done = true;
        return request;
    }
    Fetch()(url, [request](bool ok, std::string body) {
        request->done = true;
        request->ok = ok;
        request->body = std::move(body);
    });
    return request;
}

}  // namespace

bool IParser::Register(std::string name, FactoryFn create) {
    for (auto& [n, f] : Factories())
        if (n == name) {
            // Registering a name again replaces its factory, so the last registration wins.
            f = std::move(create);
            return true;
        }
    Factories().emplace_back(std::move(name), std::move(create));
    return true;
}

std::unique_ptr<IParser> IParser::Create(std::string_view name) {
    for (auto& [n, f] : Factories())
        if (n == name) return f ? f() : nullptr;
    return nullptr;
}

// A second Init destroys the earlier loader together with its parser, so pointers from singleton()
// or parser() must not be kept across it.
void Helper::Init(std::unique_ptr<IParser> parser) { s_singleton.reset(new Helper(std::move(parser))); }

void Helper::Reset() {
    s_singleton.reset();
    s_staticVersionSet = nlohmann::ordered_json();
}

void Helper::Load(const LoadingListener& callback) {
    bool ok = false;
    try {
        ok = LoadFromResources();
    } catch (const std::exception& e) {
        engine::Debug::LogException(std::string("Static - load failed: ") + e.what());
        ok = false;
    }
    // Called outside the try, so an exception thrown by the listener is not taken for a failed
    // load.
    if (callback) callback(ok);
}

// Integers are used as they are and fractions are cut, so 2.9 gives 2. Text, null and a number
// such as 3000000000 give 0, and the sheet is then looked up with the suffix "_0".
int Helper::VersionOf(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The range test has to come before the cast, since converting a double that does not fit
        // into int is undefined.
        return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
    }
    return 0;
}

bool Helper::LoadFromResources() {
    if (!s_singleton || !s_singleton->_parser) {
        engine::Debug::LogError("Static - the sheet loader has no parser (Helper::Init was not called).");
        return false;
    }
    auto index = engine::Resources::Load<engine::TextAsset>(std::string(RESOURCE_FOLDER) + std::string(VERSION));
    if (!index) {
        engine::Debug::LogError("Static - the versions index " + std::string(RESOURCE_FOLDER) + std::string(VERSION) +
                                " is missing.");
        return false;
    }
    nlohmann::ordered_json versions;
    if (!engine::TryParseJson(index->text(), versions) || !versions.is_object()) {
        engine::Debug::LogError("Static - the versions index is not a JSON object.");
        return false;
    }
    // Replaced only once the new index has proved to be an object, so a failed load leaves the
    // previous one in place.
    s_staticVersionSet = std::move(versions);

    IParser& parser = *s_singleton->_parser;
    std::string text;
    for (auto it = s_staticVersionSet.begin(); it != s_staticVersionSet.end(); ++it) {
        const int version = VersionOf(it.value());
        // A sheet the index names but the package lacks is a packaging fault: said once, and
        // the others still load.
        if (!LoadData(it.key(), version, text)) {
            engine::Debug::LogWarning("Static - the sheet " + it.key() + " (" + SheetPath(it.key(), version) +
                                      ") is not in the package; its records stay empty.");
            continue;
        }
        ParseSafely(parser, it.key(), text);
    }
    // True means that the index was read, not that each sheet was found or parsed.
    return true;
}

bool Helper::LoadData(const std::string& fileName, int version, std::string& loadedString) {
    auto asset = engine::Resources::Load<engine::TextAsset>(SheetPath(fileName, version));
    if (!asset) return false;
    loadedString = asset->text();
    return true;
}

std::string Helper::staticVersions() {
    // A null value would be dumped as the word "null", so the state before loading is answered
    // separately.
    if (s_staticVersionSet.is_null()) return {};
    return s_staticVersionSet.dump();
}

std::string Helper::URL() { return BuildSetting::FIREBASE_URL() + std::string(SEP) + BuildSetting::CODE(); }

void Helper::SetRemoteFetch(RemoteFetch fetch) { Fetch() = std::move(fetch); }

void Helper::SaveToLocal(const std::string&, int, const std::string&) {}

// The listener is taken by value because the coroutine can outlive the caller's own object.
engine::Routine Helper::Co_LoadFromServer(LoadingListener callback) {
    const std::string url = URL();
    auto request = Send(url + std::string(SEP) + std::string(VERSION) + std::string(POST_FIX));
    double waited = 0;
    // The wait adds up deltaTime frame by frame; once it reaches 15 without a reply, the load
    // falls back to the packed index and sheets.
    while (!request->done && waited < 15.0) {
        co_await engine::NextFrame();
        waited += engine::Time::deltaTime();
    }
    nlohmann::ordered_json versions;
    const bool parsed = request->done && request->ok && engine::TryParseJson(request->body, versions);
    if (!s_singleton || !s_singleton->_parser || !parsed || !versions.is_object()) {
        const bool ok = LoadFromResources();
        if (callback) callback(ok);
        co_return;
    }

    // Copied rather than moved, because the loop below walks the local `versions` across
    // suspensions, during which Load or Reset may change the shared one.
    s_staticVersionSet = versions;
    const std::string path = engine::JoinPath(engine::Paths::PersistentDataPath(), "versions.txt");
    engine::Debug::Log("path " + path);
    engine::WriteFileAtomic(path, request->body);

    std::string text;
    for (auto it = versions.begin(); it != versions.end(); ++it) {
        const std::string name = it.key();
        const int version = VersionOf(it.value());
        // If the index lists version 4 and the package holds only version 3, the path ending in
        // "_4" finds nothing and the sheet is fetched.
        if (LoadData(name, version, text)) {
            // Checked again for each sheet, since Reset or Init may run while the coroutine is
            // suspended.
            if (s_singleton && s_singleton->_parser) ParseSafely(*s_singleton->_parser, name, text);
            continue;
        }
        // The remote address carries the sheet's name but no version: URL(), then
        // "/<name>/data.json".
        auto sheet = Send(url + std::string(SEP) + name + std::string(SEP) + std::string(DATA) + std::string(POST_FIX));
        while (!sheet->done) co_await engine::NextFrame();
        if (s_singleton && s_singleton->_parser) ParseSafely(*s_singleton->_parser, name, sheet->body);
        SaveToLocal(name, version, sheet->body);
    }
    if (callback) callback(true);
}

}  // namespace Korvane::Statics
