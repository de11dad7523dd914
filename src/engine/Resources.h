#pragma once
// Packaged resources addressed by folder and name without extension ("Level/Level_00007").
// The root is the build's data folder: $FLASKO_DATA, else <executable>/../data (the build tree),
// else <executable>/../share/flasko (installed), else ./data.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace flasko {

class Resources {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    // Text resource "<root>/<path>.txt"; the empty text when there is none.
    static std::string LoadText(std::string_view path);
    static std::string LoadText(std::string_view folder, std::string_view name);
    static bool HasText(std::string_view path);

    // Any packaged file by its relative path with extension ("sprites/img_tube_1.svg").
    static std::filesystem::path FilePath(std::string_view relative);
    static std::optional<std::string> ReadFile(std::string_view relative);
    // The same into `out`, reusing its storage; false (out undefined) when there is no such file.
    static bool ReadInto(std::string_view relative, std::string& out);
    // Text resource "<root>/<path>.txt" into `out`; false when there is none (an empty file is true).
    static bool ReadTextInto(std::string_view path, std::string& out);
};

}  // namespace flasko
