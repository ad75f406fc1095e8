// The region's internet information items other than the traffic
// information: pages on the information server and the station-area
// server (their addresses are strings 504 and 507), the sightseeing book's
// page and script, and the geographic dictionary; each item's button on
// the information channel does what its menu item does.

#include "internetinfo.h"
#include "kivapp.h"
#include "kivdoc.h"
#include "resourceids.h"

#include "foundation/contentssettings.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "platform/files/pathparts.h"
#include "platform/win/shellexecute.h"

namespace {

enum InfoItem : int {
    kWeather = 1,
    kForum = 2,
    kLandPrice = 3,
    kBookPage = 4,
    kBookScript = 5,
    kStationArea = 6,
    kDictionary = 7,
    kNavigation = 8,
};

// The sightseeing book's catalogue name and what its folder offers.
constexpr char kSightseeingBook[] = "KIV1010";
constexpr char kBookPageName[] = "index.html";
constexpr char kBookScriptName[] = "all.mps";

CString ServerPage(UINT nServer, const char* path)
{
    CString address;
    address.LoadString(nServer);
    return address + path;
}

void OpenPage(const CString& page) { ShellExecute(0, "open", page, nullptr, nullptr, SW_SHOWNORMAL); }

} // namespace

CString Jp1000Folder(const char* lpszAreaCode)
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return CString();
    const CString* iniPath = app->m_pBookShelf->m_pInstalled->GetEntryInfo(lpszAreaCode);
    if (!iniPath)
        return CString();
    try {
        CString folder = CContentsSettings(*iniPath).m_strJp1000Path;
        if (!folder.IsEmpty() && !platform::files::EndsInSeparator(folder.view()))
            folder += "\\";
        return folder;
    } catch (const CException&) {
        return CString();
    }
}

void CKivDoc::OnInternetInfo(UINT nID)
{
    switch (static_cast<int>(nID - ID_INTERNET_INFO_FIRST)) {
    case kWeather:
        OpenPage(ServerPage(IDS_INFO_SERVER, "/info/weather/index.html"));
        break;
    case kForum:
        OpenPage(ServerPage(IDS_INFO_SERVER, "/forum/index.html"));
        break;
    case kLandPrice:
        OpenPage(ServerPage(IDS_INFO_SERVER, "/info/landprice/index.html"));
        break;
    case kNavigation:
        OpenPage(ServerPage(IDS_INFO_SERVER, "/info/navigation/index.html"));
        break;
    case kStationArea:
        OpenPage(ServerPage(IDS_STATION_SERVER, "/"));
        break;
    case kBookPage:
        if (const CString folder = Jp1000Folder(kSightseeingBook); !folder.IsEmpty())
            OpenPage(folder + kBookPageName);
        break;
    case kBookScript:
        if (const CString folder = Jp1000Folder(kSightseeingBook); !folder.IsEmpty()) {
            // The sightseeing script is a place of the history, as a
            // script the person opens is.
            RunScript(folder + kBookScriptName);
        }
        break;
    case kDictionary:
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, ID_GEO_DICTIONARY);
        break;
    default:
        break;
    }
}

void CKivDoc::OnInternetInfoButton(UINT nID) { OnInternetInfo(ID_INTERNET_INFO_FIRST + (nID - ID_INTERNET_INFO_BUTTON_FIRST)); }
