#pragma once
// Stands in for CMapLinkMark of the marks being built alongside (the
// balloon labels): a label with a link text "title,code,number,latitude,
// longitude", drawn in a box framed in m_crFrame beside its position.
// Texts are CP932. User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

class CDC;
class CKivMap;

class CMapLinkMark : public CObject {
public:
    // An empty link text gives an empty label and the title "地図".
    explicit CMapLinkMark(const CString& linkText);

    // Built from the fields when empty.
    const CString& GetTitle();
    CLatLong GetPosition() const { return m_position; }
    void SetPosition(const CLatLong& position) { m_position = position; }
    const CString& GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }
    void Draw(CDC* pDC, CKivMap* pMap);

    CString m_strTitle;
    CString m_strLinkCode;
    LONG m_nLinkNumber = 0;
    COLORREF m_crFrame = 0xFF0000;

private:
    CLatLong m_position;
    CString m_strText;
};
