#pragma once
// The game's small save files, directly in the persistent data folder. A file's name and its
// text can each be stored as Base64 of their UTF-16LE bytes (see ExtensionMethod); a file
// written with one choice of flags is only found again with the same choice. Every call
// touches the disk once; nothing is kept in memory. Writes are atomic (a temporary file in
// the same folder renamed over the old one). No failure leaves the store: it is logged, and
// the caller gets false, an empty text or none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"

namespace Korvane::Core {

class FileSaveUtil {
public:
    enum class LoadStatus {
        Missing,  // no file (or no name): nothing saved yet
        Loaded,   // read (and decoded) the file
        Failed,   // a file is there but could not be read or decoded
    };

    // Writes data (UTF-8) as the file's whole content. An empty name writes nothing; empty
    // data writes an empty file with a warning. True when the file now holds the data.
    static bool Save(std::string_view fileName, std::string_view data, bool useEncodeFileName, bool useEncodeData);
    // The decoded content, or "" when there is no file or it cannot be read or decoded.
    static std::string Load(std::string_view fileName, bool useEncodeFileName, bool useEncodeData);
    // The same, also telling a missing file from one that could not be read.
    static std::string Load(std::string_view fileName, bool useEncodeFileName, bool useEncodeData,
                            LoadStatus& status);

    // Bytes as they are, under the same name rule. nullptr logs a warning and writes nothing.
    static bool SaveBytes(std::string_view fileName, const std::vector<std::uint8_t>* data, bool useEncodeFileName);
    static bool SaveBytes(std::string_view fileName, const std::vector<std::uint8_t>& data, bool useEncodeFileName) {
        return SaveBytes(fileName, &data, useEncodeFileName);
    }
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view fileName, bool useEncodeFileName);

    // The name on disk: the plain name, or Base64 of its UTF-16LE bytes.
    static std::string StoredName(std::string_view fileName, bool useEncodeFileName);
    // Data folder + "/" + stored name.
    static std::string PathOf(std::string_view fileName, bool useEncodeFileName);
    // Renames an unreadable file to its path + ".bad" (".bad.2", ... when older copies are
    // there) so that a fresh one does not overwrite it. Returns the new path, "" when there was
    // nothing to move or the rename failed.
    static std::string MoveAside(std::string_view fileName, bool useEncodeFileName);
};

// What was wrong with one save file, noted while its owner reads it and told in one error line
// naming the file. A record that cannot be read whole is kept aside (its owner goes on with
// what could be read); a value outside its range is held to the range and only reported.
class RecordCheck {
public:
    RecordCheck(std::string owner, std::string fileName, bool useEncodeFileName = true);

    // The file's text (name and content decoded as the flag says); "" when there is none. A file
    // that cannot be read or decoded, and an empty one, are noted as damaged.
    std::string Load(bool useEncodeData = true);
    bool exists() const { return _exists; }

    // Reads a loaded record's text as JSON of the kind expected (a list, or else a record) into
    // `node`; false with a damage note when it is not JSON or holds another kind. `otherKind` is
    // that note ("holds <kind>, not a list/record" when empty).
    template <class Json>
    bool ParseJson(std::string_view text, Json& node, bool wantList, std::string_view otherKind = {}) {
        std::string why;
        if (!engine::TryParseJson(text, node, &why)) {
            Damaged("is not valid JSON (" + why + ")");
            return false;
        }
        if (wantList ? node.is_array() : node.is_object()) return true;
        Damaged(otherKind.empty() ? std::string("holds ") + node.type_name() + (wantList ? ", not a list" : ", not a record")
                                  : std::string(otherKind));
        return false;
    }
    void Damaged(std::string what);
    void Clamped(std::string what);
    // text in double quotes, cut to a readable length, for a note.
    static std::string Quote(std::string_view text);
    bool damaged() const { return _damaged; }
    bool clean() const { return _notes.empty(); }

    // Nothing when clean; else one error line "[owner] "file" <notes>; moved aside to <path>;
    // <outcome>.", moving the file aside first when it is damaged. Returns the aside path.
    std::string Report(std::string_view outcome);

private:
    std::string _owner;
    std::string _fileName;
    bool _encodeName;
    bool _exists = false;
    bool _damaged = false;
    std::vector<std::string> _notes;
};

}  // namespace Korvane::Core
