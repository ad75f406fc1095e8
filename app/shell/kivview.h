#pragma once
// CKivView: the main frame's view, which will host the map control; until
// it does it shows an empty map area. Made by the frame, deleted with its
// window. User-interface thread only.

#include "platform/win/view.h"

class CKivDoc;

class CKivView : public CView {
    DECLARE_DYNCREATE(CKivView)
public:
    CKivDoc* GetDocument() const;
    void OnDraw(CDC* pDC) override;
};
