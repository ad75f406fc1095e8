#pragma once
// Database files for the database layer's tests, written with SQLite's own
// interface from SQL text: tables, the password table ("kiv_database") and
// named indexes ("table/index") as the database builder lays them out.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

inline void WriteSqliteFile(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(result, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}
