/*
 * Runs a colour choice the same way whether a person or a test answers it. DoModal works on a
 * local copy of the colour, gives it to the shared answerer if one is set, else to a QColorDialog,
 * and keeps the result only on IDOK.
 */
#include "colordialog.h"

#include "wnd.h"
#include "wndinternal.h"

#include "platform/gdi/gdiqt.h"

#include <QtWidgets/QColorDialog>

namespace {

ColorDialogAnswerer& Answerer()
{
    static ColorDialogAnswerer answerer;
    return answerer;
}

} // namespace

void SetColorDialogAnswerer(ColorDialogAnswerer answerer) { Answerer() = std::move(answerer); }

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : m_color(clrInit), m_dwFlags(clrInit != 0 ? dwFlags | CC_RGBINIT : dwFlags), m_pParentWnd(pParentWnd)
{
}

int CColorDialog::DoModal()
{
    COLORREF chosen = (m_dwFlags & CC_RGBINIT) ? m_color : 0;
    const CPromptCursor arrow;
    // A copy, so that an answerer which sets another one while it runs does not destroy the
    // function being executed.
    const ColorDialogAnswerer answerer = Answerer();
    if ((answerer ? answerer(CColorDialogRequest{chosen, m_dwFlags}, chosen) : RunQtDialog(chosen)) != IDOK)
        return IDCANCEL;
    m_color = chosen;
    return IDOK;
}

int CColorDialog::RunQtDialog(COLORREF& color) const
{
    QColorDialog dialog(QColor::fromRgb(platform::gdi::ToPixel(color)), OwnerWidget(m_pParentWnd));
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    color = platform::gdi::ToColorRef(dialog.selectedColor());
    return IDOK;
}
