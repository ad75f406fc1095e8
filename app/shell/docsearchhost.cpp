#include "docsearchhost.h"

#include "kivdoc.h"
#include "profilesection.h"
#include "searchwaitdlg.h"

#include "platform/win/winapp.h"

CDocSearchHost::~CDocSearchHost()
{
    if (m_pPreparation)
        m_pPreparation->DestroyWindow();
}

const CString* CDocSearchHost::GetAreaInfo() const { return m_doc.GetAreaInfo(); }

void CDocSearchHost::LoadSearchSettings(const CString& areaIniFile, std::vector<SearchSettingInfo>& settings)
{
    // The profile keeps each setting as its numbers in the setting's order.
    std::vector<CSearchSetting> saved(settings.size());
    for (size_t i = 0; i < settings.size(); ++i) {
        const SearchSettingInfo& setting = settings[i];
        saved[i] = {setting.kind,       setting.rangeMode,
                    {setting.prefectures, setting.cities, setting.majorGenres, setting.genres},
                    setting.radius,     setting.radiusUnit, setting.showRange, setting.centre.latitude,
                    setting.centre.longitude};
    }
    GetAreaProfileSection(areaIniFile).LoadSearchSettings(saved);
    for (size_t i = 0; i < settings.size(); ++i) {
        const CSearchSetting& record = saved[i];
        SearchSettingInfo& setting = settings[i];
        setting.kind = record.nFirst;
        setting.rangeMode = record.nSecond;
        setting.prefectures = record.lists[0];
        setting.cities = record.lists[1];
        setting.majorGenres = record.lists[2];
        setting.genres = record.lists[3];
        setting.radius = record.nThird;
        setting.radiusUnit = record.nFourth;
        setting.showRange = record.nFifth;
        setting.centre = CLatLong(record.latitude, record.longitude);
    }
}

void CDocSearchHost::SearchListsLoaded(const CKivSearchCondition&, int genreNumber, int internetFileMode,
                                       const std::vector<InternetGenreInfo>& genres)
{
    // The keyword and internet genre bars and the genre menu take the lists
    // here once they are built.
    m_internetGenres.genreNumber = genreNumber;
    m_internetGenres.internetFileMode = internetFileMode;
    const CString* area = m_doc.GetAreaInfo();
    m_internetGenres.area = area ? *area : CString();
    if (internetFileMode == 1)
        m_internetGenres.genres = genres;
}

void CDocSearchHost::ShowSearchPreparation(bool show)
{
    if (show && !m_pPreparation) {
        m_pPreparation = new CSearchWaitDlg;
        if (!m_pPreparation->Create(AfxGetMainWnd())) {
            delete m_pPreparation;
            m_pPreparation = nullptr;
        }
    } else if (!show && m_pPreparation) {
        m_pPreparation->DestroyWindow();
        m_pPreparation = nullptr;
    }
}

// SEAM: the document's wait window, whose stop button clears the flag, is
// to come with the frame's search commands; until then the flag is only
// set, and a search runs to its end.
std::atomic<bool>* CDocSearchHost::ShowWaitWindow()
{
    m_bSearching = true;
    return &m_bSearching;
}

void CDocSearchHost::HideWaitWindow() {}

void CDocSearchHost::PumpWaitWindow() {}

double CDocSearchHost::GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const
{
    return m_doc.m_map.GetDistance(latitude1, longitude1, latitude2, longitude2);
}

BOOL CDocSearchHost::LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const
{
    return m_doc.m_map.LatLongToMeter(latitude, longitude, x, y);
}

BOOL CDocSearchHost::MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const
{
    return m_doc.m_map.MeterToLatLong(x, y, latitude, longitude);
}
