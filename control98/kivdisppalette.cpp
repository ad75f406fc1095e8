/*
 * Answers a palette item's title and id to hosts as read-only properties.
 */
#include "kivdisppalette.h"

#include "foundation/kivpalettefile.h"

#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

BEGIN_DISPATCH_MAP(CKivDispPalette, DIID__DKivDispPalette)
    DISP_PROPERTY_EX_ID(CKivDispPalette, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDispPalette, "PaletteID", 2, GetPaletteID, SetNotSupported, VT_I2)
END_DISPATCH_MAP()

CKivDispPalette::CKivDispPalette(CKivObjectLinkPtr link, SHORT id, const CKivPaletteFile* palette)
    : CKivCollectionItem(std::move(link)), m_nPaletteID(id), m_pPalette(palette)
{
}

CString CKivDispPalette::GetTitle() const
{
    // The palette belongs to the shelf, so it is read only while the link stands; a detached item
    // leaves the pointer alone.
    return GetLink() ? m_pPalette->m_strName : CString();
}

} // namespace control98
