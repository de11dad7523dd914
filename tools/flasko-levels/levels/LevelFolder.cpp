/*
 * Moves level records between their enciphered text files and memory. Reading runs raw bytes
 * through decryption and then JSON parsing; the Encipher overloads do the reverse but only return
 * text, which reaches disk through WriteFile as a separate step. The class holds no state.
 */
#include "levels/LevelFolder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/LevelFiles.h"
#include "core/Util.h"

namespace flasko {

namespace {

template <class T>
T ReadRecord(const std::filesystem::path& path) {
    // Stays outside the try block because ReadFile's own error already starts with the path;
    // caught below, it would carry the path twice.
    const std::string text = LevelFolder::ReadFile(path);
    try {
        return FromJson<T>(Util::Decrypt(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace

std::string LevelFolder::LevelName(int levelIndex) {
    return LevelFiles::LevelName(LevelType::Normal, levelIndex);
}
std::string LevelFolder::ExLevelName(int levelIndex) {
    return LevelFiles::LevelName(LevelType::Special, levelIndex);
}

std::string LevelFolder::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void LevelFolder::WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered bytes out before the check, since a failure in the destructor's own flush
    // would go unreported.
    out.flush();
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

int LevelFolder::ReadCount(const std::filesystem::path& path) {
    return LevelFiles::ParseCount(ReadFile(path), path.string());
}

LevelData LevelFolder::ReadLevel(const std::filesystem::path& path) {
    return ReadRecord<LevelData>(path);
}
ExtraLevelData LevelFolder::ReadExLevel(const std::filesystem::path& path) {
    return ReadRecord<ExtraLevelData>(path);
}

std::string LevelFolder::Encipher(const LevelData& level) {
    return Util::Encrypt(ToJson(level));
}
std::string LevelFolder::Encipher(const ExtraLevelData& level) {
    return Util::Encrypt(ToJson(level));
}

}  // namespace flasko
