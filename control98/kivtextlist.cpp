/*
 * Turns lines of the text file into map marks and back, and draws one extra, unlisted text after
 * the listed ones. Ownership, drawing order and removal of listed marks stay with the base list;
 * this class adds the line format and the hidden state given to marks as they are added.
 */
#include "kivtextlist.h"

#include "mapshape.h"

#include "foundation/marktextline.h"

namespace control98 {

CKivTextList::~CKivTextList() { m_pCurrentText.reset(); }

BOOL CKivTextList::Add(CMapObject* object)
{
    // Overwrites whatever hidden state the mark had; NULL or another kind of object goes on to the
    // base unchanged.
    if (auto* mark = dynamic_cast<CMapMark*>(object))
        mark->SetHidden(m_bHideNewTexts);
    return CKivOverlayList::Add(object);
}

void CKivTextList::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    CKivOverlayList::Draw(pDC, projection, mapper);
    // The base's check for a hidden list covers just its own drawing, so it is repeated here.
    if (IsVisible() && pDC && m_pCurrentText)
        m_pCurrentText->Draw(pDC, projection, mapper);
}

CMapObject* CKivTextList::ParseLine(const CString& line)
{
    CMarkTextLine mark;
    if (!ParseMarkTextLine(line.view(), mark))
        return nullptr;
    auto* const text = new CMapShape(mark.position, mark.title, 1, nullptr, nullptr);
    // Only left (0) and right (1) are placements; any other number stands right.
    text->SetPlacement(mark.placement == 0 ? 0 : 1);
    if (mark.leader)
        text->SetLeader(TRUE, &mark.leaderPoint);
    text->SetData(mark.data);
    return text;
}

BOOL CKivTextList::FormatLine(CMapObject* object, CString& out)
{
    const auto* mark = dynamic_cast<const CMapMark*>(object);
    if (!mark)
        return FALSE;
    CMarkTextLine line;
    line.title = mark->GetTitle();
    line.position = mark->GetPosition();
    line.placement = mark->GetPlacement();
    line.leader = mark->GetLeader(&line.leaderPoint);
    line.data = mark->GetData();
    out = FormatMarkTextLine(line);
    return TRUE;
}

} // namespace control98
