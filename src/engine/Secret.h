#pragma once
// A credential held in memory (account token, sign-in codes). It has no stream operator and no
// conversion to text, so it cannot reach a log line or a format argument by accident; code that
// must hand the value on (a request header) asks for it with Reveal(). The bytes are wiped when
// the object goes away.
#include <string>
#include <string_view>

namespace flasko {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : _value(std::move(value)) {}
    Secret(const Secret&) = default;
    Secret(Secret&& other) noexcept;
    Secret& operator=(const Secret& other);
    Secret& operator=(Secret&& other) noexcept;
    ~Secret();

    bool Empty() const { return _value.empty(); }
    const std::string& Reveal() const { return _value; }

    bool operator==(const Secret& other) const { return _value == other._value; }

private:
    void Wipe();
    std::string _value;
};

}  // namespace flasko
