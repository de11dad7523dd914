#pragma once
// Registers the account dialogs' templates (ScreenTemplates::Register calls it).
namespace flasko {

class AccountTemplates {
public:
    static void Register();
};

}  // namespace flasko
