#pragma once
// Process-wide flags of the current run; never stored, all false at start.
namespace flasko {

class GStaticDefine {
public:
    // The ten-step or all-step solution has been viewed in the current level.
    static bool TenStepViewed() { return _tenStepViewed; }
    static void SetTenStepViewed(bool value) { _tenStepViewed = value; }
    static bool AllStepViewed() { return _allStepViewed; }
    static void SetAllStepViewed(bool value) { _allStepViewed = value; }

    // The player left for an external sign-in; the next resume shows no open-app ad.
    static bool LeaveAppByUser() { return _leaveAppByUser; }
    static void SetLeaveAppByUser(bool value) { _leaveAppByUser = value; }

    // The developer code was entered on the about dialog: the settings dialog shows the
    // developer tools until the process ends.
    static bool DeveloperMode() { return _developerMode; }
    static void SetDeveloperMode(bool value) { _developerMode = value; }

private:
    static inline bool _tenStepViewed = false;
    static inline bool _allStepViewed = false;
    static inline bool _leaveAppByUser = false;
    static inline bool _developerMode = false;
};

}  // namespace flasko
