/*
 * Keeps typed preferences in one process-wide JSON object that mirrors a file on disk. The first
 * access loads the file; later reads are served from memory, and a change rewrites the whole file
 * before the call returns. Methods that touch the store hold its mutex for the whole call, and the
 * helpers rely on that. A file that cannot be read or parsed is moved aside where possible, and
 * the store starts empty.
 */
#include "engine/core/PlayerPrefs.h"
#include "engine/core/JsonParse.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Each entry is {"t": "int" | "float" | "string", "v": value}. Non-finite floats are
// stored as the strings "NaN", "Infinity", "-Infinity" since JSON has no such numbers.
struct Store {
    // Guards the other fields. Being recursive, it lets a call made on the thread that already
    // holds it enter the store again without deadlock.
    std::recursive_mutex mutex;
    bool loaded = false;
    std::string path;
    Json entries = Json::object();
    bool lastWriteFailed = false;
};

Store& S() {
    // Allocated on first use and never deleted, so it can still be used while other static objects
    // are destroyed at exit.
    static Store* store = new Store();
    return *store;
}

Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Widening to double is exact, so JsonToFloat gets the same float back when it narrows.
    return static_cast<double>(f);
}

bool JsonToFloat(const Json& v, float& out) {
    if (v.is_number()) {
        out = static_cast<float>(v.get<double>());
        return true;
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// The getters convert values without checking them again, so a loaded entry has to prove its shape
// and type here first.
bool ValidEntry(const Json& e) {
    if (!e.is_object() || !e.contains("t") || !e.contains("v") || !e["t"].is_string()) return false;
    const auto& t = e["t"].get_ref<const std::string&>();
    const Json& v = e["v"];
    float f;
    // The range check comes before GetInt narrows to int; a stored 3000000000, for instance, makes
    // the entry malformed.
    if (t == "int") return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                           v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (t == "float") return JsonToFloat(v, f);
    if (t == "string") return v.is_string();
    return false;
}

void LoadLocked(Store& s) {
    // Set before the outcome is known, so a missing or broken file counts as loaded and is not
    // tried again at each access.
    s.loaded = true;
    s.entries = Json::object();
    s.lastWriteFailed = false;
    // Worked out at each load, so Reload follows a data folder that has changed since.
    s.path = JoinPath(Paths::PersistentDataPath(), "prefs.json");
    if (!FileExists(s.path)) return;

    std::string text;
    std::string problem;
    Json parsed;
    if (!ReadFile(s.path, text)) {
        problem = "could not be read";
    } else {
        if (std::string why; !TryParseJson(text, parsed, &why)) problem = "is not valid JSON (" + why + ")";
        else if (!parsed.is_object()) problem = "does not hold a JSON object";
    }
    if (!problem.empty()) {
        // Without the move, the next PersistLocked would overwrite the damaged file and its
        // content would be lost.
        const std::string moved = MoveAside(s.path);
        Debug::LogError("PlayerPrefs: " + s.path + " " + problem + "; " +
                        (moved.empty() ? std::string("could not move it aside")
                                       : "moved it to " + moved) +
                        " and starting with empty preferences");
        return;
    }
    // Entries are checked one by one, so a malformed one costs only itself. It stays in the file
    // until the next write.
    for (auto& [key, entry] : parsed.items()) {
        if (ValidEntry(entry))
            s.entries[key] = std::move(entry);
        else
            Debug::LogWarning("PlayerPrefs: dropping malformed entry \"" + key + "\" in " + s.path);
    }
}

Store& Loaded() {
    Store& s = S();
    if (!s.loaded) LoadLocked(s);
    return s;
}

void PersistLocked(Store& s) {
    // By default dump throws on invalid UTF-8; with replace such bytes are written as the
    // replacement character.
    const std::string text = s.entries.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // After a failure the entries stay in memory, and the next change writes all of them again. A
    // success clears the flag, so a later failure is logged anew.
    if (WriteFileAtomic(s.path, text)) {
        s.lastWriteFailed = false;
    } else if (!s.lastWriteFailed) {
        // Logged once per run of failures so a full disk does not flood the log.
        s.lastWriteFailed = true;
        Debug::LogError("PlayerPrefs: could not write " + s.path);
    }
}

void Set(const std::string& key, const char* type, Json value) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Loading first matters: otherwise the first later access would load the file and replace the
    // entry stored here.
    Loaded();
    Json entry = Json::object();
    entry["t"] = type;
    entry["v"] = std::move(value);
    auto it = s.entries.find(key);
    // Type and value both count, so an int 1 over a float 1 is a change. NaN is held as a string
    // and compares equal to itself, so setting it twice writes once.
    if (it != s.entries.end() && *it == entry) return;  // unchanged: nothing to write
    s.entries[key] = std::move(entry);
    PersistLocked(s);
}

// The stored value of key if it has the given type, else nullptr.
const Json* Get(const std::string& key, const char* type) {
    // The returned pointer leads into the entries and is good only until they change, so the
    // getters copy the value out while they hold the mutex.
    Store& s = Loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end() || (*it)["t"] != type) return nullptr;
    return &(*it)["v"];
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, "int", value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, "float", FloatToJson(value)); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, "string", value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(S().mutex);
    const Json* v = Get(key, "int");
    return v ? v->get<int>() : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(S().mutex);
    float f;
    const Json* v = Get(key, "float");
    return (v && JsonToFloat(*v, f)) ? f : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(S().mutex);
    const Json* v = Get(key, "string");
    return v ? v->get<std::string>() : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(S().mutex);
    return Loaded().entries.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Erasing an absent key returns 0 and causes no write.
    if (Loaded().entries.erase(key) > 0) PersistLocked(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // The old entries are thrown away, but the load is still needed because it sets the path that
    // PersistLocked writes to.
    Loaded();
    s.entries = Json::object();
    PersistLocked(s);
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Reload() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Calls LoadLocked directly because Loaded would skip the read once the store is loaded.
    LoadLocked(s);
}

std::string PlayerPrefs::FilePath() {
    std::lock_guard lock(S().mutex);
    return Loaded().path;
}

}  // namespace engine
