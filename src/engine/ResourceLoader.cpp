/*
 * Keeps a map from name to a factory and a lazily built node tree. Both Instantiate overloads and
 * Template go through Built(), which runs the factory when no tree is cached and otherwise reuses
 * the tree. Register, Unload and UnloadAll drop the tree, so the next use of the name builds it
 * again.
 */
#include "engine/ResourceLoader.h"

#include <algorithm>
#include <stdexcept>

namespace flasko {

void ResourceLoader::Register(std::string name, Factory factory) {
    Entry& e = _entries[std::move(name)];
    e.factory = std::move(factory);
    e.tree.reset();
}

bool ResourceLoader::Has(std::string_view name) const {
    return _entries.find(std::string(name)) != _entries.end();
}

std::vector<std::string> ResourceLoader::Names() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const auto& [name, e] : _entries)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

ResourceLoader::Entry& ResourceLoader::Built(std::string_view name) {
    auto it = _entries.find(std::string(name));
    if (it == _entries.end())
        throw std::invalid_argument("ResourceLoader: no template named '" + std::string(name) + "'");
    Entry& e = it->second;
    if (!e.tree) {
        auto root = Node::Create(std::string(name));
        root->SetActive(false);
        if (e.factory) e.factory(*root);
        root->SetActive(false);  // in case the factory switched it on
        // Cached only after the factory returns: if it throws, tree stays null and the next call
        // builds from scratch.
        e.tree = std::move(root);
    }
    return e;
}

std::unique_ptr<Node> ResourceLoader::Instantiate(std::string_view name) {
    Entry& e = Built(name);
    std::unique_ptr<Node> copy = e.tree->Clone();
    // The clone comes from an inactive tree, so it has to be switched on here.
    copy->SetActive(true);
    return copy;
}

Node* ResourceLoader::Instantiate(std::string_view name, Node& parent, bool activate) {
    Entry& e = Built(name);
    Node* copy = e.tree->CloneInto(parent);
    if (activate) copy->SetActive(true);
    return copy;
}

const Node& ResourceLoader::Template(std::string_view name) {
    return *Built(name).tree;
}

void ResourceLoader::Unload(std::string_view name) {
    auto it = _entries.find(std::string(name));
    // An unknown name is ignored here, whereas Built() throws for it.
    if (it != _entries.end()) it->second.tree.reset();
}

void ResourceLoader::UnloadAll() {
    for (auto& [name, e] : _entries)
        e.tree.reset();
}

void ResourceLoader::Clear() {
    _entries.clear();
}

}  // namespace flasko
