#pragma once
// A store could not be opened, read or written (disk full, no permission, I/O error).
#include <stdexcept>

namespace flasko {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace flasko
