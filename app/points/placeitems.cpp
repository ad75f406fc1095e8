/*
 * Shows places on the map again and takes down what they put there. Points and result sets first
 * add labelled marks to their layer, then leave the map move to CLocationPlace::Show. Moves and
 * script starts run inside MoveByProgram, so that the document records no new place for them.
 * OnLeave undoes the marks or closes the script, and each Show that adds marks calls it first.
 */
#include "placeitems.h"

#include "app/overlays/overlayinterfaces.h"
#include "platform/gdi/dc.h"

namespace {

// The control's layer mode that keeps the layer when the scale matches.
constexpr LONG kWideWhenNoMatch = 1;

// The caller's pointer is nulled through the reference, so a mark is not removed twice.
void RemoveMark(IOverlayLayer* pLayer, IOverlayText*& mark)
{
    if (pLayer && mark)
        pLayer->Remove(mark);
    mark = nullptr;
}

}  // namespace

// Returns null when there is no map window or layer. Otherwise the mark is already on the layer,
// and the caller keeps the pointer to remove it later.
IOverlayText* AddPlaceMark(IPlaceHost* pDoc, IOverlayLayer* pLayer, const CLatLong& position, const CString& label)
{
    CWnd* window = pDoc ? pDoc->GetMapWindow() : nullptr;
    if (!window || !pLayer)
        return nullptr;
    CDC display;
    CDrawContext context(&display, window);
    IOverlayText* mark = pLayer->GetFactory()->CreateText(position, 0, label, &context, nullptr);
    mark->SetPlacement(kPlaceRight);
    mark->SetPointer(false, CLatLong());
    pLayer->Add(mark);
    return mark;
}

CLocationPlace::CLocationPlace(IPlaceHost* pDoc, double latitude, double longitude, LONG nScale, const CString& area,
                               int nKind)
    : CPlaceItem(pDoc, nKind), m_strArea(area), m_nScale(nScale)
{
    SetPosition(latitude, longitude);
}

void CLocationPlace::SetPosition(double latitude, double longitude)
{
    m_position = CLatLong(latitude, longitude);
    m_bValid = 1;
}

int CLocationPlace::Show()
{
    if (!m_bValid || !m_pDoc)
        return 0;
    // The place is one of the history's or a bookmark's already: showing it
    // again records nothing of itself.
    m_pDoc->MoveByProgram([this] {
        if (!m_strArea.IsEmpty()) {
            // The area is changed before the move, which is meant for a position in that area.
            // Neither result is looked at, so the 1 returned says that a move was asked for, not
            // that it succeeded.
            m_pDoc->ChangeArea(m_strArea);
            m_pDoc->MoveMapTo(m_position, kWideWhenNoMatch, m_nScale);
        } else {
            // Without an area code both corners are the same point and the stored scale is not
            // used.
            m_pDoc->ShowPointInRegion(m_position, m_position, kWideWhenNoMatch, FALSE);
        }
    });
    return 1;
}

CPointPlace::CPointPlace(IPlaceHost* pDoc, IOverlayLayer* pLayer, double latitude, double longitude, LONG nScale,
                         const CString& area)
    : CLocationPlace(pDoc, latitude, longitude, nScale, area, kPlacePoint), m_pLayer(pLayer)
{
}

int CPointPlace::Show()
{
    // Takes down the mark of an earlier Show, which would otherwise stay on the layer with no
    // pointer left to it.
    OnLeave();
    if (m_pDoc && m_pDoc->GetMapWindow()) {
        m_pMark = AddPlaceMark(m_pDoc, m_pLayer, m_position, m_strTitle);
        if (m_pMark)
            m_pLayer->SetVisible(true);
    }
    return CLocationPlace::Show();
}

int CPointPlace::OnLeave()
{
    if (!m_pMark)
        return 0;
    RemoveMark(m_pLayer, m_pMark);
    m_pLayer->SetVisible(false);
    return 1;
}

int CPointPlace::ShowAgain(IOverlayLayer* pLayer)
{
    m_pLayer = pLayer;
    return Show();
}

CPlaceResultSet::CPlaceResultSet(IPlaceHost* pDoc, IOverlayLayer* pLayer, double latitude, double longitude,
                                 LONG nScale, const CString& area)
    : CLocationPlace(pDoc, latitude, longitude, nScale, area, kPlaceResultSet), m_pLayer(pLayer)
{
}

// Labels and positions grow together and share an index. The set's own position follows the latest
// point: after adding A, B and C the map moves to C.
int CPlaceResultSet::AddPoint(double latitude, double longitude, const CString& label)
{
    m_labels.push_back(label);
    m_positions.emplace_back(latitude, longitude);
    SetPosition(latitude, longitude);
    return static_cast<int>(m_marks.size());
}

int CPlaceResultSet::Show()
{
    OnLeave();
    // Marks that could not be made are skipped, so m_marks may be shorter than m_positions and its
    // indexes need not match.
    for (size_t i = 0; i < m_positions.size(); ++i)
        if (IOverlayText* mark = AddPlaceMark(m_pDoc, m_pLayer, m_positions[i], m_labels[i]))
            m_marks.push_back(mark);
    if (!m_marks.empty())
        m_pLayer->SetVisible(true);
    return CLocationPlace::Show();
}

int CPlaceResultSet::OnLeave()
{
    if (m_marks.empty())
        return 0;
    for (IOverlayText*& mark : m_marks)
        RemoveMark(m_pLayer, mark);
    m_marks.clear();
    // This hides the whole layer, including marks another set may have on it, so a set has to
    // leave before the next one is shown.
    m_pLayer->SetVisible(false);
    return 1;
}

int CPlaceResultSet::ShowAgain(IOverlayLayer* pLayer)
{
    m_pLayer = pLayer;
    return Show();
}

int CScriptPlace::Show()
{
    if (!m_pDoc)
        return 0;
    // The script that is open is closed first, even if it is the same one, so the script starts
    // afresh.
    m_pDoc->CloseScript();
    BOOL started = FALSE;
    // The result is written through a reference to a local, so the move has to run before
    // MoveByProgram returns.
    m_pDoc->MoveByProgram([this, &started] { started = m_pDoc->RunScript(m_strPath); });
    return started;
}

int CScriptPlace::OnLeave()
{
    if (m_pDoc)
        m_pDoc->CloseScript();
    return 1;
}
