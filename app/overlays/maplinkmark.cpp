/*
 * Turns a comma-separated link text into a label with a code, a number and a position, and draws
 * it in a grey framed box to the right of its point. The constructor splits the text once and
 * keeps the whole of it as the title. From then on title and fields live apart: GetTitle composes
 * a new title from the fields only while the stored one is empty.
 */
#include "maplinkmark.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "foundation/dmstext.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <cstdlib>
#include <string>

CMapLinkMark::CMapLinkMark(const CString& linkText)
{
    const std::string& text = linkText.str();
    std::string fields[4];
    size_t start = 0;
    // When the commas run out, start rests at the end of the text, so the remaining fields come
    // out empty.
    for (std::string& field : fields) {
        const size_t comma = text.find(',', start);
        field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() : comma + 1;
    }
    std::string longitude = text.substr(start);
    // With a sixth field, the text after this comma is the longitude and the fifth is passed over.
    if (const size_t comma = longitude.find(','); comma != std::string::npos)
        longitude = longitude.substr(comma + 1);
    std::string code = fields[1];
    platform::text::MbsMakeUpper(code);
    // A code of up to three digits gets the prefix: "12" becomes "KIV12", while "1234" stays.
    if (code.size() < 4 && code.find_first_not_of("0123456789") == std::string::npos)
        code = "KIV" + code;
    m_strLinkCode = code.c_str();
    m_nLinkNumber = std::atol(fields[2].c_str());
    double latitude = 0.0, lng = 0.0;
    ParseDmsTextMsec(fields[3].c_str(), latitude);
    ParseDmsTextMsec(longitude.c_str(), lng);
    m_position = CLatLong(latitude, lng);
    m_strText = fields[0].c_str();
    m_strTitle = linkText.IsEmpty() ? CString(platform::text::Cp932Literal("地図").c_str()) : linkText;
}

const CString& CMapLinkMark::GetTitle()
{
    if (m_strTitle.IsEmpty()) {
        CString code = m_strLinkCode;
        code.MakeUpper();
        CString number;
        number.Format("%ld", static_cast<long>(m_nLinkNumber));
        m_strTitle = m_strText + "," + code + "," + number + "," + FormatDmsText(m_position.latitude) + "," +
                     FormatDmsText(m_position.longitude);
    }
    return m_strTitle;
}

void CMapLinkMark::Draw(CDC* pDC, CKivMap* pMap)
{
    LONG latitude = 0, longitude = 0, x = 0, y = 0;
    LatLongToMsec(m_position, &latitude, &longitude);
    if (m_strText.IsEmpty() || !pMap->GetLogPoint(latitude, longitude, &x, &y))
        return;
    const CSize extent = pDC->GetTextExtent(m_strText);
    // A text of 40 x 16 at (100, 50) gets the box (112, 39) to (162, 61).
    CRect box(x + 12, y - extent.cy / 2 - 3, x + 12 + extent.cx + 10, y + extent.cy / 2 + 3);
    CPen frame(PS_SOLID, 2, m_crFrame);
    CBrush fill(RGB(192, 192, 192));
    CPen* const oldPen = pDC->SelectObject(&frame);
    CBrush* const oldBrush = pDC->SelectObject(&fill);
    pDC->Rectangle(&box);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strText, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}
