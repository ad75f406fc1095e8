// The view's side of the map cut-out: the rectangle the cut-out dialog
// reads and restarts.

#include "kivview.h"

void CKivView::GetSelectedCorners(LONG corners[4]) const
{
    corners[0] = m_nSelLatitude1;
    corners[1] = m_nSelLongitude1;
    corners[2] = m_nSelLatitude2;
    corners[3] = m_nSelLongitude2;
}

void CKivView::StartAreaSelection()
{
    EndTracking();
    SetTrackingMode(TRUE);
    m_bSelectionCommand = TRUE;
}

void CKivView::ClearSelection() { DropSelection(); }
