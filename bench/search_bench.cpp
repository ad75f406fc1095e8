// A keyword search of the town kind on the sample atlas's search database
// (CKivSearchDB::Search: the statement built, translated and opened as a
// snapshot, its rows kept with their addresses) against a baseline in the
// same run: the same statement as the database layer translates it, run
// on plain SQLite and every column of every row read once.
//
// Ratio to read off: BM_TownKeywordSearch / BM_TranslatedStatementOnSqlite.

#include "sqliterows.h"

#include "app/search/kivsearchdb.h"
#include "platform/dao/daorecordset.h"
#include "platform/dao/jetsql.h"
#include "platform/text/cp932.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QtGui/QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kDatabase = KIV_SAMPLE_DIR "/DATA/Search.mdb";
constexpr const char* kKeyword = "本町";

// The search of the sample atlas with the keyword set.
std::unique_ptr<CKivSearchDB> OpenSearch()
{
    auto search = std::make_unique<CKivSearchDB>(nullptr, "");
    search->Initialize(kDatabase);
    search->SetKeyword(1, platform::text::Cp932Literal(kKeyword).c_str(), {});
    return search;
}

void BM_TownKeywordSearch(benchmark::State& state)
{
    const auto search = OpenSearch();
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<SearchResultItem> results;
        std::unique_ptr<CDaoRecordset> set(search->Search(results));
        rows = results.size();
        benchmark::DoNotOptimize(set.get());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_TranslatedStatementOnSqlite(benchmark::State& state)
{
    const auto search = OpenSearch();
    const platform::dao::TranslatedSql statement =
        platform::dao::TranslateJetSql(CKivSearchDB::BuildWhere(search->m_condition, 0, nullptr).view());
    TimeStatementOnSqlite(state, kDatabase, statement);
}

BENCHMARK(BM_TownKeywordSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslatedStatementOnSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The search shows a wait cursor: a GUI application without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
