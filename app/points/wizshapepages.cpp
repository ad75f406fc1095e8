/*
 * Takes the user from clicks on the map to a line or an area with a title. The figure and the
 * title mark live in Previews(), not in the pages: the shape pages add, remove and clear points
 * there, and the title pages read the same figure's points to find where the mark goes. After a
 * click the points change first, then the figure is recalculated, the map repainted and the
 * buttons set from the new point count. The line and area pages differ in the smallest point
 * count, the figure they make and the point that closes an area.
 */
#include "wizshapepages.h"

#include "mapviewrefresh.h"
#include "mpswizard.h"
#include "wizardhost.h"
#include "wizardpreviews.h"
#include "labelpoint.h"

#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "platform/win/dlgtemplate.h"

namespace {

const CDlgItem kLineItems[] = {
    {IDC_STATIC, CDlgItem::Static, "線の形状を、Ctrl+左クリックで指定してください。", 0, 0, 0, 1, 3},
    {CWizLinePage::IDC_BACK_ONE, CDlgItem::PushButton, "１つ戻る(&O)", 0, 1, 1},
    {CWizLinePage::IDC_CLEAR, CDlgItem::PushButton, "クリア(&C)", 0, 1, 2},
    {CWizLinePage::IDC_BACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 2, 0},
    {CWizLinePage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 2, 1},
    {CWizLinePage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kLineTemplate{CWizLinePage::IDD, WIZARD_CAPTION("線の入力"), kLineItems, {360, 0}};

const CDlgItem kAreaItems[] = {
    {IDC_STATIC, CDlgItem::Static, "面の形状を、Ctrl+左クリックで指定してください。", 0, 0, 0, 1, 3},
    {CWizAreaPage::IDC_BACK_ONE, CDlgItem::PushButton, "１つ戻る(&O)", 0, 1, 1},
    {CWizAreaPage::IDC_CLEAR, CDlgItem::PushButton, "クリア(&C)", 0, 1, 2},
    {CWizAreaPage::IDC_BACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 2, 0},
    {CWizAreaPage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 2, 1},
    {CWizAreaPage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kAreaTemplate{CWizAreaPage::IDD, WIZARD_CAPTION("面の入力"), kAreaItems, {360, 0}};

const CDlgItem kLineTitleItems[] = {
    {IDC_STATIC, CDlgItem::Static, "線のタイトル：", 0, 0, 0},
    {CWizLineTitlePage::IDC_TITLE, CDlgItem::Edit, "", 0, 0, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "タイトルは、線の中心に表示されます。", 0, 1, 0, 1, 3},
    {CWizLineTitlePage::IDC_BACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 2, 0},
    {CWizLineTitlePage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 2, 1},
    {CWizLineTitlePage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kLineTitleTemplate{CWizLineTitlePage::IDD, WIZARD_CAPTION("線のタイトル入力"), kLineTitleItems,
                                      {360, 0}};

const CDlgItem kAreaTitleItems[] = {
    {IDC_STATIC, CDlgItem::Static, "面のタイトル：", 0, 0, 0},
    {CWizAreaTitlePage::IDC_TITLE, CDlgItem::Edit, "", 0, 0, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "タイトルは、面の内側に表示されます。", 0, 1, 0, 1, 3},
    {CWizAreaTitlePage::IDC_BACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 2, 0},
    {CWizAreaTitlePage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 2, 1},
    {CWizAreaTitlePage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kAreaTitleTemplate{CWizAreaTitlePage::IDD, WIZARD_CAPTION("面のタイトル入力"), kAreaTitleItems,
                                      {360, 0}};

// A command's wParam holds the item's id in its low word and the notification code in its high
// word; both must match, so other notices from the same button are passed over.
bool IsClick(WPARAM wParam, UINT nID)
{
    return LOWORD(static_cast<DWORD>(wParam)) == nID && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED;
}

} // namespace

CWizShapePage::CWizShapePage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons, const CShapeIds& ids,
                             CMPSWizard* pWizard, int nMinPoints)
    : CWizPage(dlgTemplate, buttons, pWizard), m_ids(ids), m_nMinPoints(nMinPoints)
{
}

// Only the buttons change here. A figure in Previews() is left alone, so whoever resets the page
// for a new shape must drop the figure as well.
void CWizShapePage::Reset()
{
    EnableItem(m_buttons.nNext, FALSE);
    EnableItem(m_ids.nBackOne, FALSE);
    EnableItem(m_ids.nClear, FALSE);
}

// The two button ids are handed over at construction, since the line and area dialogs number them
// differently (1160 is Clear in one and Cancel in the other). That is why they are compared here;
// everything else goes to the base page.
BOOL CWizShapePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (IsClick(wParam, m_ids.nBackOne)) {
        OnBackOne();
        return TRUE;
    }
    if (IsClick(wParam, m_ids.nClear)) {
        OnClear();
        return TRUE;
    }
    return CWizPage::OnCommand(wParam, lParam);
}

void CWizShapePage::OnMapPosition(const CLatLong& position)
{
    CUserFigure* figure = Previews().m_pFigure.get();
    // MakeFigure has to leave the new figure in Previews().m_pFigure as well as return it:
    // UpdateButtons and the next click look for it there, and nothing here stores the pointer.
    if (!figure)
        figure = MakeFigure();
    figure->AddPoint(position);
    // A click near an area's first point closes it, as the user sees it.
    figure->SnapShut(m_pWizard->GetHost() ? m_pWizard->GetHost()->GetWizardMap() : nullptr);
    figure->Recalc();
    RepaintMapView();
    // Comes last because it counts the points, which the add and the snap may both have changed.
    UpdateButtons();
}

void CWizShapePage::OnBackOne()
{
    std::unique_ptr<CUserFigure>& figure = Previews().m_pFigure;
    if (!figure)
        return;
    // A figure without points is not kept: a null m_pFigure is what means "nothing drawn". Taking
    // back the only point of a figure therefore drops it, which turns off all three buttons, and
    // the next click makes a new one.
    if (figure->RemoveLastPoint() == 0 || figure->GetPointCount() == 0)
        figure.reset();
    else
        figure->Recalc();
    RepaintMapView();
    UpdateButtons();
}

void CWizShapePage::OnClear()
{
    Previews().m_pFigure.reset();
    RepaintMapView();
    UpdateButtons();
}

// Any figure can be taken back or cleared, but Next waits for the page's smallest count. An area
// of two points has both edit buttons on and Next off; the third point turns Next on.
void CWizShapePage::UpdateButtons()
{
    const CUserFigure* figure = Previews().m_pFigure.get();
    EnableItem(m_ids.nBackOne, figure != nullptr);
    EnableItem(m_ids.nClear, figure != nullptr);
    EnableItem(m_buttons.nNext, figure && figure->GetPointCount() >= m_nMinPoints);
}

// The braces fill their structs by position, so the order Back, Next, Cancel and then one back,
// Clear matters. A line needs two points.
CWizLinePage::CWizLinePage(CMPSWizard* pWizard)
    : CWizShapePage(kLineTemplate, {IDC_BACK, IDC_NEXT, IDC_CANCEL}, {IDC_BACK_ONE, IDC_CLEAR}, pWizard, 2)
{
}

CUserFigure* CWizLinePage::MakeFigure() { return m_pWizard->MakeLineFigure(); }

// Three points are the least that can enclose an area, against two for a line.
CWizAreaPage::CWizAreaPage(CMPSWizard* pWizard)
    : CWizShapePage(kAreaTemplate, {IDC_BACK, IDC_NEXT, IDC_CANCEL}, {IDC_BACK_ONE, IDC_CLEAR}, pWizard, 3)
{
}

CUserFigure* CWizAreaPage::MakeFigure() { return m_pWizard->MakeAreaFigure(); }

void CWizAreaPage::OnNext()
{
    CUserFigure* figure = Previews().m_pFigure.get();
    if (!figure)
        return;
    CLatLong first, last;
    figure->GetPoint(0, first);
    figure->GetPoint(figure->GetPointCount() - 1, last);
    // The comparison is exact, so only an outline that ends on its very first point counts as
    // closed. Points A, B, C become A, B, C, A; an outline already ending in A is left as it is,
    // and coming back to this page and pressing Next again adds no second closing point.
    if (first.latitude != last.latitude || first.longitude != last.longitude) {
        figure->AddPoint(first);
        figure->Recalc();
        RepaintMapView();
    }
    CWizShapePage::OnNext();
}

CWizFigureTitlePage::CWizFigureTitlePage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons,
                                         CMPSWizard* pWizard, UINT nTitleID)
    : CWizPage(dlgTemplate, buttons, pWizard), m_nTitleID(nTitleID)
{
}

void CWizFigureTitlePage::Reset() { SetDlgItemText(static_cast<int>(m_nTitleID), ""); }

BOOL CWizFigureTitlePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Runs at each edit of the title, so the mark on the map follows the typing.
    if (LOWORD(static_cast<DWORD>(wParam)) == m_nTitleID && HIWORD(static_cast<DWORD>(wParam)) == EN_CHANGE) {
        OnTitleChange();
        return TRUE;
    }
    return CWizPage::OnCommand(wParam, lParam);
}

// An empty title takes the mark away: an object keeps no label without text.
void CWizFigureTitlePage::OnTitleChange()
{
    const CString title = ItemText(m_nTitleID);
    std::unique_ptr<CMapShape>& mark = Previews().m_pMark;
    CLatLong position;
    // A figure that gives no position is treated like an empty title: a mark left from before
    // goes, because it would stand at a place that no longer holds.
    if (title.IsEmpty() || !TitlePosition(position)) {
        if (mark) {
            mark.reset();
            RepaintMapView();
        }
        return;
    }
    if (mark) {
        mark->SetText(title);
        mark->SetPosition(position);
    } else {
        // Later edits look for the mark in Previews().m_pMark, so MakePointMark has to put it
        // there; otherwise it would be neither updated nor removed with its title.
        m_pWizard->MakePointMark(position, title);
    }
    RepaintMapView();
}

// The mark goes before the page is left because the shape may change on the page before, and a
// mark placed for the old points would be out of place. Clearing the text keeps the two in step:
// no title, no mark.
void CWizFigureTitlePage::OnBack()
{
    if (Previews().m_pMark) {
        Previews().m_pMark.reset();
        RepaintMapView();
    }
    Reset();
    CWizPage::OnBack();
}

CWizLineTitlePage::CWizLineTitlePage(CMPSWizard* pWizard)
    : CWizFigureTitlePage(kLineTitleTemplate, {IDC_BACK, IDC_NEXT, IDC_CANCEL}, pWizard, IDC_TITLE)
{
}

// The point is worked out anew from the figure's current points at each call. Without a figure the
// result is FALSE, and OnTitleChange then shows no mark.
BOOL CWizLineTitlePage::TitlePosition(CLatLong& position)
{
    const CUserFigure* figure = Previews().m_pFigure.get();
    return figure && LineLabelPoint(Map(), figure->GetPoints(), position);
}

CWizAreaTitlePage::CWizAreaTitlePage(CMPSWizard* pWizard)
    : CWizFigureTitlePage(kAreaTitleTemplate, {IDC_BACK, IDC_NEXT, IDC_CANCEL}, pWizard, IDC_TITLE)
{
}

BOOL CWizAreaTitlePage::TitlePosition(CLatLong& position)
{
    const CUserFigure* figure = Previews().m_pFigure.get();
    return figure && AreaLabelPoint(Map(), figure->GetPoints(), position);
}
