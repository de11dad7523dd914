#pragma once
// What the desktop stand-ins for phone SDKs share: a JSON-lines record of every call they
// receive, small id files kept in the profile, and generated ids.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace flasko {

// Appends one JSON object per line; the file is opened per line so a crash loses nothing
// already written. A file that cannot be written is reported once and otherwise ignored: a
// stand-in never fails the game.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}

    // Adds "time" (UTC, ISO 8601 with milliseconds) in front of the object's own fields.
    void Append(const nlohmann::ordered_json& fields);
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::mutex _mutex;
    bool _reportedFailure = false;
};

class StandInFiles {
public:
    // The trimmed first line of a small text file, or nothing when it is missing or empty.
    static std::optional<std::string> ReadId(const std::filesystem::path& file);
    // The id kept in `file`, or a new one from `make` written there (kept in memory if the file
    // cannot be written).
    template <class Make>
    static std::string ReadOrCreateId(const std::filesystem::path& file, Make make) {
        if (auto id = ReadId(file)) return *id;
        std::string id = make();
        WriteId(file, id);
        return id;
    }
    static void WriteId(const std::filesystem::path& file, const std::string& id);

    // `digits` random lowercase hexadecimal digits.
    static std::string RandomHex(size_t digits);
    // The current UTC time as "yyyy-MM-ddTHH:mm:ss.fffZ".
    static std::string UtcTimestamp();
};

}  // namespace flasko
