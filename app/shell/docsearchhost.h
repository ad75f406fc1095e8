#pragma once
// CDocSearchHost: the document's side of the search database, which the
// document owns beside its CKivSearchDB: the search-available flag, the
// internet genre holder, the searching flag of the wait window, the
// preparation window, and the hosted map control's distances and metres.
// User-interface thread only; the searching flag may be cleared from any.

#include "app/search/searchhost.h"

class CKivDoc;
class CSearchWaitDlg;

class CDocSearchHost : public CSearchDocument, public CSearchMap {
public:
    explicit CDocSearchHost(CKivDoc& doc) : m_doc(doc) {}
    ~CDocSearchHost() override;

    void SetSearchAvailable(BOOL available) override { m_bSearchAvailable = available; }
    const CString* GetAreaInfo() const override;
    void LoadSearchSettings(const CString& areaIniFile, std::vector<SearchSettingInfo>& settings) override;
    void SearchListsLoaded(const CKivSearchCondition& condition, int genreNumber, int internetFileMode,
                           const std::vector<InternetGenreInfo>& genres) override;
    void ShowSearchPreparation(bool show) override;
    std::atomic<bool>* ShowWaitWindow() override;
    void HideWaitWindow() override;
    void PumpWaitWindow() override;
    CSearchMap* GetSearchMap() override { return this; }

    double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const override;
    BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const override;
    BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const override;

    // The last Connect of the search database succeeded.
    BOOL m_bSearchAvailable = FALSE;

    // The internet genres of the current area, for its genre bar and layer.
    struct InternetGenreHolder {
        int genreNumber = 0;
        int internetFileMode = 0;
        CString area;  // the area's INI file
        std::vector<InternetGenreInfo> genres;
    } m_internetGenres;

private:
    CKivDoc& m_doc;
    // Deletes itself when its window goes.
    CSearchWaitDlg* m_pPreparation = nullptr;
    std::atomic<bool> m_bSearching{false};
};
