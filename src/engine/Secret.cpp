#include "engine/Secret.h"

#include <openssl/crypto.h>

namespace flasko {

Secret::Secret(Secret&& other) noexcept : _value(std::move(other._value)) {
    other.Wipe();
}

Secret& Secret::operator=(const Secret& other) {
    if (this != &other) {
        Wipe();
        _value = other._value;
    }
    return *this;
}

Secret& Secret::operator=(Secret&& other) noexcept {
    if (this != &other) {
        Wipe();
        _value = std::move(other._value);
        other.Wipe();
    }
    return *this;
}

Secret::~Secret() {
    Wipe();
}

void Secret::Wipe() {
    // The whole buffer, not only the current length: earlier longer values may linger in it.
    _value.resize(_value.capacity());
    if (!_value.empty()) OPENSSL_cleanse(_value.data(), _value.size());
    _value.clear();
}

}  // namespace flasko
