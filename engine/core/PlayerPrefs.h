#pragma once

#include <string>

namespace engine {

// Typed key-value preferences in <data folder>/prefs.json, written through at every change.
// A Get of a key stored with another type returns the default.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Nothing to do: every change is already on disk.
    static void Save();
    // Drops what is in memory and reads the file again from the current data folder.
    static void Reload();

    // The file the store reads and writes (in the data folder at load time).
    static std::string FilePath();
};

}  // namespace engine
