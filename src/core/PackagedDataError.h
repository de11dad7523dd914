#pragma once
// A packaged resource (level file, count file, template table) that is missing or malformed.
// The message names the resource, so a defective package is found at once.
#include <stdexcept>
#include <string>

namespace flasko {

class PackagedDataError : public std::runtime_error {
public:
    PackagedDataError(const std::string& resource, const std::string& problem)
        : std::runtime_error(resource + ": " + problem), _resource(resource) {}
    const std::string& Resource() const { return _resource; }

private:
    std::string _resource;
};

}  // namespace flasko
