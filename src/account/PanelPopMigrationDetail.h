#pragma once
// This device beside the cloud copy after signing in: upload or download (each asks again),
// sign out, or delete the account.
#include "account/SyncDataInfo.h"
#include "engine/Panel.h"
#include "view/PanelPopBase.h"

namespace flasko {

class BtnCommon;
class MigrationCompare;
class TextBase;

struct PanelPopMigrationDetailData : PanelData {
    MigratItemData itemData;  // the cloud copy's summary
};

class PanelPopMigrationDetail
    : public Clonable<PanelPopMigrationDetail, PanelOf<PanelPopMigrationDetailData, PanelPopBase>> {
public:
    Part<TextBase> TextDes{this};
    Part<MigrationCompare> Compare{this};
    Part<BtnCommon> BtnUpload{this};
    Part<BtnCommon> BtnDownload{this};
    Part<BtnCommon> BtnLogOut{this};
    Part<BtnCommon> BtnDeleteData{this};

    void OnBtnUploadClick();
    void OnBtnDownloadClick();
    void OnBtnLogOutClick();
    void OnBtnDeleteDataClick();

    static void BuildTemplate(Node& root, PanelPopMigrationDetail& panel);

protected:
    void OnPopOpen() override;
};

}  // namespace flasko
