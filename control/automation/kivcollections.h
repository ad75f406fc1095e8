#pragma once
// The collections the second-edition control's properties hand to hosts:
// AreaCollect (the installed areas, in the catalogue's order),
// UserAreaCollect (the user's areas, to which hosts add and from which they
// delete; an area deleted through one collection leaves every other, also
// another control's, controlcore/kivuserareacollection.h), LayerCollect (the open area's layers, from the book's last layer
// to its first) and PaletteCollect (the shelf's palettes, in list order),
// with the palette item. Count, Item and the default member _Item are the
// collection's (foundation/kivcollection.h): an index outside the items
// gives a null object, and an item a host keeps after its collection went
// answers as empty.
// Made by the control for its engine, which holds them; reference counted,
// on the user-interface thread.

#include "kivcollection.h"
#include "kivdisparea.h"

#include "controlcore/kivlayercollection.h"
#include "controlcore/kivuserareacollection.h"

#include "platform/core/cstring.h"

namespace vstrnct2 {

class CKivDispLayer;

class CKivAreaCollection : public CKivCollection {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivAreaCollection(const CKivObjectLinkPtr& link);

private:
    // Count and Item of the areas, none once the shelf they were listed
    // from has gone (a host may keep the collection across a reload of the
    // module's shelf).
    LONG GetCount();
    IDispatch* GetItem(LONG index);
    void ForgetGoneShelf();

    CKivObjectLinkPtr m_pLink;
    unsigned m_nShelf;
};

class CKivUserAreaCollection : public CKivUserAreaCollectionOf<CKivCollection, CKivDispArea> {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivUserAreaCollection(CKivObjectLinkPtr link);

private:
    // Files the book of the INI file under the upper-cased code in the
    // shelf's user catalogue and lists its item (once, also when appended
    // again). FALSE, adding nothing,
    // when the catalogue refuses or cannot read the book, the control is
    // gone, or the shelf the collection was made over has gone.
    LONG AppendArea(LPCTSTR areaCode, LPCTSTR iniFile);
    // Takes the upper-cased code out of the user catalogue and, when it
    // went, its item out of every collection. TRUE only when this
    // collection listed it; FALSE, removing nothing, once the shelf the
    // collection was made over has gone.
    LONG DeleteArea(LPCTSTR areaCode);

    CKivObjectLinkPtr m_pLink;
};

class CKivLayerCollection : public CKivLayerCollectionOf<CKivCollection, CKivDispLayer> {
    DECLARE_DISPATCH_MAP()
public:
    CKivLayerCollection(CKivBook* book, const CKivObjectLinkPtr& link);
};

// A palette as the palette collection hands it: its name, and its place in
// the list, which is the control's PaletteID for it. The name is kept, not
// the palette, which goes when the shelf is built afresh. Detached it
// answers an empty title and -1.
class CKivDispPalette : public CKivCollectionItem {
    DECLARE_DISPATCH_MAP()
public:
    CKivDispPalette(CKivObjectLinkPtr link, SHORT id, const CString& title);

private:
    CString GetTitle() const { return GetLink() ? m_strTitle : CString(); }
    SHORT GetPaletteID() const { return GetLink() ? m_nPaletteID : SHORT(-1); }

    SHORT m_nPaletteID;
    CString m_strTitle;
};

class CKivPaletteCollection : public CKivCollection {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivPaletteCollection(const CKivObjectLinkPtr& link);
};

} // namespace vstrnct2
