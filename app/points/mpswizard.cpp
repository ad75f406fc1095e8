/*
 * Runs the map-server wizard as a state machine over m_nCurrent: Next and Back choose the page
 * that follows, and ShowPage swaps the windows. While the user fills in an object, its mark and
 * figure live as previews in the document's CWizardPreviews, put there by the Make methods;
 * CommitObject moves them into a CGenreObject at the tail of the object list, CancelObject drops
 * them. OpenFile fills the same list from a file, and SaveScript hands it, theme and message
 * included, to the script writer. The host must be set before Start. CommitObject and ResetPages
 * learn the object kind from m_nCurrent, so they have to run before another page is shown.
 */
#include "mpswizard.h"

#include "archivepointfile.h"
#include "custompointfile.h"
#include "genreobjectlist.h"
#include "mapviewrefresh.h"
#include "mpsscript.h"
#include "mpsscriptwriter.h"
#include "wizardhost.h"
#include "wizardpreviews.h"
#include "wizcirclepages.h"
#include "wizconvert.h"
#include "wizdatalistpage.h"
#include "wizkindpages.h"
#include "wizpage.h"
#include "wizrectpages.h"
#include "wizshapepages.h"
#include "wizthemepages.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

#include <algorithm>

using platform::text::Cp932Literal;

namespace {

// Styles a preview as genre 0 styles an object of the kind, through an
// object that holds it only while it is styled.
void StyleAsDefault(int nKind, CMapObject* pFigure, CMapShape* pMark, CGenreObjectList& objects,
                    IGenreHost* pGenreHost)
{
    // The preview still belongs to the caller's unique_ptr. The object borrows the bare pointers
    // for ApplyGenreStyle, and the Init with null pointers takes them out again before the object
    // goes out of scope; otherwise two owners would hold the same preview.
    CGenreObject object;
    object.m_nKind = nKind;
    object.m_pFigure = pFigure;
    object.m_pMark = pMark;
    ApplyGenreStyle(object, *objects.GetGenreTable(), pGenreHost);
    object.Init(CGenreObject::kPoint, nullptr, nullptr);
}

// Builds and styles the figure first and stores it last, so the slot never holds a half-made one.
// The pointer returned does not own the figure: it is good until the slot is filled again,
// emptied, or released by CommitObject.
CUserFigure* MakeFigure(CMPSWizard& wizard, int nKind)
{
    IWizardHost* host = wizard.GetHost();
    auto figure = std::make_unique<CUserFigure>();
    StyleAsDefault(nKind, figure.get(), nullptr, *wizard.GetObjects(), host->GetWizardGenreHost());
    // Being edited: every vertex shows.
    figure->m_bVertex = 1;
    std::unique_ptr<CUserFigure>& slot = host->GetWizardPreviews()->m_pFigure;
    // Moving into the slot deletes the figure that stood there before, so pointers handed out for
    // that one end here.
    slot = std::move(figure);
    return slot.get();
}

void Tell(const char* utf8)
{
    AfxMessageBox(Cp932Literal(utf8).c_str(), MB_OK);
}

} // namespace

CMPSWizard::CMPSWizard() = default;

// The frame ends a running wizard while the document stands; what is left
// here are windows only.
CMPSWizard::~CMPSWizard()
{
    // Pages in m_retired need no visit, as DestroyPages took their windows down before moving them
    // there.
    for (auto& page : m_pages)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
}

CWizPage* CMPSWizard::GetPage(int nIndex) const
{
    // An index out of range gives null rather than an error. ShowPage relies on it when m_nCurrent
    // is -1 (no page shown), and End when m_pages is already empty.
    return nIndex >= 0 && nIndex < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(nIndex)].get()
                                                                      : nullptr;
}

CGenreObjectList* CMPSWizard::GetObjects() const { return m_pHost ? m_pHost->GetWizardObjects() : nullptr; }

std::unique_ptr<CWizPage> CMPSWizard::MakePage(int nIndex)
{
    // CreatePages stores the pages in the order of the indices, so a case must return the page its
    // constant names. A new constant without a case gives null, and then the wizard does not
    // start.
    switch (nIndex) {
    case kModePage:
        return std::make_unique<CWizScriptModePage>(this);
    case kKindPage:
        return std::make_unique<CWizDataKindPage>(this);
    case kPointPage:
        return std::make_unique<CWizPointPage>(this);
    case kLinePage:
        return std::make_unique<CWizLinePage>(this);
    case kLineTitlePage:
        return std::make_unique<CWizLineTitlePage>(this);
    case kAreaPage:
        return std::make_unique<CWizAreaPage>(this);
    case kAreaTitlePage:
        return std::make_unique<CWizAreaTitlePage>(this);
    case kCircleCentrePage:
        return std::make_unique<CWizCircleCenterPage>(this);
    case kCircleRadiusPage:
        return std::make_unique<CWizCircleRadiusPage>(this);
    case kCircleTitlePage:
        return std::make_unique<CWizCircleTitlePage>(this);
    case kRectRangePage:
        return std::make_unique<CWizRectRangePage>(this);
    case kRectTitlePage:
        return std::make_unique<CWizRectTitlePage>(this);
    case kDataListPage:
        return std::make_unique<CWizDataListPage>(this);
    case kThemePage:
        return std::make_unique<CWizThemePage>(this);
    case kFinishPage:
        return std::make_unique<CWizFinishPage>(this);
    default:
        return nullptr;
    }
}

BOOL CMPSWizard::Start()
{
    if (!CreatePages())
        return FALSE;
    m_bFirstPass = 1;
    m_bRunning = 1;
    m_strFileName.Empty();
    // With no current page, ShowPage has no old window to align with, and the first page stays
    // where its creation put it.
    m_nCurrent = -1;
    ShowPage(kModePage);
    return TRUE;
}

BOOL CMPSWizard::CreatePages()
{
    // Pages kept from the last run can go now: the button handler that ended that run has
    // returned.
    m_retired.clear();
    CWnd* parent = AfxGetMainWnd();
    for (int i = 0; i < kPageCount; ++i) {
        std::unique_ptr<CWizPage> page = MakePage(i);
        if (!page || !page->Create(parent)) {
            // If page 5 fails, pages 0 to 4 are already in m_pages and are taken down here; the
            // failed one is still held by the local pointer and goes with it. DestroyPages also
            // empties the previews and the object list.
            DestroyPages();
            return FALSE;
        }
        m_pages.push_back(std::move(page));
    }
    return TRUE;
}

void CMPSWizard::DestroyPages()
{
    // Only the window is destroyed here. The page object moves to m_retired, because this may be
    // running inside a handler of that very page, reached through Next or QueryClose.
    for (auto& page : m_pages) {
        if (page->GetSafeHwnd())
            page->DestroyWindow();
        m_retired.push_back(std::move(page));
    }
    // Cleared before End is called, so that End finds no data list page and does not refresh one
    // whose window is gone.
    m_pages.clear();
    m_nCurrent = -1;
    if (m_pHost) {
        CWizardPreviews* previews = m_pHost->GetWizardPreviews();
        previews->DeleteObjects();
        previews->m_bCentreShown = 0;
        End();
    }
    m_bRunning = 0;
}

void CMPSWizard::End()
{
    // GetObjects gives null as long as no host is set; the list and its genre table are then left
    // out.
    if (CGenreObjectList* objects = GetObjects()) {
        objects->RemoveAll();
        objects->GetGenreTable()->ResetToDefault();
    }
    // The data list comes back with "< 戻る(&B)" from the kind page once a
    // script was saved and another begun: no line of it may lead to an
    // object gone.
    if (CWizPage* list = GetPage(kDataListPage))
        list->Refresh();
    RepaintMapView();
}

void CMPSWizard::ShowPage(int nIndex)
{
    CWizPage* page = GetPage(nIndex);
    if (!page)
        return;
    if (CWizPage* old = GetPage(m_nCurrent)) {
        CRect oldRect, newRect;
        old->GetWindowRect(&oldRect);
        page->GetWindowRect(&newRect);
        // Bottom-right corners meet, but never above or left of the screen.
        const int right = std::max(oldRect.right, newRect.Width());
        const int bottom = std::max(oldRect.bottom, newRect.Height());
        // With the old page's right edge at 900 and a new page 400 wide, the left edge lands at
        // 500. With the right edge at 300, the larger value 400 is taken and the left edge is 0.
        // The vertical direction works the same way.
        page->MoveWindow(right - newRect.Width(), bottom - newRect.Height(), newRect.Width(), newRect.Height());
        if (old != page)
            old->ShowWindow(SW_HIDE);
    }
    // Once the data list has been seen, Back on the kind page returns to it instead of the mode
    // page. Setting the flag here also covers the way through OpenFile, which skips the kind page.
    if (nIndex == kDataListPage)
        m_bFirstPass = 0;
    page->ShowWindow(SW_SHOW);
    // Changed last, since the code above still needs the index of the page being replaced.
    m_nCurrent = nIndex;
}

void CMPSWizard::Next()
{
    CWizPage* page = GetPage(m_nCurrent);
    if (!page)
        return;
    // Brings the input from the controls into the page before the cases below ask it for its
    // choice, centre or texts.
    page->UpdateData(TRUE);
    switch (m_nCurrent) {
    case kModePage:
        // Any choice but kNewScript opens a file. When OpenFile returns FALSE, the mode page
        // simply stays.
        if (page->GetChoice() == kNewScript) {
            ShowPage(kKindPage);
        } else if (OpenFile()) {
            // The file's objects stand on the map from now on.
            RepaintMapView();
            GetPage(kDataListPage)->Refresh();
            const CGenreObjectList* objects = GetObjects();
            // When the file brought neither a theme nor a message, the theme page keeps the texts
            // it has. One of the two is enough to replace both.
            if (!objects->m_strTheme.IsEmpty() || !objects->m_strMessage.IsEmpty())
                GetPage(kThemePage)->SetTexts(objects->m_strTheme, objects->m_strMessage);
            ShowPage(kDataListPage);
        }
        break;
    case kKindPage: {
        // Indexed by the choice on the kind page: choice 3 leads to kCircleCentrePage. The order
        // must match the page's choices, and a choice outside the table, such as -1, leaves the
        // kind page standing.
        static constexpr int kFirstPageOfKind[] = {kPointPage, kLinePage, kAreaPage, kCircleCentrePage,
                                                   kRectRangePage};
        const int kind = page->GetChoice();
        if (kind >= 0 && kind < static_cast<int>(std::size(kFirstPageOfKind)))
            ShowPage(kFirstPageOfKind[kind]);
        break;
    }
    case kPointPage:
    case kLineTitlePage:
    case kAreaTitlePage:
    case kCircleTitlePage:
    case kRectTitlePage:
        m_bFirstPass = 0;
        // The order matters: CommitObject reads the kind from m_nCurrent, which must still be the
        // title page, and the data list can show the new object only if it is refreshed after
        // that.
        CommitObject();
        GetPage(kDataListPage)->Refresh();
        ShowPage(kDataListPage);
        break;
    case kCircleCentrePage:
        // The centre comes with its longitude folded into -180..180.
        GetPage(kCircleRadiusPage)->SetCentre(page->GetCentre());
        ShowPage(kCircleRadiusPage);
        break;
    case kLinePage:
    case kAreaPage:
    case kCircleRadiusPage:
    case kRectRangePage:
    case kDataListPage:
        // Relies on the numbering of the Page enum: 3 to 4, 5 to 6, 8 to 9, 10 to 11 and 12 to 13.
        // A page inserted between two of these changes the path.
        ShowPage(m_nCurrent + 1);
        break;
    case kThemePage: {
        CGenreObjectList* objects = GetObjects();
        // The texts go into the list first because the writer takes them from there. They stay in
        // it when the user cancels the save, and the theme page remains.
        page->GetTexts(objects->m_strTheme, objects->m_strMessage);
        if (SaveScript())
            ShowPage(kFinishPage);
        break;
    }
    case kFinishPage:
        DestroyPages();
        break;
    default:
        break;
    }
}

void CMPSWizard::Back()
{
    switch (m_nCurrent) {
    case kKindPage:
        ShowPage(m_bFirstPass ? kModePage : kDataListPage);
        break;
    case kPointPage:
    case kLinePage:
    case kAreaPage:
    case kCircleCentrePage:
    case kRectRangePage:
        // Must come before CancelObject, which shows the kind page: from there ResetPages would
        // find no object kind and the old input would stay in the pages.
        ResetPages();
        CancelObject();
        break;
    case kLineTitlePage:
    case kAreaTitlePage:
    case kCircleRadiusPage:
    case kCircleTitlePage:
    case kRectTitlePage:
    case kThemePage:
        // Relies on the enum's numbering as Next does: the circle title page 9 goes back to 8,
        // then 7, and the theme page 13 to the data list 12. Input and previews are kept.
        ShowPage(m_nCurrent - 1);
        break;
    case kFinishPage:
        // Forgets the opened file's name, so the next save suggests the default name unless
        // another file is opened.
        m_strFileName.Empty();
        ShowPage(kModePage);
        break;
    default:
        break;
    }
}

void CMPSWizard::QueryClose()
{
    // On the mode page the first test already fails and the wizard ends without a question.
    if (m_nCurrent != kModePage && AfxMessageBox(Cp932Literal("終了してよろしいですか？").c_str(), MB_YESNO) == IDNO)
        return;
    DestroyPages();
}

BOOL CMPSWizard::QueryEndOnFrameClose()
{
    // Only asks; the pages stay as they are, and ending the wizard is left to the caller.
    return AfxMessageBox(Cp932Literal("マップサーバウィザードを終了してよろしいですか？").c_str(), MB_YESNO) != IDNO;
}

void CMPSWizard::OnMapDoubleClick(double dLatitude, double dLongitude)
{
    // Map input on other pages is dropped. A page index matched here belongs to an existing page,
    // since DestroyPages sets m_nCurrent back to -1.
    if (m_bRunning &&
        (m_nCurrent == kPointPage || m_nCurrent == kCircleCentrePage || m_nCurrent == kCircleRadiusPage))
        GetPage(m_nCurrent)->OnMapPosition(CLatLong(dLatitude, dLongitude));
}

void CMPSWizard::OnMapMouseDown(const CLatLong& position)
{
    if (m_bRunning && (m_nCurrent == kLinePage || m_nCurrent == kAreaPage))
        GetPage(m_nCurrent)->OnMapPosition(position);
}

void CMPSWizard::OnMapRangeSelected(LONG nLatitude1, LONG nLongitude1, LONG nLatitude2, LONG nLongitude2)
{
    if (m_bRunning && m_nCurrent == kRectRangePage)
        GetPage(m_nCurrent)->OnMapRange(nLatitude1, nLongitude1, nLatitude2, nLongitude2);
}

// For page 8, the circle radius, it gives 7 and 9. For pages of no kind, such as the kind page or
// the data list, it returns false and leaves both results untouched.
bool CMPSWizard::KindPages(int nIndex, int& nFirst, int& nLast)
{
    static constexpr int kGroups[][2] = {{kPointPage, kPointPage},
                                         {kLinePage, kLineTitlePage},
                                         {kAreaPage, kAreaTitlePage},
                                         {kCircleCentrePage, kCircleTitlePage},
                                         {kRectRangePage, kRectTitlePage}};
    for (const auto& group : kGroups) {
        if (nIndex >= group[0] && nIndex <= group[1]) {
            nFirst = group[0];
            nLast = group[1];
            return true;
        }
    }
    return false;
}

void CMPSWizard::ResetPages()
{
    // From the line title page this clears pages 3 and 4. Where no object kind applies, nothing is
    // cleared.
    int first = 0, last = 0;
    if (!KindPages(m_nCurrent, first, last))
        return;
    for (int i = first; i <= last; ++i)
        GetPage(i)->Reset();
}

// Works only from the last page of a kind, where the previews are complete; on another page it
// returns before touching them.
void CMPSWizard::CommitObject()
{
    static constexpr struct {
        int nPage;
        int nKind;
    } kKinds[] = {{kPointPage, CGenreObject::kPoint},
                  {kLineTitlePage, CGenreObject::kLine},
                  {kAreaTitlePage, CGenreObject::kArea},
                  {kCircleTitlePage, CGenreObject::kCircle},
                  {kRectTitlePage, CGenreObject::kRect}};
    const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                     [this](const auto& entry) { return entry.nPage == m_nCurrent; });
    if (found == std::end(kKinds))
        return;
    // Ownership moves out of the previews through release, which leaves the slots null, so a later
    // DeleteObjects cannot reach what the list now holds. Circles have a slot of their own, lines,
    // areas and rectangles share m_pFigure, and a point has a mark but no figure.
    CWizardPreviews* previews = m_pHost->GetWizardPreviews();
    auto object = std::make_unique<CGenreObject>();
    CMapObject* figure = nullptr;
    if (found->nKind == CGenreObject::kCircle)
        figure = previews->m_pCircle.release();
    else if (found->nKind != CGenreObject::kPoint)
        figure = previews->m_pFigure.release();
    CMapShape* mark = previews->m_pMark.release();
    object->Init(found->nKind, figure, mark);
    // The text position is asked for on circles and rectangles alone, and only if there is a mark
    // to place; otherwise the object keeps the layout it was made with.
    if (mark && (found->nKind == CGenreObject::kCircle || found->nKind == CGenreObject::kRect))
        object->m_nLayout = GetPage(m_nCurrent)->GetTextPosition();
    GetObjects()->AddTail(object.release());
    // The preview drawn as it was being entered (a figure with its points'
    // handles) now stands as the list's object.
    RepaintMapView();
    // m_nCurrent still names the title page here, so the whole group of pages is cleared for the
    // next object.
    ResetPages();
}

void CMPSWizard::CancelObject()
{
    CWizardPreviews* previews = m_pHost->GetWizardPreviews();
    // The map is repainted only if DeleteObjects reports that there was something to drop.
    if (previews->DeleteObjects())
        RepaintMapView();
    ShowPage(kKindPage);
}

CMapShape* CMPSWizard::MakePointMark(const CLatLong& position, const CString& title)
{
    // Styled before it enters the slot, where it replaces and deletes the earlier mark. Callers
    // should keep no pointer to a mark from a previous call.
    auto mark = std::make_unique<CMapShape>(position, title, 0);
    StyleAsDefault(CGenreObject::kPoint, nullptr, mark.get(), *GetObjects(), m_pHost->GetWizardGenreHost());
    std::unique_ptr<CMapShape>& slot = m_pHost->GetWizardPreviews()->m_pMark;
    slot = std::move(mark);
    return slot.get();
}

// A line and an area use the same figure slot, so starting one drops the preview of the other.
CUserFigure* CMPSWizard::MakeLineFigure() { return MakeFigure(*this, CGenreObject::kLine); }

CUserFigure* CMPSWizard::MakeAreaFigure() { return MakeFigure(*this, CGenreObject::kArea); }

CMapGeoRect* CMPSWizard::MakeCircleFigure()
{
    // A circle is previewed as a CMapGeoRect in a slot apart from the other figures, which is why
    // CommitObject asks for its kind first.
    auto circle = std::make_unique<CMapGeoRect>();
    StyleAsDefault(CGenreObject::kCircle, circle.get(), nullptr, *GetObjects(), m_pHost->GetWizardGenreHost());
    std::unique_ptr<CMapGeoRect>& slot = m_pHost->GetWizardPreviews()->m_pCircle;
    slot = std::move(circle);
    return slot.get();
}

BOOL CMPSWizard::OpenFile()
{
    CFileDialog dialog(TRUE, "mps", "*.mps", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       Cp932Literal("ﾏｯﾌﾟｻｰﾊﾞｰｽｸﾘﾌﾟﾄ ﾌｧｲﾙ(*.mps)|*.mps|ｳﾞｨｽﾄﾗｰﾉ ｶｽﾀﾑﾌｧｲﾙ(*.rdc)|*.rdc|"
                                    "図形登録ﾌｧｲﾙ(*.rds)|*.rds||")
                           .c_str(),
                       GetPage(m_nCurrent));
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    const CString name = platform::files::FileNameOf(path);
    // The first dot counts for the base name, the last three characters for the type:
    // "tokyo.v2.mps" is opened as a script and leaves "tokyo" in m_strFileName.
    const int dot = name.Find('.');
    if (dot < 0) {
        Tell("認識できないファイル名です。");
        return FALSE;
    }
    m_strFileName = name.Left(dot);
    // The extension as it is spelt: "MAP.MPS" is not a script.
    const CString extension = name.Right(3);
    if (extension == "mps") {
        CMPSScript script(GetObjects(), m_pHost->GetWizardGenreHost(), TRUE);
        // A file that cannot be read was told by the reader.
        if (!script.LoadFile(path))
            return FALSE;
        script.RunAll();
        return TRUE;
    }
    if (extension == "rdc")
        return OpenPointFile(path);
    if (extension == "rds")
        return OpenFigureFile(path);
    Tell("認識できない拡張子です。");
    return FALSE;
}

// Each file is read whole before anything of it enters the list: one that
// cannot be read was told by its reader and leaves the objects as they
// were.
BOOL CMPSWizard::OpenPointFile(const CString& path)
{
    // The reader lives only for this call; what stays is what ConvertPointFile puts into the list.
    CKivCustomPointFile file(m_pHost->GetWizardMap());
    if (!file.ImportDialog(path))
        return FALSE;
    int generatedTitles = 0;
    ConvertPointFile(file, *GetObjects(), &generatedTitles);
    // Points without a title still enter the list, under a made-up one. The user is told the
    // number once for the whole file.
    if (generatedTitles > 0) {
        const std::string format =
            Cp932Literal("タイトルのないポイントが %d 件ありました。［ポイント…］のタイトルで読み込みました。");
        CString text;
        text.Format(format.c_str(), generatedTitles);
        AfxMessageBox(text, MB_OK);
    }
    return TRUE;
}

BOOL CMPSWizard::OpenFigureFile(const CString& path)
{
    CKivArchivePointFile figures(m_pHost->GetWizardMap());
    if (!figures.ImportDialog(path))
        return FALSE;
    // Zero means success here. A failure at this stage comes after the reader has finished, so the
    // message has to be given by this method.
    if (ConvertFigureFile(figures, *GetObjects()) == 0)
        return TRUE;
    FileMessageBox("ﾌｧｲﾙ: %s の読み込みに失敗しました。", path);
    return FALSE;
}

BOOL CMPSWizard::SaveScript()
{
    // Only the base name is kept from the opened file, so after "tokyo.rdc" the dialog suggests
    // "tokyo.mps" and not the name of the point file.
    const CString initial = m_strFileName.IsEmpty() ? CString("default.mps") : m_strFileName + ".mps";
    CFileDialog dialog(FALSE, "mps", initial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       Cp932Literal("ﾏｯﾌﾟｻｰﾊﾞｰｽｸﾘﾌﾟﾄﾌｧｲﾙ(*.mps)|*.mps||").c_str(), GetPage(m_nCurrent));
    dialog.SetTitle(Cp932Literal("ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - ファイルを保存").c_str());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    return GenerateScript(dialog.GetPathName());
}

BOOL CMPSWizard::GenerateScript(const CString& path)
{
    // A fresh writer for each script, because it gathers the groups and the count of replaced
    // quotes while it works.
    CMPSScriptWriter writer;
    int error = CMPSScriptWriter::kNoError;
    if (writer.Generate(m_pHost->GetTemplateFile(), path, *GetObjects(), error)) {
        // Said once for the script, however many texts held one.
        if (writer.GetReplacedQuotes() > 0)
            Tell("「\"」はスクリプトに書けないため、全角の「＂」に置き換えて保存しました。");
        return TRUE;
    }
    // The text comes in CP932, which AfxMessageBox takes as it is. FileMessageBox is given its
    // format in UTF-8, like the literal in OpenFigureFile, hence the conversion in that branch.
    const CString text = CMPSScriptWriter::GetErrorText(error);
    // The writer's message names no file: the script that could not be
    // written is named under it.
    if (error == CMPSScriptWriter::kScriptNotWritten)
        FileMessageBox((platform::text::Cp932ToUtf8(text.view()) + "\n%s").c_str(), path);
    else
        AfxMessageBox(text, MB_OK);
    return FALSE;
}
