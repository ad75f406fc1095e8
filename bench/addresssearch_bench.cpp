// The second-edition control's address search on the sample atlas's
// version-2 search file (its three lists read, the prefecture, city and
// town found, the town stream of the city read and unscrambled), against
// reading and unscrambling that city's town stream alone: the search's own
// work is the difference.

#include "control/engine/enginesupport.h"

#include "control/automation/kivsearch.h"

#include "foundation/compfile.h"
#include "foundation/unscramble.h"
#include "platform/com/dispatchdriver.h"
#include "platform/text/cp932.h"
#include "resources/searchdb/townrecordkey.h"
#include "resources/vstrnct2ocx/searchdispids.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace enginetest;

// Chiyoda, in the sample's file.
constexpr const char* kTownStream = "CHO13101.dat";
constexpr const char* kSearchFile = "K:\\SAMPLE\\DATA\\Search.dat";

class CBenchSearch {
public:
    CBenchSearch()
    {
        m_module.m_pShelf = &m_atlas.Shelf();
        m_site.m_client = RECT{0, 0, 400, 300};
        m_engine = std::make_unique<CKivMapEngine>(&m_module, &m_site, &m_objects);
        m_engine->SetArea("KIV900");
        m_engine->InitAreaView();
        m_search.AttachDispatch((new vstrnct2::CKivSearch(*m_engine))->GetIDispatch(FALSE));
        m_search.SetProperty(vstrnct2::dispidSearchAddress, VT_BSTR,
                             platform::text::Utf8ToCp932("東京都千代田区丸の内一丁目").c_str());
    }

    SHORT Search()
    {
        SHORT code = -1;
        m_search.InvokeHelper(vstrnct2::dispidSearchSearch, DISPATCH_METHOD, VT_I2, &code, VTS_NONE);
        return code;
    }

private:
    EngineAtlas m_atlas;
    CFakeModule m_module;
    CFakeSite m_site;
    CFakeObjects m_objects;
    std::unique_ptr<CKivMapEngine> m_engine;
    COleDispatchDriver m_search;
};

CBenchSearch& Bench()
{
    static CBenchSearch bench;
    return bench;
}

void BM_SearchAddress(benchmark::State& state)
{
    for (auto _ : state) {
        if (Bench().Search() != vstrnct2::srSuccess) {
            state.SkipWithError("the search found no town");
            break;
        }
    }
}

// The layout read directly: the header word, then length and record to
// the stream's end.
void BM_ReadTownStream(benchmark::State& state)
{
    Bench();
    std::vector<BYTE> record, work;
    for (auto _ : state) {
        ::CCompFile file;
        if (!file.Open(kSearchFile, kTownStream)) {
            state.SkipWithError("the town stream did not open");
            break;
        }
        int records = 0;
        BYTE word[4];
        file.Read(word, 4);
        while (file.Read(word, 4) == 4) {
            const DWORD length = word[0] | word[1] << 8 | word[2] << 16 | static_cast<DWORD>(word[3]) << 24;
            record.resize(length);
            work.resize(length);
            if (file.Read(record.data(), length) != length)
                break;
            UnscrambleBytes(record.data(), work.data(), static_cast<int>(length), kTownRecordKey,
                            kTownRecordKeyLength);
            ++records;
        }
        benchmark::DoNotOptimize(records);
    }
}

BENCHMARK(BM_ReadTownStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAddress)->Unit(benchmark::kMillisecond);

} // namespace
