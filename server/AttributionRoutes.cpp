// POST /packageLog/Instanceallreferrer.php: the install attribution, a form of "packagename" and
// "referrer" ("<device id>_<attribution JSON>").
#include "HttpReply.h"
#include "Routes.h"

namespace flasko::server {

// The handler keeps a reference to the context, so the context has to outlive the server that runs
// it.
void AddAttributionRoutes(httplib::Server& server, RouteContext& context) {
    server.Post("/packageLog/Instanceallreferrer.php",
                [&context](const httplib::Request& req, httplib::Response& res) {
                    // The length is checked first, so an oversized body gets 413 without being
                    // split into fields.
                    if (req.body.size() > context.settings.formMaxBytes)
                        return Reply(res, 413, "the report is too long");
                    const auto form = ReadForm(req);
                    if (!form) return Reply(res, 400, "the body must be form fields");
                    AttributionRecord record;
                    record.packageName = Field(*form, "packagename");
                    record.referrer = Field(*form, "referrer");
                    // Field gives the empty text for an absent field and for one sent empty, so
                    // both cases end in the same 400.
                    if (record.packageName.empty()) return Reply(res, 400, "\"packagename\" is missing");
                    if (record.referrer.empty()) return Reply(res, 400, "\"referrer\" is missing");
                    // The referrer is handed over as it was decoded from the form; its JSON part
                    // is not parsed here.
                    context.store.AddAttribution(record);
                    Reply(res, 200, "ok");
                });
}

}  // namespace flasko::server
