#pragma once
// The messages of the game's event bus. Unset fields keep their defaults.

namespace flasko {

class TubeObj;

struct GEvent_Start_Game {
    int LevelIndex = 0;
    bool IsRestart = false;
    bool IsViewStep = false;
    bool IsFirstOpen = false;
};
struct GEvent_Game_View_Step {
    bool viewAll = false;  // true: the all-step solution; false: the short one
};
struct GEvent_Game_View_Step_Complete {
    bool viewAll = false;
};
struct GEvent_Game_Change_Lock_State {
    int KeyAndLockType = 0;
    bool LockState = false;
    TubeObj* KeyFromTube = nullptr;
};
struct GEvent_Game_Extra_Tube {};
struct GEvent_Game_Theme_Changed {};
struct GEvent_Game_Refresh_Btns {};
struct GEvent_Game_Rfresh_Red_Dot {};
struct GEvent_Game_Complete {};
struct GEvent_Item_Undo_Info_Changed {};
struct GEvent_Ad_Rewarded_Video_Loaded {};
struct GEvent_Ad_Rewarded_Check {};
struct GEvent_Ad_Interstitial_Loaded {};
struct GEvent_Ad_Mrec_Loaded {};
struct GEvent_Firebase_FetchSuccess {};
struct GEvent_IDFA_End {};
struct GEvent_Login_Data_Sync_Cancel_Click {};
struct GEvent_Login_Data_Migration_Success {
    bool isUpload = false;
};
struct GEvent_Login_Third_Part_Logined_State_Changed {};

}  // namespace flasko
