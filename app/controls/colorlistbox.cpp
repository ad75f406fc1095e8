/*
 * Draws the lines of a check list box as table rows, through an owner-draw delegate set on its Qt
 * view. A list gets its widget by creation or by subclassing, and both paths end in TakeOverView,
 * whose delegate calls DrawItem when a line is painted. DrawItem reads the positions that
 * SetColumnPositions stored.
 */
#include "colorlistbox.h"

#include "ownerdrawdelegate.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/win/sysmetrics.h"

#include <QtWidgets/QListWidget>

#include <algorithm>
#include <string_view>

namespace {

constexpr COLORREF kDisabledText = RGB(0x80, 0x80, 0x80);

} // namespace

void CColorListBox::SetColumnPositions(int nCount, const int* pPositions)
{
    // A null pointer or a negative count gives an empty range, which leaves only the first part of
    // a line to draw.
    m_positions.assign(pPositions, pPositions + (pPositions ? std::max(nCount, 0) : 0));
    Invalidate(TRUE);
}

QWidget* CColorListBox::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    QWidget* widget = CCheckListBox::CreateWidget(cs, pParent);
    TakeOverView(widget);
    return widget;
}

void CColorListBox::PreSubclassWindow()
{
    CCheckListBox::PreSubclassWindow();
    TakeOverView(GetWidget());
}

void CColorListBox::TakeOverView(QWidget* widget)
{
    // The callback holds this, so the list object must exist whenever the view paints.
    if (auto* view = qobject_cast<QListWidget*>(widget))
        view->setItemDelegate(new COwnerDrawDelegate(view, [this](DRAWITEMSTRUCT& dis) { DrawItem(&dis); }, true));
}

void CColorListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const int nIndex = static_cast<int>(lpDIS->itemID);
    if (!pDC || nIndex < 0 || nIndex >= GetCount() || !(lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    const bool disabled = !IsWindowEnabled() || (lpDIS->itemState & ODS_DISABLED);
    // Disabled wins over selected: such a line keeps the window background even while it is
    // selected.
    const bool selected = !disabled && (lpDIS->itemState & ODS_SELECTED);
    const COLORREF oldText =
        pDC->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const COLORREF oldBack = pDC->SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (disabled)
        pDC->SetTextColor(kDisabledText);

    CString line;
    GetText(nIndex, line);
    const std::string_view text = line.view();
    const CRect item(lpDIS->rcItem);
    size_t end = text.find('\n');
    const std::string_view first = text.substr(0, end);
    // The first part's height sets y for all parts: 12-pixel text in a 20-pixel line starts 4
    // pixels down.
    const int textHeight = pDC->GetTextExtent(first.data(), static_cast<int>(first.size())).cy;
    const int y = item.top + std::max(0, (item.Height() - textHeight) / 2);
    CBrush back(pDC->GetBkColor());
    pDC->FillRect(&item, &back);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->IntersectClipRect(&item);
    pDC->TextOut(item.left, y, first.data(), static_cast<int>(first.size()));
    // With positions {50}, "A\nB\nC" draws A at the left edge and B 50 pixels on; k = 2 then ends
    // the loop before C.
    for (size_t k = 1; k <= m_positions.size() && end != std::string_view::npos; ++k) {
        const size_t start = end + 1;
        end = text.find('\n', start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        pDC->TextOut(item.left + m_positions[k - 1], y, part.data(), static_cast<int>(part.size()));
    }
    pDC->SelectClipRgn(nullptr);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&item);
}
