#pragma once
// CDocPointHost: the document's side of the point registration and detail
// dialogs: its map, its mark, the point under edit, showing a position,
// the points' hyperlinks and the dialog's rectangle in the frame settings.
// The document owns it. User-interface thread only.

#include "app/points/pointhost.h"

class CKivDoc;

class CDocPointHost : public IPointHost {
public:
    explicit CDocPointHost(CKivDoc& doc) : m_doc(doc) {}

    CKivMap* GetPointMap() override;
    BOOL GetMarkPosition(CLatLong* pPosition) override;
    void EraseMark() override;
    void EndInputMode(CMapObject* pObject) override;
    void SetPointUnderEdit(CPointRecord* pPoint) override { m_pPointUnderEdit = pPoint; }
    void ShowPosition(const CLatLong& position) override;
    void OpenHyperlink(const CString& target, const CString& location) override;
    BOOL EditHyperlink(CString& target, CString& location) override;
    CRect ReadDialogRect() override;
    void WriteDialogRect(const CRect& rect) override;

    // The point the detail dialog edits, which the map's own input leaves alone.
    CPointRecord* m_pPointUnderEdit = nullptr;

private:
    CKivDoc& m_doc;
};
