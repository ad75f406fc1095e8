#pragma once
// CDocPhotoHost: the document's side of the photo dialogs: the photo it
// opened, its map's area, the first view's mark and the map's position,
// and the picture window that shows the photo. The document owns it.
// User-interface thread only.

#include "app/export/photodocument.h"

class CKivDoc;

class CDocPhotoHost : public CPhotoDocument {
public:
    explicit CDocPhotoHost(CKivDoc& doc) : m_doc(doc) {}

    CString GetPhotoPath() const override;
    CString GetAreaCode() const override;
    void ShowViewMark(double latitude, double longitude) override;
    void MoveViewMark(double latitude, double longitude) override;
    void HideViewMark() override;
    void ShowPoint(double latitude, double longitude, int nMode, BOOL bFlag) override;
    void RefreshMapPosition() override;
    void FocusView() override;
    void FocusMap() override;
    void SetExifWindow(CExifWindow* pWindow) override { m_pExifWindow = pWindow; }

    CExifWindow* m_pExifWindow = nullptr;

private:

    CKivDoc& m_doc;
};
