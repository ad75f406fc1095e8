#pragma once
// The engine's list of text marks, with a current text drawn on top of
// all, and its text file: one text a line, fields separated by TAB.
//
// The reader takes a line only when it has the seven or eight fields the
// writer writes, each of the form it writes; any other line is skipped,
// so that a damaged line costs that text only. Fields are split at TABs
// alone, so titles and data keep their blanks; the writer turns a TAB or
// line end inside a title or data string into a blank, so that every line
// it writes reads back.
// Owned by the engine; user-interface thread only.

#include "kivoverlaylist.h"
#include "mapobject.h"

#include <memory>

namespace control98 {

class CKivTextList : public CKivOverlayList {
public:
    CKivTextList() = default;
    ~CKivTextList() override;

    // A boxed text (CMapShape with a pointer) for a line of the file.
    CMapObject* ParseLine(const CString& line) override;
    // title, latitude, longitude ("d/m/ms"), placement, leader flag, leader
    // latitude and longitude (the position without a leader), and the data
    // string when there is one; LF at the end.
    BOOL FormatLine(CMapObject* object, CString& out) override;
    // A text mark takes the list's hidden state for new texts.
    BOOL Add(CMapObject* object) override;
    // The listed texts, then the current text on top of all.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override;

    // The current text is owned by the list but not listed; a new one
    // replaces (and deletes) the one before.
    CMapObject* GetCurrentText() const { return m_pCurrentText.get(); }
    void SetCurrentText(CMapObject* text) { m_pCurrentText.reset(text); }
    BOOL GetHideNewTexts() const { return m_bHideNewTexts; }
    void SetHideNewTexts(BOOL hide) { m_bHideNewTexts = hide; }

private:
    std::unique_ptr<CMapObject> m_pCurrentText;
    BOOL m_bHideNewTexts = FALSE;
};

} // namespace control98
