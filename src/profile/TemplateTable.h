#pragma once
// One loaded configuration table: rows keyed by their id text, enumerated in file order.
#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flasko {

template <class Row>
class TemplateTable {
public:
    using Entry = std::pair<std::string, Row>;

    const Row* Find(std::string_view id) const {
        const auto it = _index.find(id);
        return it == _index.end() ? nullptr : &_rows[it->second].second;
    }
    const Row& At(std::string_view id) const {
        if (const Row* row = Find(id)) return *row;
        throw std::out_of_range("no template row with id \"" + std::string(id) + "\"");
    }
    bool Contains(std::string_view id) const { return _index.find(id) != _index.end(); }
    size_t size() const { return _rows.size(); }
    bool empty() const { return _rows.empty(); }
    auto begin() const { return _rows.begin(); }
    auto end() const { return _rows.end(); }

    // False (and nothing added) when the id is already taken.
    bool Add(std::string id, Row row) {
        if (Contains(id)) return false;
        _index.emplace(id, _rows.size());
        _rows.emplace_back(std::move(id), std::move(row));
        return true;
    }

private:
    std::vector<Entry> _rows;
    std::map<std::string, size_t, std::less<>> _index;
};

}  // namespace flasko
