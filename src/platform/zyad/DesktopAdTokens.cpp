/*
 * Collects tokens by method name through chained calls on one builder object, then hands them over
 * as a finished set.
 */
#include "platform/zyad/DesktopAdTokens.h"

#include "engine/Log.h"

namespace flasko {

namespace {

class Builder : public NativePlugin, public std::enable_shared_from_this<Builder> {
public:
    void Call(std::string_view, NativeArgs) override {}
    bool CallBool(std::string_view, NativeArgs) override { return false; }
    std::optional<std::string> CallString(std::string_view, NativeArgs) override { return std::nullopt; }

    NativeObject CallObject(std::string_view method, NativeArgs args) override {
        // The set gets its own copy of the map, so the builder can take more tokens without
        // changing a set already built.
        if (method == "build") return std::make_shared<DesktopAdTokenSet>(_tokens);
        const std::string* token = NativeArgAs<std::string>(args, 0);
        if (method.substr(0, 7) != "tokenOf" || !token) {
            Log::Warning("Desktop ad plugin: the token builder has no " + std::string(method));
            return nullptr;
        }
        // A repeated method name overwrites the earlier token, and returning the same builder lets
        // the calls be chained.
        _tokens[std::string(method)] = *token;
        return shared_from_this();
    }

private:
    std::map<std::string, std::string> _tokens;
};

}  // namespace

NativeObject DesktopAdTokenBuilderClass::NewObject(NativeArgs) {
    return std::make_shared<Builder>();
}

}  // namespace flasko
