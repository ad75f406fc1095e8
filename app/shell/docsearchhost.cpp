/*
 * Answers what the search code asks of a document, mostly by passing the request on to the
 * document, its map or the main frame. A search's outcome comes in through ShowResults, which
 * closes an open result window, swaps in the new recordset and hits, and has the frame open the
 * window again. A link reaches ConnectLink from the URL list or through the link table behind the
 * links menu, and is opened only after the document has confirmed it.
 */
#include "docsearchhost.h"

#include "contextmenus.h"
#include "kivdoc.h"
#include "mainframe.h"
#include "profilesection.h"
#include "menubuilder.h"
#include "searchwaitdlg.h"

#include "app/search/kivsearchdb.h"
#include "app/search/urlresultlists.h"
#include "platform/dao/daorecordset.h"
#include "platform/win/winapp.h"

#include <algorithm>

namespace {

// The link table's size, which the commands 41200-41249 follow.
constexpr size_t kMaxLinks = 50;
// The genre menu's commands 41271-41289 after "＜全ジャンル＞".
constexpr int kMaxMenuGenres = 19;

} // namespace

CDocSearchHost::CDocSearchHost(CKivDoc& doc) : m_doc(doc)
{
    // Both copies are loaded once and live as long as the host; GetLinksMenu edits its copies in
    // place.
    for (CMenu& menu : m_singleLinkMenus)
        LoadContextMenu(menu, kSingleLinkMenu);
    for (CMenu& menu : m_linksMenus)
        LoadContextMenu(menu, kLinksMenu);
}

CDocSearchHost::~CDocSearchHost()
{
    // The recordset is freed first, ahead of the other members. For the preparation window
    // DestroyWindow is the whole clean-up: a delete as well would free it twice.
    m_pResultSet.reset();
    if (m_pPreparation)
        m_pPreparation->DestroyWindow();
}

const CString* CDocSearchHost::GetAreaInfo() const { return m_doc.GetAreaInfo(); }

void CDocSearchHost::LoadSearchSettings(const CString& areaIniFile, std::vector<SearchSettingInfo>& settings)
{
    // The profile keeps each setting as its numbers in the setting's order.
    std::vector<CSearchSetting> saved(settings.size());
    // The caller's values go out first, so whatever the load leaves untouched comes back as it
    // was. Both loops must pair the fields alike: lists 0 to 3 are prefectures, cities, major
    // genres and genres, and a change to one loop alone would swap them silently.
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
    // The holder is filled even while no layer exists, so that CreateInternetGenreList can start
    // from it later.
    m_internetGenres.genreNumber = genreNumber;
    m_internetGenres.internetFileMode = internetFileMode;
    const CString* area = m_doc.GetAreaInfo();
    m_internetGenres.area = area ? *area : CString();
    // Only mode 1 keeps the table; any other mode stores an empty one beside the mode number.
    m_internetGenres.genres = internetFileMode == 1 ? genres : std::vector<InternetGenreInfo>();
    if (m_pGenreList) {
        // The layer is hidden before its genre and table are replaced, and is not shown again
        // here.
        m_pGenreList->SetVisible(FALSE);
        m_pGenreList->m_nGenre = genreNumber;
        m_pGenreList->m_bGenreTable = internetFileMode == 1;
        m_pGenreList->m_genreTable = genres;
    }
    CStringArray names;
    // With 25 genres the menu gets the first 19; the info bar below still receives the whole list.
    for (const SearchCodeItem& genre : condition.m_genres)
        if (names.GetSize() < kMaxMenuGenres)
            names.Add(genre.name);
    m_doc.BuildInternetGenreMenu(names);
    if (CMainFrame* frame = GetMainFrame())
        frame->m_wndInfoBar.SetGenres(condition.m_genres, genreNumber, internetFileMode);
}

void CDocSearchHost::CreateInternetGenreList()
{
    // The layer is made once; a further call keeps the one there is, with its state.
    if (m_pGenreList)
        return;
    m_pGenreList = std::make_unique<CInternetGenreList>(this);
    m_pGenreList->AttachMarks();
    // Takes over what SearchListsLoaded stored, so the lists may arrive before the layer is made
    // or after it.
    m_pGenreList->m_nGenre = m_internetGenres.genreNumber;
    m_pGenreList->m_bGenreTable = m_internetGenres.internetFileMode == 1;
    m_pGenreList->m_genreTable = m_internetGenres.genres;
}

void CDocSearchHost::ShowResults(CDaoRecordset* pSet, std::vector<SearchResultItem> results, BOOL bKeywordBarLinked,
                                 const CPoint& topLeft)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame) {
        // The recordset came with its ownership, so without a frame to show it, it has to be
        // deleted here.
        delete pSet;
        return;
    }
    // An open result window goes first, with the recordset it reads.
    if (frame->m_pSearchResultDlg && frame->m_pSearchResultDlg->GetSafeHwnd())
        frame->m_pSearchResultDlg->DestroyWindow();
    // Stored before the window opens, so that GetResultSet and GetResults already answer for the
    // new search while it is being made.
    SetResults(pSet, std::move(results));
    frame->OpenSearchResults(bKeywordBarLinked, &topLeft);
}

void CDocSearchHost::OpenConditions(BOOL bKeywordBarLinked, const CPoint& topLeft)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OpenSearchConditions(bKeywordBarLinked, &topLeft);
}

void CDocSearchHost::ClearTargetMark() { m_doc.SetMarkPosition(FALSE, nullptr); }

void CDocSearchHost::DeleteInternetGenreList() { m_pGenreList.reset(); }

void CDocSearchHost::SetSearchStrings(const std::vector<SlaveUrl>& links)
{
    // Only the first link is remembered; an empty list clears the current link instead of leaving
    // the last place's.
    m_currentLink = links.empty() ? SlaveUrl() : links.front();
}

void CDocSearchHost::ConnectCurrentLink()
{
    // Sent, not posted, so the command has been handled when this returns. It carries no link, so
    // SetSearchStrings has to come first.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kConnectLink, 0);
}

void CDocSearchHost::ShowUrlList(const std::vector<SlaveUrl>& links)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame)
        return;
    CUrlListDlg& dialog = frame->m_dlgUrlList;
    dialog.Clear();
    // The list keeps the links it shows: the link table is the menus',
    // and a grouping mark's menu opened while the list is refills it.
    const size_t count = std::min(links.size(), kMaxLinks);
    // Entries are numbered from 0 in the order of the links; of 70 links the first 50 are listed.
    for (size_t n = 0; n < count; ++n)
        dialog.SetEntry(links[n].title, links[n].address, static_cast<int>(n));
    if (dialog.GetSafeHwnd()) {
        // An open list would otherwise show the last place's links while
        // its lines open this one's.
        dialog.FillList();
        return;
    }
    // The line opens through whichever document is active when it is
    // chosen: the list may outlive this one.
    dialog.Create(
        [frame](const CString& title, const CString& url) {
            // The lambda holds the frame and not this host. The dialog is a member of the frame,
            // so the pointer lasts as long as the list does.
            if (auto* doc = dynamic_cast<CKivDoc*>(frame->GetActiveDocument()))
                doc->m_pSearchHost->ConnectLink(title, url);
        },
        frame);
}

CMenu* CDocSearchHost::GetLinksMenu(const std::vector<SlaveUrl>& links, bool bFirstCopy)
{
    // Both copies share the one m_linkTable, so the link commands follow whichever copy was filled
    // last.
    CMenu& menu = m_linksMenus[bFirstCopy ? 0 : 1];
    int pos = 0;
    CMenu* popup = FindSubMenuByCommand(&menu, kLinkItemFirst, pos);
    if (!popup)
        return &menu;
    // Each deletion moves the next item up to pos, so pos stays while id counts on. The run ends
    // at the first item without the expected number, which leaves the menu's other items alone.
    for (UINT id = kLinkItemFirst; pos < popup->GetMenuItemCount() && popup->GetMenuItemID(pos) == id; ++id)
        popup->DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
    m_linkTable.clear();
    for (const SlaveUrl& link : links) {
        // Stopping at 50 keeps the commands within 41200 to 41249.
        if (m_linkTable.size() == kMaxLinks)
            break;
        // Menu item n and table entry n are made together: the third link is inserted at pos + 2
        // as command 41202 and stored as m_linkTable[2], where ConnectLinkPair(2) finds it.
        const UINT n = static_cast<UINT>(m_linkTable.size());
        popup->InsertMenu(static_cast<UINT>(pos) + n, MF_BYPOSITION | MF_STRING, kLinkItemFirst + n, link.title);
        m_linkTable.push_back(link);
    }
    return &menu;
}

CMenu* CDocSearchHost::GetSingleLinkMenu(bool bFirstCopy) { return &m_singleLinkMenus[bFirstCopy ? 0 : 1]; }

BOOL CDocSearchHost::ConnectLink(const CString& title, const CString& url)
{
    // A master without its address has nothing to open.
    if (url.IsEmpty() || !m_doc.ConfirmConnect(title, url))
        return FALSE;
    m_doc.OpenHyperlink(url, CString());
    // TRUE means that the link was confirmed and handed over; how the opening went is not
    // reported.
    return TRUE;
}

BOOL CDocSearchHost::ConnectLinkPair(int n)
{
    // The table often holds fewer links than there are commands, so the number is checked against
    // its present size.
    if (n < 0 || static_cast<size_t>(n) >= m_linkTable.size())
        return FALSE;
    // A copy, because ConnectLink takes references: the strings stay valid even if GetLinksMenu
    // refills the table before it returns.
    const SlaveUrl link = m_linkTable[static_cast<size_t>(n)];
    return ConnectLink(link.title, link.address);
}

void CDocSearchHost::ShowSearchPreparation(bool show)
{
    // The pointer tells whether the window is up, so showing twice or hiding twice does nothing.
    if (show && !m_pPreparation) {
        m_pPreparation = new CSearchWaitDlg;
        if (!m_pPreparation->Create(AfxGetMainWnd())) {
            // Without a window nothing will trigger the object's own deletion, so it is deleted by
            // hand.
            delete m_pPreparation;
            m_pPreparation = nullptr;
        }
    } else if (!show && m_pPreparation) {
        m_pPreparation->DestroyWindow();
        // The object has deleted itself with its window, so the pointer must be dropped, not
        // followed.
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
    // The document's copy command copies it.
    m_doc.m_bTargetPlace = TRUE;
    m_doc.m_strTargetName = name;
    m_doc.m_targetPos = CLatLong(latitude, longitude);
}

bool CDocSearchHost::GetMapCentre(CLatLong& centre)
{
    CRect client;
    if (!m_doc.GetCenterLatLong(client))
        return false;
    // The centre is read from m_lastPos, and only once the call has succeeded; on failure the
    // caller's value is left as it was.
    centre = m_doc.m_lastPos;
    return true;
}

CKivSearchDB* CDocSearchHost::GetSearchDB() { return m_doc.m_pSearchDB.get(); }

CDaoRecordset* CDocSearchHost::TakeResultSet()
{
    // The hits are dropped with the recordset. The caller owns what is returned, which may be
    // null.
    m_results.clear();
    return m_pResultSet.release();
}

void CDocSearchHost::SetResults(CDaoRecordset* pSet, std::vector<SearchResultItem> results)
{
    // Deletes the previous recordset, so a window reading it must be closed first, as ShowResults
    // does, and pSet must not be the one already held.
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
    // The bar is filled again from the condition the database holds, and shown only after that.
    frame->m_wndSearchBar.SetState(condition.m_nKind, condition.m_keywordHistory, condition.m_strKeyword);
    frame->ShowControlBar(&frame->m_wndSearchBar, TRUE, FALSE);
}

int CDocSearchHost::GetModemId() { return m_doc.m_nModemId; }

int CDocSearchHost::GetPhoneNumberUpdate() { return m_doc.m_nPhoneChanged; }

int CDocSearchHost::RunDialer() { return m_doc.RunDialer(); }
