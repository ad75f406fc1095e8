#pragma once
// The user areas that hosts add to the book shelf through the control's
// UserAreaCollect property, as they added them. The areas live as long as
// a collection that added them: they leave the shelf when a collection
// deletes them, or when the last collection that lists one ends (unless a
// control still shows it, which the shelf does not let go of); an area
// that leaves the shelf leaves every collection, also another control's
// (controlcore/kivuserareacollection.h).
// Made by the control for its engine once, when the module has a shelf;
// reference counted, on the user-interface thread.

#include "kivcollection.h"
#include "kivdisparea.h"

#include "controlcore/kivuserareacollection.h"

namespace control98 {

class CKivUserAreaCollection : public CKivUserAreaCollectionOf<CKivCollection, CKivDispArea> {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivUserAreaCollection(CKivObjectLinkPtr link);
    // Removes from the shelf every area it lists that no other collection
    // lists.
    ~CKivUserAreaCollection() override;

private:
    // Files the book of the INI file under the upper-cased code among the
    // shelf's user areas and lists its item (once, also when appended
    // again). FALSE when the shelf refuses (a control shows that area), the
    // control is gone, or there is no shelf; an
    // INI file or book that cannot be read raises the shelf's exception,
    // and nothing is added.
    LONG AppendArea(LPCTSTR areaCode, LPCTSTR iniFile);
    // Takes the upper-cased code off the shelf's user areas and, when it
    // went, its item off every collection. TRUE when the shelf let go of the
    // area, whether this collection had added it or not.
    LONG DeleteArea(LPCTSTR areaCode);

    CKivObjectLinkPtr m_pLink;
};

} // namespace control98
