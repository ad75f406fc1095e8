#pragma once
// What the toll tests share: a document that notes what the dialog asks of
// it and has an overlay container over the fake map's projection without a
// window (linearadapter.h), and a small toll database built with tools/kivdb.

#include "app/traffic/highwaytolldlg.h"
#include "app/overlays/overlaycontainer.h"

#include "../overlays/linearadapter.h"

#include "support/kivdbfixture.h"

#include <string>
#include <vector>

class FakeTollDocument : public CTollDocument {
public:
    const CString* GetAreaInfo() const override { return m_strArea.IsEmpty() ? nullptr : &m_strArea; }
    void MoveMapTo(double latitude, double longitude, int mode) override
    {
        m_moves.push_back({latitude, longitude, static_cast<double>(mode)});
    }
    void ShowPointInRegion(double south, double west, double north, double east) override
    {
        m_regions.push_back({south, west, north, east});
    }
    void UpdateAllViews() override { ++m_nRedraws; }
    void SetPickedIcName(const CString& name) override { m_strPicked = name; }
    void CloseTollDialog() override { ++m_nCloses; }
    IOverlayContainer* GetOverlayContainer() override { return &m_overlays; }

    CString m_strArea;
    int m_nRedraws = 0, m_nCloses = 0;
    std::vector<std::vector<double>> m_moves, m_regions;
    CString m_strPicked;
    LinearAdapter m_adapter;
    COverlayContainer m_overlays{nullptr, &m_adapter};
};

// Two roads joined through a connector named "*" and through a third road;
// a road of the group 8000-8039 and group rows of 7000-7699; a half
// interchange whose pairs are held in both orders; an interchange without
// a position; chains with single and double blanks and without blanks.
inline std::string BuildTollFixture(KivDbFixture& db)
{
    db.SetRows("Rosen.tsv",
               "1\t東名\t1010\n"
               "1\t中央\t1020\n"
               "1\t首都高\t8000\n"
               "0\t湾岸\t8040\n"
               "0\t*\t9000\n"
               "0\tグループ7000\t7000\n"
               "0\tグループ7600\t7600\n"
               "0\t道路7700\t7700\n");
    db.SetRows("Inter.tsv",
               "1010\t001\t東京\t35.6\t139.6\t\n"
               "1010\t002\t川崎\t35.5\t139.5\t\n"
               "1010\t005\t東京JCT\t\t\t\n"
               "1020\t001\t高井戸JCT\t\t\t\n"
               "1020\t002\t大橋JCT\t\t\t\n"
               "1020\t003\t調布\t35.65\t139.54\t\n"
               "1020\t004\t稲城\t35.64\t139.5\t1\n"
               "8000\t001\t霞が関\t35.67\t139.75\t\n"
               "8000\t002\t渋谷\t35.66\t139.7\t\n"
               "8000\t003\t代々木\t\t\t\n"
               "8000\t005\t大橋JCT\t\t\t\n"
               "8039\t010\t大井\t35.6\t139.75\t\n");
    db.SetRows("Ryokin.tsv",
               "10100011010002\t300\t70\n"
               "10100011020003\t1000\t200\n"
               "10100021020003\t1100\t214\n"
               "10100011020004\t900\t230\n"
               "10200041010001\t950\t231\n"
               "10100018000001\t1500\t1234\n"
               "10100021020004\t0\t0\n");
    db.SetRows("Jct.tsv",
               "10100011020003\t1010005 9000 0011020\n"
               "10100021020003\t10100050011020\n"
               "10100011020004\t1010005 0011020\n"
               "10200041010001\t1020001 0051010\n"
               "10100018000001\t1010005  0011020002 0058000\n");
    return db.Build();
}
