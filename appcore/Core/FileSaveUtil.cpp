/*
 * Turns a save name and its data into one file of the persistent data folder and back, and gathers
 * what was wrong with such a file into a single log line. The text calls encode or decode around
 * two shared helpers that handle raw content; the byte calls pass theirs through unchanged.
 * RecordCheck sits on top: its Load notes damage and the owner adds notes while reading. Report
 * then logs and clears them, and it has to run before the owner saves a fresh record, because it
 * moves the file under that name aside.
 */
#include "appcore/Core/FileSaveUtil.h"

#include "appcore/Core/ExtensionMethod.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>

namespace Korvane::Core {
namespace {

constexpr std::string_view kSaveEmptyName = "[Korvane.Core.FileSaveUtil.Save] 파일명이 비어있습니다.";
constexpr std::string_view kSaveEmptyData = "[Korvane.Core.FileSaveUtil.Save] 저장할 정보가 비어있습니다.";
constexpr std::string_view kLoadEmptyName = "[Korvane.Core.FileSaveUtil.Load] 파일명이 비어있습니다.";

// There is no managed stack trace here; the second part of the line says where it failed.
void LogFailure(std::string_view prefix, const std::string& message, std::string_view where,
                std::string_view path) {
    std::string line(prefix);
    line += message;
    line += "\n\n  at Korvane::Core::FileSaveUtil::";
    line += where;
    line += " (";
    line += path;
    line += ")";
    engine::Debug::LogError(line);
}

// Later library calls may overwrite errno, so this belongs directly after the call that failed.
std::string ErrnoText() { return std::strerror(errno); }

// A stored name must be one plain entry of the data folder, never a path out of it.
bool IsPlainEntry(const std::string& name) {
    // The check takes the stored name, not the caller's, because Base64 can itself contain '/':
    // the one-character name U+00FF is stored as "/wA=" and is refused.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool WriteContent(std::string_view fileName, bool useEncodeFileName, std::string_view content, std::string_view where) {
    const std::string stored = FileSaveUtil::StoredName(fileName, useEncodeFileName);
    const std::string path = FileSaveUtil::PathOf(fileName, useEncodeFileName);
    if (!IsPlainEntry(stored)) {
        LogFailure("[FileSaveUtil - Save] ", "The stored name \"" + stored + "\" is not a plain file name.", where,
                   path);
        return false;
    }
    if (!engine::WriteFileAtomic(path, content)) {
        LogFailure("[FileSaveUtil - Save] ", "Could not write the file: " + ErrnoText(), where, path);
        return false;
    }
    return true;
}

// Reads the raw content. Missing when there is no regular file at the path.
FileSaveUtil::LoadStatus ReadContent(std::string_view fileName, bool useEncodeFileName, std::string& raw,
                                     std::string_view where) {
    const std::string stored = FileSaveUtil::StoredName(fileName, useEncodeFileName);
    const std::string path = FileSaveUtil::PathOf(fileName, useEncodeFileName);
    // A name that could never have been saved counts as Missing, without a log line, whereas
    // WriteContent logs the same case as an error.
    if (!IsPlainEntry(stored) || !engine::FileExists(path)) return FileSaveUtil::LoadStatus::Missing;
    if (!engine::ReadFile(path, raw)) {
        LogFailure("[FileSaveUtil - Load] ", "Could not read the file: " + ErrnoText(), where, path);
        return FileSaveUtil::LoadStatus::Failed;
    }
    return FileSaveUtil::LoadStatus::Loaded;
}

}  // namespace

std::string FileSaveUtil::StoredName(std::string_view fileName, bool useEncodeFileName) {
    return useEncodeFileName ? ExtensionMethod::EncodeToBase64(fileName) : std::string(fileName);
}

std::string FileSaveUtil::PathOf(std::string_view fileName, bool useEncodeFileName) {
    return engine::Paths::PersistentDataPath() + "/" + StoredName(fileName, useEncodeFileName);
}

bool FileSaveUtil::Save(std::string_view fileName, std::string_view data, bool useEncodeFileName, bool useEncodeData) {
    if (fileName.empty()) {
        engine::Debug::LogError(kSaveEmptyName);
        return false;
    }
    // Only a warning: the write goes ahead and truncates the record to nothing. RecordCheck::Load
    // later notes such an empty file as damaged, so saving "" is not a way to clear a record.
    if (data.empty()) engine::Debug::LogWarning(kSaveEmptyData);
    const std::string content = useEncodeData ? ExtensionMethod::EncodeToBase64(data) : std::string(data);
    return WriteContent(fileName, useEncodeFileName, content, "Save");
}

std::string FileSaveUtil::Load(std::string_view fileName, bool useEncodeFileName, bool useEncodeData) {
    LoadStatus ignored;
    return Load(fileName, useEncodeFileName, useEncodeData, ignored);
}

std::string FileSaveUtil::Load(std::string_view fileName, bool useEncodeFileName, bool useEncodeData,
                               LoadStatus& status) {
    // Set before the name check, so that the early return also leaves the caller a defined status.
    status = LoadStatus::Missing;
    if (fileName.empty()) {
        engine::Debug::LogError(kLoadEmptyName);
        return {};
    }
    std::string raw;
    status = ReadContent(fileName, useEncodeFileName, raw, "Load");
    if (status != LoadStatus::Loaded) return {};
    if (!useEncodeData) return raw;

    std::string error;
    auto decoded = ExtensionMethod::DecodeFromBase64(raw, &error);
    if (!decoded) {
        // The undecodable file stays where it is; moving it aside is left to the caller, as
        // RecordCheck::Report does.
        LogFailure("[FileSaveUtil - Load] ", error, "Load", PathOf(fileName, useEncodeFileName));
        status = LoadStatus::Failed;
        return {};
    }
    return std::move(*decoded);
}

bool FileSaveUtil::SaveBytes(std::string_view fileName, const std::vector<std::uint8_t>* data, bool useEncodeFileName) {
    if (fileName.empty()) {
        engine::Debug::LogError(kSaveEmptyName);
        return false;
    }
    // Null and empty differ here: an empty vector passes this check and writes an empty file
    // without a warning.
    if (data == nullptr) {
        engine::Debug::LogWarning(kSaveEmptyData);
        return false;
    }
    // A view, not a copy, so the vector must stay unchanged until the write returns.
    const std::string_view bytes(reinterpret_cast<const char*>(data->data()), data->size());
    return WriteContent(fileName, useEncodeFileName, bytes, "SaveBytes");
}

std::optional<std::vector<std::uint8_t>> FileSaveUtil::LoadBytes(std::string_view fileName, bool useEncodeFileName) {
    if (fileName.empty()) {
        engine::Debug::LogError(kLoadEmptyName);
        return std::nullopt;
    }
    std::string raw;
    // A missing file and an unreadable one both give none, told apart only by the log line; an
    // empty file gives an empty vector.
    if (ReadContent(fileName, useEncodeFileName, raw, "LoadBytes") != LoadStatus::Loaded) return std::nullopt;
    return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

std::string FileSaveUtil::MoveAside(std::string_view fileName, bool useEncodeFileName) {
    const std::string stored = StoredName(fileName, useEncodeFileName);
    // With an empty name the path would be the data folder itself, and the rename would then apply
    // to the whole folder.
    if (fileName.empty() || !IsPlainEntry(stored)) return {};
    return engine::MoveAside(PathOf(fileName, useEncodeFileName));
}

// ---- RecordCheck ----------------------------------------------------------------------------

RecordCheck::RecordCheck(std::string owner, std::string fileName, bool useEncodeFileName)
    : _owner(std::move(owner)), _fileName(std::move(fileName)), _encodeName(useEncodeFileName) {}

// A missing file adds no note, so a first run stays clean and Report says nothing. A file that
// failed to load still counts as existing, which lets the owner tell it from a first run.
std::string RecordCheck::Load(bool useEncodeData) {
    FileSaveUtil::LoadStatus status = FileSaveUtil::LoadStatus::Missing;
    std::string text = FileSaveUtil::Load(_fileName, _encodeName, useEncodeData, status);
    _exists = status != FileSaveUtil::LoadStatus::Missing;
    if (status == FileSaveUtil::LoadStatus::Failed)
        Damaged("could not be read or decoded");
    else if (status == FileSaveUtil::LoadStatus::Loaded && text.empty())
        Damaged("is empty");
    return text;
}

// The flag, not the note, is what makes Report move the file aside; Clamped adds a note alone, so
// its file stays in place.
void RecordCheck::Damaged(std::string what) {
    _damaged = true;
    _notes.push_back(std::move(what));
}

void RecordCheck::Clamped(std::string what) { _notes.push_back(std::move(what)); }

std::string RecordCheck::Quote(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string out = "\"";
    if (text.size() <= kMax) {
        out += text;
    } else {
        // text[cut] is the first byte left out. While it is a UTF-8 continuation byte the cut
        // steps back to the start of that character: with three-byte Korean letters, byte 40 lies
        // inside the letter starting at 39, so 13 whole letters are kept.
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
        out += text.substr(0, cut);
        out += "...";
    }
    return out + "\"";
}

std::string RecordCheck::Report(std::string_view outcome) {
    if (_notes.empty()) return {};
    std::string line = "[" + _owner + "] \"" + _fileName + "\" ";
    // A damaged file reaches the log in parts at most this long, so that a huge one cannot flood it.
    constexpr size_t kMaxNotes = 8;
    for (size_t i = 0; i < _notes.size() && i < kMaxNotes; ++i) {
        if (i > 0) line += "; ";
        line += _notes[i];
    }
    // Ten notes give the first eight and then "; and 2 more".
    if (_notes.size() > kMaxNotes) line += "; and " + std::to_string(_notes.size() - kMaxNotes) + " more";
    std::string moved;
    // Damage noted beyond the eighth entry still counts, since the flag is kept apart from the
    // printed notes. If the move fails, the line names the path where the file still lies.
    if (_damaged) {
        moved = FileSaveUtil::MoveAside(_fileName, _encodeName);
        line += moved.empty() ? "; could not be moved aside (" + FileSaveUtil::PathOf(_fileName, _encodeName) + ")"
                              : "; moved aside to " + moved;
    }
    if (!outcome.empty()) {
        line += "; ";
        line += outcome;
    }
    line += ".";
    engine::Debug::LogError(line);
    // Clearing both makes a second Report silent and keeps it from moving aside a fresh file saved
    // since; exists() keeps its answer.
    _notes.clear();
    _damaged = false;
    return moved;
}

}  // namespace Korvane::Core
