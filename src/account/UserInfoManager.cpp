/*
 * Turns the player's integer counters into one JSON object and back, and keeps a working copy in
 * memory. One table of key names and member pointers drives both directions, so writing and
 * reading use the same keys. The manager loads the record from StatusManager when it is
 * constructed; after that each setter changes one member and stores the whole record again.
 */
#include "account/UserInfoManager.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <utility>

#include "engine/JsonInput.h"
#include "profile/StatusManager.h"

namespace flasko {

namespace {

using Field = std::pair<const char*, int UserInfoData::*>;
// A new member of UserInfoData needs a row here too, or it is neither saved nor loaded. The
// strings are the stored keys, odd spellings included: after renaming one, records already saved
// would load that field as its default.
constexpr Field kFields[] = {
    {"is_ad_remove", &UserInfoData::is_ad_remove},
    {"max_lv", &UserInfoData::max_lv},
    {"max_sepcial_lv", &UserInfoData::max_sepcial_lv},
    {"lt_lv_count", &UserInfoData::lt_lv_count},
    {"currency_count", &UserInfoData::currency_count},
    {"lt_currency_use", &UserInfoData::lt_currency_use},
    {"last_open_time", &UserInfoData::last_open_time},
    {"continuous_login_days", &UserInfoData::continuous_login_days},
    {"max_continuous_login_days", &UserInfoData::max_continuous_login_days},
    {"lt_login_days", &UserInfoData::lt_login_days},
    {"addtube_use", &UserInfoData::addtube_use},
    {"undo_use", &UserInfoData::undo_use},
    {"view8step_used", &UserInfoData::view8step_used},
    {"viewallstep_used", &UserInfoData::viewallstep_used},
};

}  // namespace

std::string UserInfoData::ToJson() const {
    // ordered_json keeps insertion order, so the text follows the table; plain nlohmann::json
    // would sort the keys.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, member] : kFields)
        j[name] = this->*member;
    return j.dump();
}

UserInfoData UserInfoData::FromJson(const std::string& text) {
    UserInfoData data;
    const nlohmann::json j = ParseJsonInput(text);
    if (!j.is_object()) return data;
    for (const auto& [name, member] : kFields) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) continue;
        // Read as 64 bits so that the range check sees the full number: 3000000000 is skipped and
        // the field stays 0, where narrowing it to int would give a negative value.
        const auto value = it->get<int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) continue;
        data.*member = static_cast<int>(value);
    }
    return data;
}

UserInfoManager::UserInfoManager() {
    Reload();
}

void UserInfoManager::Reload() {
    // Replaces the whole working copy, so a field absent from the stored text goes back to 0.
    _data = UserInfoData::FromJson(StatusManager::UserInfoData());
}

void UserInfoManager::SaveData() {
    StatusManager::SetUserInfoData(_data.ToJson());
}

// Writes all fourteen fields on each call, even when the value is unchanged.
void UserInfoManager::Set(int UserInfoData::*field, int value) {
    _data.*field = value;
    SaveData();
}

void UserInfoManager::SetIs_ad_remove(int value) {
    Set(&UserInfoData::is_ad_remove, value);
}
void UserInfoManager::SetMax_lv(int value) {
    Set(&UserInfoData::max_lv, value);
}
void UserInfoManager::SetMax_sepcial_lv(int value) {
    Set(&UserInfoData::max_sepcial_lv, value);
}
void UserInfoManager::SetLt_lv_count(int value) {
    Set(&UserInfoData::lt_lv_count, value);
}
void UserInfoManager::SetCurrency_count(int value) {
    Set(&UserInfoData::currency_count, value);
}
void UserInfoManager::SetLt_currency_use(int value) {
    Set(&UserInfoData::lt_currency_use, value);
}
void UserInfoManager::SetLast_open_time(int value) {
    Set(&UserInfoData::last_open_time, value);
}
void UserInfoManager::SetContinuous_login_days(int value) {
    Set(&UserInfoData::continuous_login_days, value);
}
void UserInfoManager::SetMax_continuous_login_days(int value) {
    Set(&UserInfoData::max_continuous_login_days, value);
}
void UserInfoManager::SetLt_login_days(int value) {
    Set(&UserInfoData::lt_login_days, value);
}
void UserInfoManager::SetAddtube_use(int value) {
    Set(&UserInfoData::addtube_use, value);
}
void UserInfoManager::SetUndo_use(int value) {
    Set(&UserInfoData::undo_use, value);
}
void UserInfoManager::SetView8step_used(int value) {
    Set(&UserInfoData::view8step_used, value);
}
void UserInfoManager::SetViewallstep_used(int value) {
    Set(&UserInfoData::viewallstep_used, value);
}

}  // namespace flasko
