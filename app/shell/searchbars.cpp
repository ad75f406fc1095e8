/*
 * Builds two tool bars whose places hold combo boxes and ties them to the search and the map.
 * Event filters watch the boxes' Qt widgets: Enter in the keyword box ends as a command message to
 * the main frame, and a closing list hands the focus to the active view. A chosen genre goes to
 * the active document's genre layer, and SyncSelection carries the layer's genre back into the
 * box. Create has to succeed before the boxes are filled, since it makes their windows.
 */
#include "searchbars.h"

#include "docsearchhost.h"
#include "kivdoc.h"
#include "mainframe.h"

#include "app/search/urlresultlists.h"

#include "platform/core/muldiv.h"
#include "platform/gdi/dc.h"
#include "platform/win/view.h"

#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cstring>

using platform::text::Cp932Literal;

namespace {

// Enter in the keyword box is the bar's, not the box's; the box selects
// its whole text when it takes the focus.
class CEnterFilter : public QObject {
public:
    explicit CEnterFilter(CSearchKeywordBar* bar) : m_pBar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the edit handles the event, and a mouse press that gives the
        // focus still sets the caret afterwards, so selecting waits for the event loop. With the
        // edit as context, the call is dropped if the edit is destroyed first.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_pBar->OnEnter();
        // The key stops here, so the box does not act on Enter as well, and the combo box, watched
        // by the same filter, does not see it a second time.
        return true;
    }

private:
    CSearchKeywordBar* m_pBar;
};

// When a combo box's list closes, the map has the keys again: once the
// closing is done, since the closed list gives the focus back to its box.
class CCloseFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The frame and view are looked up when the timer fires, because either may have gone
        // since the list closed. The filter is the timer's context, so destroying the bar drops a
        // pending call.
        if (event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [] {
                if (CMainFrame* frame = GetMainFrame())
                    if (CView* view = frame->GetActiveView())
                        view->SetFocus();
            });
        return false;
    }
};

void WatchListClosing(CComboBox& combo, QObject* filter)
{
    // The list's view sits in a popup container, and closing the list hides that container, so the
    // filter goes on the view's parent. Asking for the view creates the container if needed.
    if (auto* box = qobject_cast<QComboBox*>(combo.GetWidget()))
        box->view()->parentWidget()->installEventFilter(filter);
}

// The search bars' font: "ＭＳ Ｐゴシック" of 10 points, normal weight.
void CreateBarFont(CFont& font)
{
    CDC display;
    LOGFONT logFont{};
    // Points become pixels: at 96 dots per inch, 10 * 96 / 72 is 13.3, rounded to 13. The minus
    // sign asks for that character height rather than a cell height.
    logFont.lfHeight = -MulDiv(10, display.GetDeviceCaps(LOGPIXELSY), 72);
    logFont.lfWeight = FW_NORMAL;
    const std::string face = Cp932Literal("ＭＳ Ｐゴシック");
    // At most LF_FACESIZE - 1 bytes are copied into the zeroed structure, so the name stays
    // terminated.
    std::memcpy(logFont.lfFaceName, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
    font.CreateFontIndirect(&logFont);
}

// A combo box in the bar's font, nChars average characters wide, as the
// bar's child standing in its place nIndex. Its string names what the
// status bar says while the pointer is over it, and after a line break its
// tool tip.
BOOL PlaceCombo(CToolBar& bar, CFont& font, CComboBox& combo, int nIndex, DWORD dwStyle, UINT nID, int nChars)
{
    if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | dwStyle, CRect(0, 0, 100, 200), &bar, nID) ||
        !bar.SetButtonControl(nIndex, &combo))
        return FALSE;
    combo.SetFont(&font);
    // Measured after SetFont, since the metrics follow the widget's font: an average width of 7
    // pixels and 30 characters give at least 210 pixels.
    combo.GetWidget()->setMinimumWidth(combo.GetWidget()->fontMetrics().averageCharWidth() * nChars);
    CString prompt;
    prompt.LoadString(nID);
    const QStringList parts = platform::text::ToQString(prompt.view()).split('\n');
    combo.GetWidget()->setStatusTip(parts.value(0));
    // A prompt without a line break has no second part; value(1) then yields an empty string, and
    // the box gets no tool tip.
    combo.GetWidget()->setToolTip(parts.value(1));
    return TRUE;
}

} // namespace

BEGIN_COMMAND_MAP(CSearchKeywordBar, CKoruFlatToolBar)
    ON_COMMAND(ID_TEXTMODE_CHANGED, OnTextModeChanged)
END_COMMAND_MAP()

CSearchKeywordBar::CSearchKeywordBar() = default;

CSearchKeywordBar::~CSearchKeywordBar() = default;

BOOL CSearchKeywordBar::Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID, const char* lpszTitle)
{
    if (!CKoruFlatToolBar::Create(pParent, dwCtrlStyle, dwStyle, nID, lpszTitle))
        return FALSE;
    // Place 0 takes the kind box and place 2 the keyword box; place 1 stays a separator between
    // them.
    constexpr UINT kPlaces[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    if (!SetButtons(kPlaces, 3))
        return FALSE;
    CreateBarFont(m_font);
    if (!PlaceCombo(*this, m_font, m_itemCombo, 0, CBS_DROPDOWNLIST, IDC_ITEM, 30) ||
        !PlaceCombo(*this, m_font, m_keywordCombo, 2, CBS_DROPDOWN | CBS_AUTOHSCROLL, IDC_KEYWORD, 30))
        return FALSE;
    m_pCloseFilter = std::make_unique<CCloseFilter>();
    WatchListClosing(m_itemCombo, m_pCloseFilter.get());
    WatchListClosing(m_keywordCombo, m_pCloseFilter.get());
    m_pEnterFilter = std::make_unique<CEnterFilter>(this);
    m_keywordCombo.GetWidget()->installEventFilter(m_pEnterFilter.get());
    // In an editable box the inner line edit has the focus and gets the keys, so it needs the
    // filter too; selecting the text on focus also depends on this, as that test accepts a
    // QLineEdit alone.
    if (auto* combo = qobject_cast<QComboBox*>(m_keywordCombo.GetWidget()); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(m_pEnterFilter.get());
    return TRUE;
}

void CSearchKeywordBar::SetSearchKinds(const std::vector<SearchCodeItem>& kinds)
{
    m_itemCombo.ResetContent();
    for (const SearchCodeItem& kind : kinds) {
        // The number is attached at the index AddString returns, which keeps name and number
        // together wherever the box puts the item.
        const int at = m_itemCombo.AddString(kind.name);
        m_itemCombo.SetItemData(at, static_cast<DWORD_PTR>(kind.code));
    }
    m_itemCombo.SetCurSel(0);
}

void CSearchKeywordBar::SetState(LONG nKind, const std::vector<CString>& history, const CString& keyword)
{
    // An unknown kind leaves index 0. The loop runs to the end, so of two items with the same
    // number the later is selected.
    int select = 0;
    for (int i = 0; i < m_itemCombo.GetCount(); ++i)
        if (static_cast<LONG>(m_itemCombo.GetItemData(i)) == nKind)
            select = i;
    m_itemCombo.SetCurSel(select);
    m_keywordCombo.ResetContent();
    for (const CString& entry : history)
        m_keywordCombo.AddString(entry);
    // Set after the list is rebuilt, so the edit ends with the given keyword whatever the reset
    // and the additions left in it.
    m_keywordCombo.SetWindowText(keyword);
}

LONG CSearchKeywordBar::GetSearchKind() const
{
    const int selected = m_itemCombo.GetCurSel();
    return selected == CB_ERR ? 0 : static_cast<LONG>(m_itemCombo.GetItemData(selected));
}

CString CSearchKeywordBar::GetKeyword() const
{
    CString keyword;
    if (m_keywordCombo.GetSafeHwnd())
        m_keywordCombo.GetWindowText(keyword);
    return keyword;
}

std::vector<CString> CSearchKeywordBar::GetHistory() const
{
    std::vector<CString> history;
    for (int i = 0; i < m_keywordCombo.GetCount(); ++i) {
        CString entry;
        m_keywordCombo.GetLBText(i, entry);
        history.push_back(entry);
    }
    return history;
}

void CSearchKeywordBar::AddKeywordToHistory()
{
    const CString keyword = GetKeyword();
    if (!keyword.IsEmpty() && m_keywordCombo.FindStringExact(-1, keyword) == CB_ERR) {
        m_keywordCombo.AddString(keyword);
        // Puts the keyword back into the edit after the list has changed.
        m_keywordCombo.SetWindowText(keyword);
    }
}

void CSearchKeywordBar::OnTextModeChanged() { UpdateSizes(); }

void CSearchKeywordBar::OnEnter()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || frame->IsSearchDialogOpen() || GetKeyword().IsEmpty())
        return;
    // SendMessage returns after the frame has handled the command. Enter itself does not add the
    // keyword to the history.
    frame->SendMessage(WM_COMMAND, ID_SEARCH_START, 0);
}

BEGIN_COMMAND_MAP(CInternetGenreBar, CKoruFlatToolBar)
    ON_CBN_SELCHANGE(IDC_GENRE, OnGenreChosen)
END_COMMAND_MAP()

CInternetGenreBar::CInternetGenreBar() = default;

CInternetGenreBar::~CInternetGenreBar() = default;

void CInternetGenreBar::OnGenreChosen() { ChooseGenre(m_genreCombo.GetCurSel()); }

BOOL CInternetGenreBar::Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID, const char* lpszTitle)
{
    if (!CKoruFlatToolBar::Create(pParent, dwCtrlStyle, dwStyle, nID, lpszTitle))
        return FALSE;
    constexpr UINT kPlaces[] = {ID_SEPARATOR};
    CreateBarFont(m_font);
    m_genreCombo.m_nKind = COwnerDrawCombo::kGenreList;
    if (!SetButtons(kPlaces, 1) ||
        !PlaceCombo(*this, m_font, m_genreCombo, 0, CBS_DROPDOWNLIST, IDC_GENRE, 24))
        return FALSE;
    m_pCloseFilter = std::make_unique<CCloseFilter>();
    WatchListClosing(m_genreCombo, m_pCloseFilter.get());
    return TRUE;
}

void CInternetGenreBar::SetGenres(const std::vector<SearchCodeItem>& genres, int nSelect, int nMode)
{
    m_genreCombo.ResetContent();
    m_genreCombo.SetItemData(m_genreCombo.AddString(Cp932Literal("＜全ジャンル＞").c_str()), 0);
    for (const SearchCodeItem& genre : genres)
        m_genreCombo.SetItemData(m_genreCombo.AddString(genre.name), static_cast<DWORD_PTR>(genre.code));
    m_genreCombo.SetCurSel(nSelect);
    // The current genre is an index into the box, not a genre number: with numbers 5, 8 and 9
    // listed after the whole-list item, choosing the second genre keeps 2, not 8. The layer is not
    // told here.
    m_nCurrent = nSelect;
    m_nMode = nMode;
}

CInternetGenreList* CInternetGenreBar::GenreList() const
{
    CMainFrame* frame = GetMainFrame();
    // Null when there is no frame, no active document or one of another type; callers have to test
    // for it.
    auto* doc = frame ? dynamic_cast<CKivDoc*>(frame->GetActiveDocument()) : nullptr;
    return doc ? doc->m_pSearchHost->GetInternetGenreList() : nullptr;
}

int CInternetGenreBar::ChooseGenre(int nIndex)
{
    CInternetGenreList* list = GenreList();
    // Choosing the current genre again changes nothing, and a negative index, as CB_ERR is, counts
    // as no choice.
    if (nIndex == m_nCurrent || nIndex < 0)
        return m_nCurrent;
    if (m_nMode == 1 && nIndex == 0) {
        // With genre 3 current, choosing item 0 in mode 1 sets the box back to 3 and returns 3;
        // the layer is not touched.
        m_genreCombo.SetCurSel(m_nCurrent);
        return m_nCurrent;
    }
    m_nCurrent = nIndex;
    if (list) {
        list->m_nGenre = nIndex;
        // A layer already shown is shown again to take the new genre's marks; a hidden one just
        // keeps the index and stays hidden.
        if (list->IsVisible())
            list->SetVisible(TRUE);
        // As the menu's choice of a genre is.
        if (CMainFrame* frame = GetMainFrame())
            if (CKivDoc* doc = ActiveKivDoc(frame))
                doc->KeepInternetGenre();
    }
    return m_nCurrent;
}

void CInternetGenreBar::SyncSelection()
{
    const CInternetGenreList* list = GenreList();
    if (!list)
        return;
    m_nCurrent = list->m_nGenre;
    if (m_genreCombo.GetCurSel() != m_nCurrent)
        m_genreCombo.SetCurSel(m_nCurrent);
}

void CInternetGenreBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CKoruFlatToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    const CInternetGenreList* list = GenreList();
    const BOOL shown = list && list->IsVisible();
    // Compared with the state last seen, so repeated update calls repaint the bar once per change.
    if (shown != m_bDrawnShown) {
        m_bDrawnShown = shown;
        Invalidate(TRUE);
    }
}

void CInternetGenreBar::OnMove(int x, int y)
{
    CKoruFlatToolBar::OnMove(x, y);
    // The bar can move while the frame has no window yet; the handle test skips the redraw then.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd())
        frame->RedrawControlBars(TRUE);
}
