// The internet links of every genre on the sample atlas's search database
// (CKivSearchDB::LoadMasterUrlsByGenre with -1: the masters joined to
// their links, the pull-out table open for seeks, one record a master)
// against a baseline in the same run: the same join as the database layer
// translates it, run on plain SQLite and every column of every row read
// once.
//
// Ratio to read off: BM_LinksOfAllGenres / BM_LinkJoinOnSqlite (at most 2).

#include "sqliterows.h"

#include "app/search/kivsearchdb.h"
#include "platform/dao/jetsql.h"
#include "platform/text/cp932.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QtGui/QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kDatabase = KIV_SAMPLE_DIR "/DATA/Search.mdb";

void BM_LinksOfAllGenres(benchmark::State& state)
{
    CKivSearchDB search(nullptr, "");
    search.Initialize(kDatabase);
    size_t masters = 0;
    for (auto _ : state) {
        std::vector<MasterUrlItem> items;
        MasterUrlRecords records;
        search.LoadMasterUrlsByGenre(items, records, -1);
        masters = items.size();
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["masters"] = static_cast<double>(masters);
}

void BM_LinkJoinOnSqlite(benchmark::State& state)
{
    const platform::dao::TranslatedSql statement = platform::dao::TranslateJetSql(platform::text::Cp932Literal(
        "SELECT ＵＲＬテーブル.URLID, ＵＲＬテーブル.タイトル, ＵＲＬテーブル.緯度, ＵＲＬテーブル.経度, "
        "ＵＲＬテーブル.Position, ＵＲＬテーブル.PullOut情報ID, ＵＲＬテーブル.URLType, SLAVEURLテーブル.URLアドレス, "
        "SLAVEURLテーブル.タイトル FROM ＵＲＬテーブル INNER JOIN SLAVEURLテーブル ON ＵＲＬテーブル.URLID = "
        "SLAVEURLテーブル.マスタURLID ORDER BY URLID, SLAVEURLテーブル.タイトル, SLAVEURLテーブル.URLアドレス;"));
    TimeStatementOnSqlite(state, kDatabase, statement);
}

BENCHMARK(BM_LinksOfAllGenres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkJoinOnSqlite)->Unit(benchmark::kMillisecond);

} // namespace

// The database layer's texts need a Qt application; no display is wanted.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
