#pragma once
// Named templates ("tubeobj", "imgtubeholder", "wateritem", "coinitem", ...): game code registers a
// factory that builds a node tree, and instances are clones of the tree built once and cached.
// A template is built under an inactive root, so its components only wake in the clones.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/BrioSingleton.h"
#include "engine/Node.h"

namespace flasko {

class ResourceLoader : public BrioSingleton<ResourceLoader> {
public:
    using Factory = std::function<void(Node& root)>;

    // Registers (or replaces, dropping its cached tree) the factory for a name.
    void Register(std::string name, Factory factory);
    bool Has(std::string_view name) const;
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

    // A fresh active copy with no parent. Throws std::invalid_argument for a name nobody registered.
    std::unique_ptr<Node> Instantiate(std::string_view name);
    // A fresh copy appended under `parent`, its components woken there (or left asleep and the
    // copy inactive with activate = false, for callers that set it up first).
    Node* Instantiate(std::string_view name, Node& parent, bool activate = true);
    // The cached tree itself (built on first use); do not change it.
    const Node& Template(std::string_view name);

    void Unload(std::string_view name);  // drops the cached tree; the factory stays
    void UnloadAll();
    void Clear();  // drops factories too (tests)

private:
    friend class BrioSingleton<ResourceLoader>;
    ResourceLoader() = default;

    struct Entry {
        Factory factory;
        std::unique_ptr<Node> tree;  // kept inactive
    };
    Entry& Built(std::string_view name);

    std::unordered_map<std::string, Entry> _entries;
};

}  // namespace flasko
