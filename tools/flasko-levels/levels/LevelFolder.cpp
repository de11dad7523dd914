#include "levels/LevelFolder.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/Util.h"

namespace flasko {

namespace {

std::string Padded(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return digits;
}

template <class T>
T ReadRecord(const std::filesystem::path& path) {
    const std::string text = LevelFolder::ReadFile(path);
    try {
        return FromJson<T>(Util::Decrypt(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace

std::string LevelFolder::LevelName(int levelIndex) {
    return "Level_" + Padded(levelIndex);
}
std::string LevelFolder::ExLevelName(int levelIndex) {
    return "ExLevel_" + Padded(levelIndex);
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
    out.flush();
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

int LevelFolder::ReadCount(const std::filesystem::path& path) {
    const std::string text = ReadFile(path);
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    const std::string digits = text.substr(b, e - b);
    bool ok = !digits.empty() && digits.size() <= 9;
    for (char c : digits)
        ok = ok && std::isdigit(static_cast<unsigned char>(c));
    if (!ok)
        throw std::runtime_error(path.string() + ": not a decimal count: \"" + digits.substr(0, 20) + "\"");
    return std::stoi(digits);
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
