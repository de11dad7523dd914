#pragma once
// Asks once more before a transfer replaces one side: uploading overwrites the cloud copy,
// downloading replaces this device's profile. Every close reports the transfer as cancelled,
// also after a confirmed one.
#include "account/SyncDataInfo.h"
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class MigrationCompare;
class TextBase;

struct PanelPopMigrationConfirmData : PanelData {
    bool isUpload = false;
    MigratItemData itemData;
};

class PanelPopMigrationConfirm
    : public Clonable<PanelPopMigrationConfirm, PanelOf<PanelPopMigrationConfirmData, PanelPopBase>> {
public:
    Part<TextBase> TextDes{this};
    Part<MigrationCompare> Compare{this};
    Part<BtnCommon> BtnConfirm{this};

    void OnBtnConfirmClick();

    static void BuildTemplate(Node& root, PanelPopMigrationConfirm& panel);

protected:
    void OnPopOpen() override;
    void OnPopClose() override;

private:
    Fresh<bool> _confirmed{false};
};

}  // namespace flasko
