/*
 * Holds the one channel map shared by all message types, and removes an object's handlers from
 * every channel.
 */
#include "engine/EventBus.h"

namespace flasko {

std::unordered_map<std::type_index, EventBus::Channel>& EventBus::Channels() {
    static std::unordered_map<std::type_index, Channel> channels;
    return channels;
}

void EventBus::UnRegisterAll(const void* object) {
    for (auto& [type, ch] : Channels()) {
        for (auto& e : ch.entries)
            if (e.id.object == object) e.alive = false;
        // Send walks the entries by index, so during a send they are only marked dead; the
        // outermost Send compacts.
        if (ch.sending == 0) ch.Compact();
    }
}

}  // namespace flasko
