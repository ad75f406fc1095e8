/*
 * Runs a wizard page on which a title and a chosen target together place the title mark on the
 * map. Mouse moves and clicks turn a point into a target number through TargetAt, and number 0
 * stands for no target throughout. Clicks and title changes both lead to PlaceMark, which makes or
 * updates the mark shared through Previews(), and to UpdateNext. OnInitDialog has to compute the
 * rectangles and targets first, since painting and hit testing read them.
 */
#include "wiztitlepage.h"

#include "mapviewrefresh.h"
#include "mpswizard.h"
#include "wizardpreviews.h"

#include "app/overlays/mapshape.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/win/windowdc.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <cstdlib>

namespace {

constexpr int kSquareSide = 80;
// Leaves (110 - 80) / 2 = 15 pixels round the square, enough for a target centred on its edge,
// which reaches 6 pixels out.
constexpr int kPictureSide = 110;
constexpr COLORREF kHovered = RGB(255, 127, 127);
constexpr COLORREF kChosen = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

CRect TargetBox(CPoint point)
{
    return CRect(point.x - CWizTitlePlacePage::kTargetHalfSide, point.y - CWizTitlePlacePage::kTargetHalfSide,
                 point.x + CWizTitlePlacePage::kTargetHalfSide, point.y + CWizTitlePlacePage::kTargetHalfSide);
}

} // namespace

CWizTitlePlacePage::CWizTitlePlacePage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons,
                                       CMPSWizard* pWizard, UINT nTitleID, UINT nPictureID)
    : CWizPage(dlgTemplate, buttons, pWizard), m_nTitleID(nTitleID), m_nPictureID(nPictureID)
{
}

BOOL CWizTitlePlacePage::OnInitDialog()
{
    // The picture holds the square with its targets and a margin round it.
    CWnd* picture = GetDlgItem(static_cast<int>(m_nPictureID));
    picture->GetWidget()->setMinimumSize(kPictureSide, kPictureSide);
    // The layout must be settled before the picture's rectangle is read below; otherwise the
    // square and its targets would be computed from a place the picture does not keep.
    if (QLayout* layout = GetWidget()->layout()) {
        GetWidget()->adjustSize();
        layout->activate();
    }
    picture->GetWindowRect(&m_picture);
    ScreenToClient(&m_picture);
    const CPoint centre = m_picture.CenterPoint();
    // With the centre at (100, 100) the square runs from 60 to 140 both ways.
    m_square.SetRect(centre.x - kSquareSide / 2, centre.y - kSquareSide / 2, centre.x + kSquareSide / 2,
                     centre.y + kSquareSide / 2);
    m_targets = LayoutTargets(m_square);
    return CWizPage::OnInitDialog();
}

void CWizTitlePlacePage::Reset()
{
    m_nHovered = 0;
    m_nChosen = 0;
    SetDlgItemText(static_cast<int>(m_nTitleID), "");
    UpdateNext();
    Invalidate(FALSE);
}

// Tests a square box, not the drawn circle, with both limits included: a target at x = 50 is hit
// from 44 to 56. Where boxes overlap the lower number wins.
int CWizTitlePlacePage::TargetAt(CPoint point) const
{
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (std::abs(point.x - m_targets[i].x) <= kTargetHalfSide && std::abs(point.y - m_targets[i].y) <= kTargetHalfSide)
            return static_cast<int>(i) + 1;
    return 0;
}

void CWizTitlePlacePage::InvalidateTarget(int nTarget)
{
    // Number 0 is let through to here by the callers, which pass the hovered or chosen number
    // without checking it.
    if (nTarget < 1 || nTarget > static_cast<int>(m_targets.size()))
        return;
    CRect box = TargetBox(m_targets[static_cast<size_t>(nTarget) - 1]);
    box.InflateRect(2, 2);
    InvalidateRect(&box, FALSE);
}

void CWizTitlePlacePage::OnPaint()
{
    CPaintDC dc(this);
    DrawFigure(&dc, m_picture, m_square);
    CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&outline);
    for (size_t i = 0; i < m_targets.size(); ++i) {
        const int target = static_cast<int>(i) + 1;
        // The chosen colour goes before the hovered one, as a click makes the same target both.
        CBrush fill(target == m_nChosen ? kChosen : target == m_nHovered ? kHovered : kWhite);
        CBrush* oldBrush = dc.SelectObject(&fill);
        const CRect box = TargetBox(m_targets[i]);
        dc.Ellipse(&box);
        // The brush must leave the device context before it is destroyed at the end of this pass.
        // DrawChosen therefore draws with the former brush but still with the outline pen.
        dc.SelectObject(oldBrush);
        if (target == m_nChosen)
            DrawChosen(&dc, m_targets[i]);
    }
    dc.SelectObject(oldPen);
}

void CWizTitlePlacePage::OnMouseMove(UINT nFlags, CPoint point)
{
    const int target = TargetAt(point);
    if (target != m_nHovered) {
        // The old target is invalidated before its number is overwritten, the new one after, so
        // that both are repainted.
        InvalidateTarget(m_nHovered);
        m_nHovered = target;
        InvalidateTarget(m_nHovered);
    }
    CWizPage::OnMouseMove(nFlags, point);
}

void CWizTitlePlacePage::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int target = TargetAt(point);
    // A click beside the targets keeps the choice made before.
    if (target != 0) {
        InvalidateTarget(m_nChosen);
        m_nChosen = target;
        m_nHovered = target;
        InvalidateTarget(m_nChosen);
        PlaceMark();
        UpdateNext();
    }
    CWizPage::OnLButtonDown(nFlags, point);
}

BOOL CWizTitlePlacePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The edit's identifier is known only from the constructor, so it is compared here at run
    // time. The low word holds the control, the high word the notification.
    if (LOWORD(static_cast<DWORD>(wParam)) == m_nTitleID && HIWORD(static_cast<DWORD>(wParam)) == EN_CHANGE) {
        OnTitleChange();
        return TRUE;
    }
    return CWizPage::OnCommand(wParam, lParam);
}

void CWizTitlePlacePage::OnTitleChange()
{
    if (ItemText(m_nTitleID).IsEmpty()) {
        if (Previews().m_pMark) {
            Previews().m_pMark.reset();
            RepaintMapView();
        }
        // Both calls need the old numbers; once these are 0 nothing would be invalidated and the
        // colours would stay on screen.
        InvalidateTarget(m_nHovered);
        InvalidateTarget(m_nChosen);
        m_nHovered = 0;
        m_nChosen = 0;
    } else {
        PlaceMark();
    }
    UpdateNext();
}

void CWizTitlePlacePage::PlaceMark()
{
    const CString title = ItemText(m_nTitleID);
    CLatLong position;
    // Does nothing until there is a title, a chosen target and a position for it, so title and
    // click may come in either order.
    if (title.IsEmpty() || m_nChosen == 0 || !TargetPosition(m_nChosen, position))
        return;
    // An existing mark is changed in place, so typing on does not make a new mark for each letter.
    if (CMapShape* mark = Previews().m_pMark.get()) {
        mark->SetText(title);
        mark->SetPosition(position);
    } else {
        m_pWizard->MakePointMark(position, title);
    }
    RepaintMapView();
}

void CWizTitlePlacePage::UpdateNext()
{
    const bool titled = !ItemText(m_nTitleID).IsEmpty();
    // Next is open with both title and target or with neither, so the title can be left out; one
    // without the other closes it.
    EnableItem(m_buttons.nNext, titled == (m_nChosen != 0));
}

void CWizTitlePlacePage::OnBack()
{
    if (Previews().m_pMark) {
        Previews().m_pMark.reset();
        RepaintMapView();
    }
    Reset();
    CWizPage::OnBack();
}
