#pragma once
// CKivView: the main frame's view, which will host the map control; until
// it does it shows an empty map area. On its first update it has the frame
// settings restore the frame. Made by the frame, deleted with its window.
// User-interface thread only.

#include "platform/win/view.h"

class CKivDoc;

class CKivView : public CView {
    DECLARE_DYNCREATE(CKivView)
public:
    CKivDoc* GetDocument() const;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

private:
    BOOL m_bInitialUpdated = FALSE;
};
