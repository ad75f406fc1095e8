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
