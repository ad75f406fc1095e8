#include "docsearchhost.h"

#include "kivdoc.h"
#include "mainframe.h"
#include "profilesection.h"
#include "searchwaitdlg.h"

#include "app/search/kivsearchdb.h"
#include "platform/dao/daorecordset.h"
#include "platform/win/winapp.h"

CDocSearchHost::CDocSearchHost(CKivDoc& doc) : m_doc(doc) {}

CDocSearchHost::~CDocSearchHost()
{
    m_pResultSet.reset();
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

void CDocSearchHost::SearchListsLoaded(const CKivSearchCondition& condition, int genreNumber, int internetFileMode,
                                       const std::vector<InternetGenreInfo>& genres)
{
    // The internet genre bar and the genre menu take their lists here once
    // the internet layer is built.
    if (CMainFrame* frame = GetMainFrame()) {
        frame->m_wndSearchBar.SetSearchKinds(condition.m_categories);
        frame->m_wndSearchBar.SetState(condition.m_nKind, condition.m_keywordHistory, condition.m_strKeyword);
    }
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

std::atomic<bool>* CDocSearchHost::ShowWaitWindow() { return m_doc.ShowWaitWindow(); }

void CDocSearchHost::HideWaitWindow() { m_doc.HideWaitWindow(); }

void CDocSearchHost::PumpWaitWindow() { m_doc.PumpWaitWindow(); }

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

IPlaceHost* CDocSearchHost::GetPlaceHost() { return &m_doc; }

CBookmarkList* CDocSearchHost::GetBookmarks() { return m_doc.GetBookmarks(); }

void CDocSearchHost::RecordResultPlace(IOverlayLayer* layer, double latitude, double longitude)
{
    m_doc.RecordResultLayer(layer, latitude, longitude);
}

void CDocSearchHost::SetTargetPlace(const CString& name, double latitude, double longitude)
{
    m_doc.m_bTargetPlace = TRUE;
    m_strTargetName = name;
    m_targetPlace = CLatLong(latitude, longitude);
}

bool CDocSearchHost::GetMapCentre(CLatLong& centre)
{
    CRect client;
    if (!m_doc.GetCenterLatLong(client))
        return false;
    centre = m_doc.m_lastPos;
    return true;
}

CKivSearchDB* CDocSearchHost::GetSearchDB() { return m_doc.m_pSearchDB.get(); }

CDaoRecordset* CDocSearchHost::TakeResultSet()
{
    m_results.clear();
    return m_pResultSet.release();
}

void CDocSearchHost::SetResults(CDaoRecordset* pSet, std::vector<SearchResultItem> results)
{
    m_pResultSet.reset(pSet);
    m_results = std::move(results);
}

void CDocSearchHost::RestoreKeywordBar()
{
    CMainFrame* frame = GetMainFrame();
    CKivSearchDB* db = GetSearchDB();
    if (!frame || !db)
        return;
    const CKivSearchCondition& condition = db->m_condition;
    frame->m_wndSearchBar.SetState(condition.m_nKind, condition.m_keywordHistory, condition.m_strKeyword);
    frame->ShowControlBar(&frame->m_wndSearchBar, TRUE, FALSE);
}

int CDocSearchHost::GetModemId() { return m_doc.m_nModemId; }

int CDocSearchHost::GetPhoneNumberUpdate() { return m_doc.m_nPhoneChanged; }

int CDocSearchHost::RunDialer() { return m_doc.RunDialer(); }
