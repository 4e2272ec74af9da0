#pragma once
// The sheet loader: reads the versions index "text/statics/versions" and every sheet it names
// ("text/statics/<Name>_<version>"), in the index's member order, handing each to the parser.
//
//     Helper::Init(IParser::Create("Korvane.Statics.Parser"));
//     Helper::Load([](bool ok) { if (ok) DataBase::SetInitialized(); });
//
// A sheet that cannot be read never stops the load: a missing sheet is skipped without a word,
// a bad one is an error of that sheet; the listener is always called, once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"

namespace Korvane::Statics {

class IParser {
public:
    virtual ~IParser() = default;
    // Fills the database from one sheet; names it does not know are ignored.
    virtual void ParseStatic(std::string_view key, std::string_view jsonString) = 0;

    // Parsers by registered name ("Korvane.Statics.Parser"); null for an unknown name.
    using FactoryFn = std::function<std::unique_ptr<IParser>()>;
    static bool Register(std::string name, FactoryFn create);
    static std::unique_ptr<IParser> Create(std::string_view name);
};

class Helper {
public:
    using LoadingListener = std::function<void(bool isSuccess)>;

    static constexpr std::string_view POST_FIX = ".json";
    static constexpr std::string_view VERSION = "versions";
    static constexpr std::string_view DATA = "data";
    static constexpr std::string_view SEP = "/";
    static constexpr std::string_view RESOURCE_FOLDER = "text/statics/";

    // Creates the loader, which keeps the parser.
    static void Init(std::unique_ptr<IParser> parser);
    // Loads everything from the resources and calls `callback(isSuccess)` once before returning.
    static void Load(const LoadingListener& callback);
    // False when the versions index is missing or not a JSON object (or Init was not called).
    static bool LoadFromResources();
    // The sheet resource "text/statics/<fileName>_<version>"; false when it does not exist.
    static bool LoadData(const std::string& fileName, int version, std::string& loadedString);

    // The versions index as JSON text; empty before loading.
    static std::string staticVersions();
    static const nlohmann::ordered_json& staticVersionSet() { return s_staticVersionSet; }

    // The remote store: the build's remote address + "/" + the app code word.
    static std::string URL();
    // A request to the remote store; calls `done(ok, body)` once, possibly on a later frame.
    using RemoteFetch = std::function<void(const std::string& url, std::function<void(bool ok, std::string body)> done)>;
    // The web layer plugs in here; without one every request fails at once.
    static void SetRemoteFetch(RemoteFetch fetch);
    // Loads the versions index and the sheets the package lacks from the remote store, falling back
    // to the packed sheets. Nothing in the game starts it.
    static engine::Routine Co_LoadFromServer(LoadingListener callback);
    // Keeps nothing.
    static void SaveToLocal(const std::string& fileName, int version, const std::string& loadedString);

    static Helper* singleton() { return s_singleton.get(); }
    // Forgets the loader and the versions index (tests).
    static void Reset();

    IParser* parser() const { return _parser.get(); }
    nlohmann::ordered_json statics;  // unused

private:
    explicit Helper(std::unique_ptr<IParser> parser) : _parser(std::move(parser)) {}
    static int VersionOf(const nlohmann::ordered_json& value);

    std::unique_ptr<IParser> _parser;
    static inline std::unique_ptr<Helper> s_singleton;
    static inline nlohmann::ordered_json s_staticVersionSet;
};

}  // namespace Korvane::Statics
