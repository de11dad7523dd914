#pragma once
// The nine packaged configuration tables ("Template/<TableName>"), loaded once at start-up.
// Format: CRLF lines, three header lines, "|"-separated columns; rows keyed by the first column.
#include <string_view>
#include <type_traits>

#include "engine/BrioSingleton.h"
#include "profile/TemplateTable.h"
#include "profile/Templates.h"

namespace flasko {

class TemplateManager : public BrioSingleton<TemplateManager> {
public:
    // Loads every table. A missing or defective table throws PackagedDataError naming the
    // table (and the line) and changes nothing.
    void Init();

    const TemplateTable<AdanalyticTemplate>& GetAdanalyticTemplate() const { return _adanalytic; }
    const TemplateTable<AnalyticTemplate>& GetAnalyticTemplate() const { return _analytic; }
    const TemplateTable<AwardTemplate>& GetAwardTemplate() const { return _award; }
    const TemplateTable<BallTemplate>& GetBallTemplate() const { return _ball; }
    const TemplateTable<IapTemplate>& GetIapTemplate() const { return _iap; }
    const TemplateTable<ItemTemplate>& GetItemTemplate() const { return _item; }
    const TemplateTable<LanguageTemplate>& GetLanguageTemplate() const { return _language; }
    const TemplateTable<PlugTemplate>& GetPlugTemplate() const { return _plug; }
    const TemplateTable<TubeunlocklevelTemplate>& GetTubeunlocklevelTemplate() const {
        return _tubeUnlockLevel;
    }

    // The table's resource name ("PlugTemplate") for each row type.
    template <class Row>
    static constexpr std::string_view TableName() {
        if constexpr (std::is_same_v<Row, AdanalyticTemplate>)
            return "AdanalyticTemplate";
        else if constexpr (std::is_same_v<Row, AnalyticTemplate>)
            return "AnalyticTemplate";
        else if constexpr (std::is_same_v<Row, AwardTemplate>)
            return "AwardTemplate";
        else if constexpr (std::is_same_v<Row, BallTemplate>)
            return "BallTemplate";
        else if constexpr (std::is_same_v<Row, IapTemplate>)
            return "IapTemplate";
        else if constexpr (std::is_same_v<Row, ItemTemplate>)
            return "ItemTemplate";
        else if constexpr (std::is_same_v<Row, LanguageTemplate>)
            return "LanguageTemplate";
        else if constexpr (std::is_same_v<Row, PlugTemplate>)
            return "PlugTemplate";
        else {
            static_assert(std::is_same_v<Row, TubeunlocklevelTemplate>, "not a template row type");
            return "TubeunlocklevelTemplate";
        }
    }
    // Parses one table's text; `resource` names it in errors.
    template <class Row>
    static TemplateTable<Row> ParseTable(std::string_view text, std::string_view resource);
    // Loads "Template/<TableName>"; throws PackagedDataError when it is missing or defective.
    template <class Row>
    static TemplateTable<Row> LoadTable();

private:
    friend class BrioSingleton<TemplateManager>;
    TemplateManager() = default;

    TemplateTable<AdanalyticTemplate> _adanalytic;
    TemplateTable<AnalyticTemplate> _analytic;
    TemplateTable<AwardTemplate> _award;
    TemplateTable<BallTemplate> _ball;
    TemplateTable<IapTemplate> _iap;
    TemplateTable<ItemTemplate> _item;
    TemplateTable<LanguageTemplate> _language;
    TemplateTable<PlugTemplate> _plug;
    TemplateTable<TubeunlocklevelTemplate> _tubeUnlockLevel;
};

}  // namespace flasko
