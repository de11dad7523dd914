#pragma once
// Rows of the nine packaged configuration tables, one struct per table, fields in column order.
// Each table is read from "Template/<TableName>" and keyed by its first column as text.
#include <string>
#include <vector>

namespace flasko {

struct AdanalyticTemplate {
    std::string id, iOSWord, AndroidWord;
    bool necessary = false;
    std::string note;
};

struct AnalyticTemplate {
    std::string id, iOSWord, AndroidWord, param, paramType, paramNote;
    bool necessary = false;
};

struct AwardTemplate {
    std::string id, name, note;
    int itemType = 0;
    std::string itemIcon;
    int diamondPrice = 0;
    int unlockStage = 0;
    std::string text;
};

struct BallTemplate {
    int id = 0, index = 0, order = 0;
};

struct IapTemplate {
    int id = 0;
    std::string name, note, productId, androidProductId, iosProductId;
    float price = 0;
    std::vector<int> itemID, itemNum;
    std::string itemType;
    int consumeType = 0, labelNum = 0, sort = 0;
};

struct ItemTemplate {
    int id = 0;
    std::string name, note, icon, text;
};

struct LanguageTemplate {
    std::string id, en, cn, pt, fr, de, sp, ru, jp;
};

struct PlugTemplate {
    std::string id, name;
    int order = 0, unlockLevel = 0;
    bool isOutside = false;
};

struct TubeunlocklevelTemplate {
    int id = 0, index = 0, unlockLevel = 0;
};

}  // namespace flasko
