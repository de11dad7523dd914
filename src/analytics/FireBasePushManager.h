#pragma once
// Received push messages. A data message (one without a notification part) of type "Upgrade"
// carries a web address in "params", opened in the system browser when it is one; "Daily"
// carries nothing the game acts on. Messages arrive on Firebase's threads and are handled on the
// main thread.
#include <string>
#include <string_view>

#include "analytics/FirebaseSdk.h"
#include "engine/BrioSingleton.h"

namespace flasko {

enum class FireBaseMessageType { Daily = 0, Upgrade = 1 };

class FireBasePushManager : public BrioSingleton<FireBasePushManager> {
public:
    // Any thread: logs the message and posts its handling to the main thread.
    void DealMessage(const std::string& sender, const FirebaseMessage& message);
    // The main thread.
    void HandleMessage(const FirebaseMessage& message);

    // "http://" or "https://", dotted host names of word characters and hyphens, an optional
    // path of word characters, hyphens, blanks and ./?%&=.
    static bool IsValidUrl(const std::string& url);

private:
    friend class BrioSingleton<FireBasePushManager>;
    FireBasePushManager() = default;
};

}  // namespace flasko
