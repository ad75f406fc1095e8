#pragma once
// A palette of the book shelf's palette list as the control's palette
// collection hands it to hosts: its name and its position in the list,
// which is the control's PaletteID for it. Detached it answers an empty
// title and -1.
// Made and held by the palette collection; reference counted, on the
// user-interface thread.

#include "kivcollection.h"

#include "platform/core/cstring.h"

class CKivPaletteFile;

namespace control98 {

class CKivDispPalette : public CKivCollectionItem {
    DECLARE_DISPATCH_MAP()
public:
    CKivDispPalette(CKivObjectLinkPtr link, SHORT id, const CKivPaletteFile* palette);

private:
    CString GetTitle() const;
    SHORT GetPaletteID() const { return GetLink() ? m_nPaletteID : SHORT(-1); }

    SHORT m_nPaletteID;
    const CKivPaletteFile* m_pPalette;  // the shelf's
};

} // namespace control98
