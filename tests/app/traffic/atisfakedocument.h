#pragma once
// What the traffic tests share: a document over an overlay container
// without a window (the fake map's projection of linearadapter.h) whose
// plane metres are milliseconds of arc (x east, y north), with the scale and
// the palette the test sets, noting the commands sent to the main window
// and the status texts; and the link database of a test, built with
// tools/kivdb from the sample's schema, its shapes written scrambled by the
// rule of the data (substitution, then reversal).

#include "app/overlays/overlaycontainer.h"
#include "app/traffic/atisdatabase.h"
#include "app/traffic/atisdocument.h"

#include "../overlays/linearadapter.h"

#include "support/kivdbfixture.h"

#include <string>
#include <vector>

class FakeAtisDocument : public CAtisDocument {
public:
    int RunDialer() override { return 1; }
    BOOL GetPaletteTitles(std::vector<CString>&) override { return FALSE; }
    IOverlayContainer* GetOverlayContainer() override { return &m_overlays; }
    BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) override
    {
        *x = longitude;
        *y = latitude;
        return TRUE;
    }
    BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) override
    {
        *latitude = static_cast<LONG>(std::lround(y));
        *longitude = static_cast<LONG>(std::lround(x));
        return TRUE;
    }
    LONG GetLayerScale() override { return m_nScale; }
    int GetPaletteID() override { return m_nPalette; }
    // The main window switches the palette.
    void SendMainCommand(UINT nID) override
    {
        m_commands.push_back(nID);
        if (nID >= 40980)
            m_nPalette = static_cast<int>(nID) - 40980;
    }
    void RedrawMap() override { ++m_nRedraws; }
    CWnd* GetPopupParent() override { return nullptr; }
    void SetAtisStatusText(const char* text) override { m_statusTexts.push_back(text); }

    LONG m_nScale = 25000;
    int m_nPalette = 0;
    int m_nRedraws = 0;
    std::vector<UINT> m_commands;
    std::vector<std::string> m_statusTexts;
    LinearAdapter m_adapter;
    COverlayContainer m_overlays{nullptr, &m_adapter};
};

// A shape text as the database stores it.
inline std::string ScrambledShape(const std::string& plain, const CShapeAlphabets& alphabets = SampleShapeAlphabets())
{
    std::string stored(plain.rbegin(), plain.rend());
    for (char& ch : stored)
        if (const size_t at = alphabets.plain.find(ch); at != std::string::npos)
            ch = alphabets.scrambled[at];
    return stored;
}

// Links of mesh 533945 (35 40' N, 139 45' E at its south-west corner): link
// 1 of a general road runs east along y = 0 for 2000 x units (90 seconds
// of arc) in two segments with a zero-length one between; link 2 of the
// urban expressway is stored against its direction; link 3 of a general
// road names a shape that is missing; link 4 has one point; link 5 claims
// more points than its text holds, which ends in a number without its pair.
inline std::string BuildLinkFixture(KivDbFixture& db)
{
    db.SetRows("atisinfo.tsv",
               "533945\t1\t1\t0\t0\t0\t10\n"
               "533945\t2\t0\t1\t0\t0\t20\n"
               "533945\t3\t1\t0\t0\t0\t30\n"
               "533945\t4\t1\t0\t0\t0\t40\n"
               "533945\t5\t1\t0\t0\t0\t50\n"
               "533945\t6\t1\t0\t0\t0\t60\n");
    db.SetRows("atisdata.tsv", "10\t4\t" + ScrambledShape("0 0 1000 0 1000 0 2000 0") + "\n" +
                                   "20\t2\t" + ScrambledShape("0 0 0 1000") + "\n" +
                                   "40\t1\t" + ScrambledShape("500 500") + "\n" +
                                   "50\t9\t" + ScrambledShape("0 0 1000 0 7") + "\n" +
                                   "60\t4\t" + ScrambledShape("0 0 100 0 100 0 200 0") + "\n");
    return db.Build();
}
