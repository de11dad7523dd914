#pragma once
// Sprites taken by name for one owner (the board's current look, a dialog's cells). The owner
// recycles the loader when it no longer draws them; a later RenderDevice::ReleaseUnused then
// drops their textures, since nothing draws them any more.
#include <string>
#include <string_view>
#include <unordered_set>

namespace flasko {

class SpriteLoader {
public:
    // The sprite's name, as images take it; the loader remembers it until recycled.
    const std::string& Load(std::string_view name);
    bool Holds(std::string_view name) const { return _names.count(std::string(name)) > 0; }
    size_t Count() const { return _names.size(); }
    void Recycle() { _names.clear(); }

private:
    std::unordered_set<std::string> _names;
};

}  // namespace flasko
