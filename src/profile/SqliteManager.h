#pragma once
// The per-player level-info database "Flasko.db": for every completed normal and special level,
// whether the extra tube was used. Writes answer false (and log why) when nothing was stored.
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Records.h"
#include "engine/BrioSingleton.h"
#include "profile/DataService.h"

namespace flasko {

class SqliteManager : public BrioSingleton<SqliteManager> {
public:
    // Checks the player's stores (ProfileStores), opens the database and creates both tables
    // when missing; a database that had to be recovered gets its rows back from the progress.
    // Throws DatabaseError when the file cannot be opened or the tables cannot be created.
    void Init();
    // Writes the database's last good copy (ProfileStores::Backup).
    void Backup();
    void ConnectDataBase();
    bool IsConnected() const { return _service && _service->IsOpen(); }
    void SQLClose();

    // Rows in ascending Id order; empty when there are none (or the database is unreadable).
    std::vector<LevelDataInfo> GetAllLevelDataInfo();
    std::vector<LevelDataInfo> GetLevelDataInfoAll() { return GetAllLevelDataInfo(); }
    std::vector<SpecialLevelDataInfo> GetAllSepcialLevelDataInfo();
    std::optional<LevelDataInfo> GetLevelInfoDataById(int levelId);
    std::optional<SpecialLevelDataInfo> GetSpecialLevelDataInfoByIndex(int idx);

    // False when a row with that Id exists already. The list forms store all rows or none.
    bool InsertData(const LevelDataInfo& row);
    bool InsertData(const SpecialLevelDataInfo& row);
    bool InsertDataAll(const std::vector<LevelDataInfo>& rows);
    bool InsertDataAll(const std::vector<SpecialLevelDataInfo>& rows);
    // False when no stored row has that Id.
    bool UpDateData(const LevelDataInfo& row);
    bool UpDateData(const SpecialLevelDataInfo& row) { return UpDateSpecialLevelData(row); }
    bool UpDateSpecialLevelData(const SpecialLevelDataInfo& row);
    bool DeleteData(const LevelDataInfo& row);
    bool DeleteData(const SpecialLevelDataInfo& row);
    template <class Row>
    bool DeleteDataAll() {
        return DeleteAllFrom(TableOf<Row>());
    }
    // Deletes every row of the table and stores `rows` in one transaction, so a failure keeps
    // the previous rows (a downloaded profile replaces both tables this way).
    bool ReplaceDataAll(const std::vector<LevelDataInfo>& rows);
    bool ReplaceDataAll(const std::vector<SpecialLevelDataInfo>& rows);

    const DataService* Service() const { return _service.get(); }

private:
    friend class BrioSingleton<SqliteManager>;
    SqliteManager() = default;

    template <class Row>
    static constexpr std::string_view TableOf() {
        if constexpr (std::is_same_v<Row, LevelDataInfo>) {
            return "LevelDataInfo";
        } else {
            static_assert(std::is_same_v<Row, SpecialLevelDataInfo>, "not a level-info row");
            return "SpecialLevelDataInfo";
        }
    }

    struct Row {
        int Id;
        bool ExtraTubeUsed;
    };
    std::vector<Row> SelectAll(std::string_view table);
    std::optional<Row> SelectById(std::string_view table, int id);
    bool Insert(std::string_view table, const std::vector<Row>& rows, bool replaceAll);
    bool Change(std::string_view sql, std::initializer_list<int64_t> params);
    bool DeleteAllFrom(std::string_view table);
    bool Failed(std::string_view what);

    std::unique_ptr<DataService> _service;
};

}  // namespace flasko
