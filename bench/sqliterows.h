#pragma once
// The baseline of the search benchmarks: a translated statement run on
// plain SQLite, every column of every row read once.

#include "platform/dao/jetsql.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The number of rows.
inline size_t ReadEveryRow(sqlite3* db, const platform::dao::TranslatedSql& statement)
{
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, statement.sql.c_str(), -1, &query, nullptr);
    for (size_t i = 0; i < statement.parameters.size(); ++i)
        sqlite3_bind_text(query, static_cast<int>(i + 1), statement.parameters[i].c_str(), -1, SQLITE_TRANSIENT);
    size_t rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(query); ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(query, column));
        ++rows;
    }
    sqlite3_finalize(query);
    return rows;
}

// Times the statement on the database file opened read-only, counting the
// rows it gives.
inline void TimeStatementOnSqlite(benchmark::State& state, const char* database,
                                  const platform::dao::TranslatedSql& statement)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(database, &db, SQLITE_OPEN_READONLY, nullptr);
    size_t rows = 0;
    for (auto _ : state)
        rows = ReadEveryRow(db, statement);
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}
