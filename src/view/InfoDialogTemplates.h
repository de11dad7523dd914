#pragma once
// Registers the rating, feedback, update and consent dialogs, and lets the Firebase services open
// the update notice.
namespace flasko {

class InfoDialogTemplates {
public:
    static void Register();
};

}  // namespace flasko
