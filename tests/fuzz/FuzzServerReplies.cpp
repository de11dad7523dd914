// Server replies as the game reads them (the reply record, the JSON maps, the log redaction),
// and request bodies as the studio server reads them (feedback, identity tokens).
#include "FeedbackCheck.h"
#include "FuzzSupport.h"
#include "IdentityToken.h"
#include "account/JsonUtlis.h"
#include "account/LogRedaction.h"
#include "account/NetworkUtil.h"
#include "engine/JsonInput.h"
#include "engine/Log.h"

using namespace flasko;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string text = fuzz::Text(data, size);
    const auto body = ParseJsonInput(text);
    if (!body.is_discarded()) {
        try {
            NetworkUtil::ResponseData reply;
            reply.Read(body);
        } catch (const std::exception&) {
        }
    }
    JsonUtlis::JsonToDic<std::string, int>(text);
    JsonUtlis::JsonToDic<int, std::string>(text);
    JsonUtlis::JsonToDic<unsigned int, bool>(text);
    RedactedForLog(text);
    server::CheckFeedback(text, "salt", 1700000000, 300);
    server::VerifyIdentityToken("key", text, 1700000000);
    return 0;
}
