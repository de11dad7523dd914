#pragma once
// Player properties kept as one JSON record under the status key "UserInfoData": read once when
// first used, written back when a new level is reached and after a download. Each setter stores
// its value and saves.
#include <string>

#include "engine/BrioSingleton.h"

namespace flasko {

struct UserInfoData {
    int is_ad_remove = 0;
    int max_lv = 0;
    int max_sepcial_lv = 0;
    int lt_lv_count = 0;
    int currency_count = 0;
    int lt_currency_use = 0;
    int last_open_time = 0;
    int continuous_login_days = 0;
    int max_continuous_login_days = 0;
    int lt_login_days = 0;
    int addtube_use = 0;
    int undo_use = 0;
    int view8step_used = 0;
    int viewallstep_used = 0;

    std::string ToJson() const;
    // Fields the text lacks, or holds as something other than a whole number, keep their
    // defaults; text that is not a JSON object gives the defaults.
    static UserInfoData FromJson(const std::string& text);
    bool operator==(const UserInfoData&) const = default;
};

class UserInfoManager : public BrioSingleton<UserInfoManager> {
public:
    const UserInfoData& Data() const { return _data; }
    void SaveData();
    // Reads the stored record again (after the profile was replaced under it).
    void Reload();

    void SetIs_ad_remove(int value);
    void SetMax_lv(int value);
    void SetMax_sepcial_lv(int value);
    void SetLt_lv_count(int value);
    void SetCurrency_count(int value);
    void SetLt_currency_use(int value);
    void SetLast_open_time(int value);
    void SetContinuous_login_days(int value);
    void SetMax_continuous_login_days(int value);
    void SetLt_login_days(int value);
    void SetAddtube_use(int value);
    void SetUndo_use(int value);
    void SetView8step_used(int value);
    void SetViewallstep_used(int value);

private:
    friend class BrioSingleton<UserInfoManager>;
    UserInfoManager();
    void Set(int UserInfoData::*field, int value);

    UserInfoData _data;
};

}  // namespace flasko
