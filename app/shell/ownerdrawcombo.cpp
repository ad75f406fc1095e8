/*
 * Draws a combo box's items by routing the painting of its drop-down list through a delegate that
 * calls DrawItem. PreCreateWindow settles the style first, CreateWidget then attaches the delegate
 * and the font, and DrawItem paints from the item state it is handed. MeasureItem makes the shared
 * font on its first call, so CreateWidget and DrawItem both call it before they use m_pFont.
 */
#include "ownerdrawcombo.h"

#include "app/controls/ownerdrawdelegate.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/win/sysmetrics.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

#include <cstring>

namespace {

constexpr int kPoints = 10;

} // namespace

COwnerDrawCombo::COwnerDrawCombo() = default;

COwnerDrawCombo::~COwnerDrawCombo() = default;

BOOL COwnerDrawCombo::PreCreateWindow(CREATESTRUCT& cs)
{
    // With sorting off, items keep the index they were added at; DrawItem depends on this, as it
    // treats index 0 of the genre list specially.
    cs.style &= ~(CBS_OWNERDRAWVARIABLE | CBS_SORT);
    cs.style |= CBS_OWNERDRAWFIXED;
    m_nCurItem = 0;
    return CComboBox::PreCreateWindow(cs);
}

QWidget* COwnerDrawCombo::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    QWidget* widget = CComboBox::CreateWidget(cs, pParent);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QAbstractItemView* list = combo->view();
        list->setItemDelegate(new COwnerDrawDelegate(list, [this](DRAWITEMSTRUCT& dis) { DrawItem(&dis); }, true));
        MeasureItem();
        list->setFont(m_pFont->GetQFont());
    }
    return widget;
}

int COwnerDrawCombo::MeasureItem()
{
    if (!m_pFont) {
        CDC screen;
        LOGFONT logFont{};
        // Converts points to pixels at 72 points an inch; the minus sign asks for character
        // height, not cell height. At 96 dpi this gives -(10 * 96 / 72) = -13, the integer
        // division dropping the fraction.
        logFont.lfHeight = -(kPoints * screen.GetDeviceCaps(LOGPIXELSY) / 72);
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfOutPrecision = OUT_STRING_PRECIS;
        logFont.lfClipPrecision = CLIP_CHARACTER_PRECIS;
        const std::string& face = platform::text::Cp932Literal("ＭＳ ゴシック");
        // Copies at most one byte less than the field holds; the zeroed LOGFONT supplies the
        // terminator.
        std::strncpy(logFont.lfFaceName, face.c_str(), sizeof logFont.lfFaceName - 1);
        m_pFont = std::make_unique<CFont>();
        m_pFont->CreateFontIndirect(&logFont);
    }
    CDC measure;
    CFont* old = measure.SelectObject(m_pFont.get());
    const int height = measure.GetTextExtent("X", 1).cy;
    measure.SelectObject(old);
    return height;
}

void COwnerDrawCombo::SetCurItem(int n)
{
    m_nCurItem = n;
    Invalidate(TRUE);
}

void COwnerDrawCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if (!pDC || m_nKind == kNothingDrawn)
        return;
    const CRect item(lpDIS->rcItem);
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool bare = m_nKind == kGenreList && lpDIS->itemID == 0;
    if (!bare) {
        CBrush fill(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        pDC->FillRect(&item, &fill);
    }
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&item);
    // The highlight's text colour on the list's own background would hide
    // the unfilled item's text.
    pDC->SetTextColor(GetSysColor(selected && !bare ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    pDC->SetBkMode(TRANSPARENT);
    // The bar that fills the box gives each item the name the document's
    // genre data holds for its value.
    CString text;
    if (static_cast<int>(lpDIS->itemID) < GetCount())
        GetLBText(static_cast<int>(lpDIS->itemID), text);
    MeasureItem();
    CFont* old = pDC->SelectObject(m_pFont.get());
    CRect area = item;
    pDC->DrawText(text, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SelectObject(old);
}
