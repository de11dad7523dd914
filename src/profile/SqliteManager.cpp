/*
 * Stores the extra-tube mark of normal and special levels in two SQLite tables of the same shape.
 * The row methods turn their record type into a table name and the common Row, then call a few
 * private helpers that build the SQL, run it through DataService and turn failures into false or
 * an empty result. Init has to run first, since it opens the connection the others share and
 * creates the tables.
 */
#include "profile/SqliteManager.h"

#include <string>

#include "engine/BrioLog.h"
#include "profile/GameConfig.h"
#include "profile/ProfileStores.h"

namespace flasko {

namespace {

constexpr const char* kTag = "SqliteManager";

// Table names are the two constants above, never outside input; values are always bound.
std::string Sql(std::string_view before, std::string_view table, std::string_view after = {}) {
    // A table name cannot be a bound parameter, so it is quoted into the text: "DELETE FROM " and
    // LevelDataInfo give DELETE FROM "LevelDataInfo".
    std::string sql(before);
    sql += '"';
    sql += table;
    sql += '"';
    sql += after;
    return sql;
}

// Converts in both directions between the public records and the private Row. The braces fill by
// position, so a type used here has to declare Id before ExtraTubeUsed.
template <class Out, class In>
std::vector<Out> Rows(const std::vector<In>& in) {
    std::vector<Out> out;
    out.reserve(in.size());
    for (const auto& r : in)
        out.push_back({r.Id, r.ExtraTubeUsed});
    return out;
}

}  // namespace

void SqliteManager::Init() {
    ProfileStores::CheckProgress();
    ConnectDataBase();
    for (std::string_view table : {TableOf<LevelDataInfo>(), TableOf<SpecialLevelDataInfo>()}) {
        // IF NOT EXISTS leaves a table that is already there alone, with its rows, so this can run
        // at every start.
        const std::string create = Sql("CREATE TABLE IF NOT EXISTS ", table,
                                       " (\"Id\" INTEGER PRIMARY KEY NOT NULL,"
                                       " \"ExtraTubeUsed\" INTEGER NOT NULL DEFAULT 0)");
        if (_service->Execute(create) < 0)
            throw DatabaseError("cannot create table " + std::string(table) + ": " + _service->LastError());
    }
    // Rows can only be put back once the tables exist, and the toast comes last so that it can
    // cover the recoveries made above.
    ProfileStores::RebuildLevelRows();
    ProfileStores::TellPlayerWhenTheGameStarts();
}

void SqliteManager::Backup() {
    if (_service) _service->Backup();
}

void SqliteManager::ConnectDataBase() {
    // The old connection is released first; the assignment alone would construct the new service
    // while the old one still existed.
    _service.reset();
    _service = std::make_unique<DataService>(GameConfig::SqliteDataName);
}

void SqliteManager::SQLClose() {
    if (_service) _service->Close();
}

bool SqliteManager::Failed(std::string_view what) {
    BrioLog::Log(*this, kTag, "{0} failed: {1}", what, _service ? _service->LastError() : "not connected");
    return false;
}

std::vector<SqliteManager::Row> SqliteManager::SelectAll(std::string_view table) {
    std::vector<Row> rows;
    if (!_service) {
        Failed("reading " + std::string(table));
        return rows;
    }
    const bool ok = _service->Query(Sql("SELECT \"Id\", \"ExtraTubeUsed\" FROM ", table, " ORDER BY \"Id\""),
                                    {}, [&](std::span<const int64_t> c) {
                                        rows.push_back({static_cast<int>(c[0]), c[1] != 0});
                                    });
    if (!ok) {
        Failed("reading " + std::string(table));
        // A read that fails halfway may have delivered some rows already; callers get none rather
        // than a partial list.
        rows.clear();
    }
    return rows;
}

std::optional<SqliteManager::Row> SqliteManager::SelectById(std::string_view table, int id) {
    std::optional<Row> row;
    if (!_service) {
        Failed("reading " + std::string(table));
        return row;
    }
    const bool ok = _service->Query(Sql("SELECT \"Id\", \"ExtraTubeUsed\" FROM ", table, " WHERE \"Id\" = ?"),
                                    {id}, [&](std::span<const int64_t> c) {
                                        row = Row{static_cast<int>(c[0]), c[1] != 0};
                                    });
    if (!ok) {
        Failed("reading " + std::string(table));
        row.reset();
    }
    return row;
}

bool SqliteManager::Insert(std::string_view table, const std::vector<Row>& rows, bool replaceAll) {
    if (!_service) return Failed("writing " + std::string(table));
    // BEGIN IMMEDIATE takes SQLite's write lock now rather than at the first write. If it fails,
    // no transaction was started, so there is nothing to roll back.
    if (_service->Execute("BEGIN IMMEDIATE") < 0) return Failed("starting a transaction");
    bool ok = !replaceAll || _service->Execute(Sql("DELETE FROM ", table)) >= 0;
    const std::string insert = Sql("INSERT INTO ", table, " (\"Id\", \"ExtraTubeUsed\") VALUES (?, ?)");
    // Each insert has to change exactly one row. An Id already stored, or listed twice, breaks the
    // primary key and ends the loop: with Ids 1, 2, 2 the third insert fails and the rollback
    // removes the first two.
    for (size_t i = 0; ok && i < rows.size(); ++i)
        ok = _service->Execute(insert, {rows[i].Id, rows[i].ExtraTubeUsed ? 1 : 0}) == 1;
    if (ok && _service->Execute("COMMIT") >= 0) return true;
    // A failed COMMIT ends up here too. The log comes before the rollback, so LastError is read
    // before another statement runs.
    Failed("writing " + std::string(table));
    _service->Execute("ROLLBACK");
    return false;
}

// A negative count is a database error and is logged; zero means no row matched and answers false
// without a log line.
bool SqliteManager::Change(std::string_view sql, std::initializer_list<int64_t> params) {
    if (!_service) return Failed("writing");
    const int changed = _service->Execute(sql, params);
    if (changed < 0) return Failed("writing");
    return changed > 0;
}

bool SqliteManager::DeleteAllFrom(std::string_view table) {
    if (!_service) return Failed("clearing " + std::string(table));
    if (_service->Execute(Sql("DELETE FROM ", table)) < 0) return Failed("clearing " + std::string(table));
    return true;
}

std::vector<LevelDataInfo> SqliteManager::GetAllLevelDataInfo() {
    return Rows<LevelDataInfo>(SelectAll(TableOf<LevelDataInfo>()));
}

std::vector<SpecialLevelDataInfo> SqliteManager::GetAllSepcialLevelDataInfo() {
    return Rows<SpecialLevelDataInfo>(SelectAll(TableOf<SpecialLevelDataInfo>()));
}

std::optional<LevelDataInfo> SqliteManager::GetLevelInfoDataById(int levelId) {
    const auto row = SelectById(TableOf<LevelDataInfo>(), levelId);
    if (!row) return std::nullopt;
    return LevelDataInfo{row->Id, row->ExtraTubeUsed};
}

std::optional<SpecialLevelDataInfo> SqliteManager::GetSpecialLevelDataInfoByIndex(int idx) {
    const auto row = SelectById(TableOf<SpecialLevelDataInfo>(), idx);
    if (!row) return std::nullopt;
    return SpecialLevelDataInfo{row->Id, row->ExtraTubeUsed};
}

bool SqliteManager::InsertData(const LevelDataInfo& row) {
    return Insert(TableOf<LevelDataInfo>(), {{row.Id, row.ExtraTubeUsed}}, false);
}
bool SqliteManager::InsertData(const SpecialLevelDataInfo& row) {
    return Insert(TableOf<SpecialLevelDataInfo>(), {{row.Id, row.ExtraTubeUsed}}, false);
}
bool SqliteManager::InsertDataAll(const std::vector<LevelDataInfo>& rows) {
    return Insert(TableOf<LevelDataInfo>(), Rows<Row>(rows), false);
}
bool SqliteManager::InsertDataAll(const std::vector<SpecialLevelDataInfo>& rows) {
    return Insert(TableOf<SpecialLevelDataInfo>(), Rows<Row>(rows), false);
}
// The transaction covers this one table. An empty list is valid and leaves the table empty.
bool SqliteManager::ReplaceDataAll(const std::vector<LevelDataInfo>& rows) {
    return Insert(TableOf<LevelDataInfo>(), Rows<Row>(rows), true);
}
bool SqliteManager::ReplaceDataAll(const std::vector<SpecialLevelDataInfo>& rows) {
    return Insert(TableOf<SpecialLevelDataInfo>(), Rows<Row>(rows), true);
}

bool SqliteManager::UpDateData(const LevelDataInfo& row) {
    // The values bind in the order of the question marks, the mark first and the Id second.
    return Change(Sql("UPDATE ", TableOf<LevelDataInfo>(), " SET \"ExtraTubeUsed\" = ? WHERE \"Id\" = ?"),
                  {row.ExtraTubeUsed ? 1 : 0, row.Id});
}
bool SqliteManager::UpDateSpecialLevelData(const SpecialLevelDataInfo& row) {
    return Change(
        Sql("UPDATE ", TableOf<SpecialLevelDataInfo>(), " SET \"ExtraTubeUsed\" = ? WHERE \"Id\" = ?"),
        {row.ExtraTubeUsed ? 1 : 0, row.Id});
}
bool SqliteManager::DeleteData(const LevelDataInfo& row) {
    // Only the Id picks the row; the record's ExtraTubeUsed plays no part.
    return Change(Sql("DELETE FROM ", TableOf<LevelDataInfo>(), " WHERE \"Id\" = ?"), {row.Id});
}
bool SqliteManager::DeleteData(const SpecialLevelDataInfo& row) {
    return Change(Sql("DELETE FROM ", TableOf<SpecialLevelDataInfo>(), " WHERE \"Id\" = ?"), {row.Id});
}

}  // namespace flasko
