#pragma once
// An area of a control module's book shelf as a map control's area and
// user-area collections hand it to hosts (both controls): its code, and
// the tests of its map, which open the area's book through the module for
// the one call and release it again. A test chooses blocks in a set of its
// own, since controls may be showing that book.
// Positions are thousandths of a second of arc; longitudes are folded into
// -180..180 degrees first.
// Each control derives its item with its dispatch map and the answers in
// which its edition differs (the title's catalogue, the scale a layer
// answers with, the rectangle test), over its object link, whose module
// opens and releases books by code.
// Made and held by an area or user-area collection; reference counted, on
// the user-interface thread.

#include "controlcore/kivcollection.h"
#include "controlcore/layerchoice.h"

#include "foundation/arcmsec.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"

#include "platform/core/cstring.h"

template <class Link>
class CKivDispAreaOf : public CKivCollectionItemOf<Link> {
public:
    // An area of the shelf's installed areas, or (user) of its user areas.
    CKivDispAreaOf(std::shared_ptr<Link> link, const CString& code, bool user)
        : CKivCollectionItemOf<Link>(std::move(link)), m_strAreaCode(code), m_bUser(user)
    {
    }

    // The code, as filed (upper case).
    const CString& GetAreaCode() const { return m_strAreaCode; }

protected:
    CString GetCode() const { return m_strAreaCode; }
    bool IsUserArea() const { return m_bUser; }

    // The scale scaleOf (layer, its block) gives of the widest (lmMostWide) or the
    // narrowest (lmMostNarrow) layer holding the position; 0 for another
    // mode, none, or while the control has no window.
    template <class ScaleOf>
    LONG IncludeLayerScale(LONG latitude, LONG longitude, SHORT layerMode, ScaleOf scaleOf)
    {
        if (layerMode != controlcore::lmMostWide && layerMode != controlcore::lmMostNarrow)
            return 0;
        if (!HasWindow())
            return 0;
        const CLatLong position = MsecToLatLong(latitude, longitude);
        return AskBook([&](CKivBook& book, controlcore::CShownBlocks& asked) {
            LONG scale = 0;
            for (POSITION pos = book.m_layers.GetTailPosition(); pos;) {
                const CKivLayer* const layer = book.m_layers.GetPrev(pos);
                if (!controlcore::ContainsPoint(asked, *layer, position))
                    continue;
                scale = scaleOf(*layer, asked.Of(*layer));
                if (layerMode == controlcore::lmMostWide)
                    break;
            }
            return scale;
        });
    }

    // What ask (book, blocks of its own) answers of the area's book; 0 when
    // the book cannot be opened or the item is detached.
    template <class Ask>
    LONG AskBook(Ask ask) const
    {
        const Link* const link = this->GetLink();
        CKivBook* const book = link ? link->GetModule()->OpenBook(m_strAreaCode) : nullptr;
        if (!book)
            return 0;
        controlcore::CShownBlocks asked;
        const LONG answer = ask(*book, asked);
        link->GetModule()->ReleaseBook(m_strAreaCode);
        return answer;
    }

    // Whether the item is attached to a control that has its window.
    bool HasWindow() const { return this->GetLink() && this->GetLink()->GetWindow(); }

private:
    CString m_strAreaCode;
    bool m_bUser;
};
