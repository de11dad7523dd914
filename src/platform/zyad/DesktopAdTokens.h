#pragma once
// The plugin's Adjust token builder on the desktop: a class whose objects take one token per
// "tokenOf..." call (each returning the builder) and "build" a token set the plugin keeps.
#include <map>
#include <memory>
#include <string>

#include "profile/NativePlugin.h"

namespace flasko {

// A built token set: method name ("tokenOfTop10") to token.
class DesktopAdTokenSet : public NativePlugin {
public:
    explicit DesktopAdTokenSet(std::map<std::string, std::string> tokens) : Tokens(std::move(tokens)) {}
    void Call(std::string_view, NativeArgs) override {}
    bool CallBool(std::string_view, NativeArgs) override { return false; }
    std::optional<std::string> CallString(std::string_view, NativeArgs) override { return std::nullopt; }

    const std::map<std::string, std::string> Tokens;
};

class DesktopAdTokenBuilderClass : public NativePluginClass {
public:
    void CallStatic(std::string_view, NativeArgs) override {}
    std::shared_ptr<NativePlugin> GetStatic(std::string_view) override { return nullptr; }
    NativeObject NewObject(NativeArgs) override;
};

}  // namespace flasko
