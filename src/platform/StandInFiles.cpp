/*
 * Writes JSON records one per line, keeps ids in one-line files, and makes random ids and UTC
 * timestamps. Append takes a lock, so several threads can share one JsonLinesFile, while the id
 * functions keep no state between calls. The newline that WriteId puts after an id is trimmed off
 * again by ReadId.
 */
#include "platform/StandInFiles.h"

#include <fstream>
#include <random>

#include "engine/Log.h"
#include "engine/ProfileFolder.h"
#include "engine/WallClock.h"

namespace flasko {

void JsonLinesFile::Append(const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = StandInFiles::UtcTimestamp();
    // A field named "time" in the caller's object replaces the stamp but keeps its place at the
    // front.
    for (const auto& [key, value] : fields.items())
        line[key] = value;
    // The replace handler substitutes invalid UTF-8; the default one would throw out of dump.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::lock_guard lock(_mutex);
    std::error_code ec;
    ProfileFolder::CreatePrivate(_path.parent_path());
    // Asked before the open, which creates the file, so the permissions are set just once.
    const bool existed = std::filesystem::exists(_path, ec);
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    if (!existed) ProfileFolder::MakePrivate(_path);  // event logs are the player's only
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out && !_reportedFailure) {
        _reportedFailure = true;
        Log::Warning("Cannot write " + _path.string() + "; stand-in calls are not recorded");
    }
}

std::optional<std::string> StandInFiles::ReadId(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const auto last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

void StandInFiles::WriteId(const std::filesystem::path& file, const std::string& id) {
    std::error_code ec;
    ProfileFolder::CreatePrivate(file.parent_path());
    const auto temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ProfileFolder::MakePrivate(temp);  // device ids are the player's only
        out << id << '\n';
        if (!out) return;
    }
    // The inner block has closed the stream by now; a rename error lands in ec and is not thrown.
    std::filesystem::rename(temp, file, ec);
}

std::string StandInFiles::RandomHex(size_t digits) {
    static constexpr char hex[] = "0123456789abcdef";
    std::random_device device;
    std::mt19937_64 engine((static_cast<uint64_t>(device()) << 32) ^ device());
    std::uniform_int_distribution<int> pick(0, 15);
    std::string text;
    text.reserve(digits);
    for (size_t i = 0; i < digits; ++i)
        text += hex[pick(engine)];
    return text;
}

std::string StandInFiles::UtcTimestamp() {
    const DateTime now = WallClock::UtcNow();
    std::string text = now.ToString();  // "yyyy-MM-dd HH:mm:ss.fff"
    // Index 10 is the space: "2024-01-02 03:04:05.678" becomes "2024-01-02T03:04:05.678Z".
    if (text.size() > 10) text[10] = 'T';
    return text + "Z";
}

}  // namespace flasko
