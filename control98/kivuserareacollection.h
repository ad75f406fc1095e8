#pragma once
// The user areas that hosts add to the book shelf through the control's
// UserAreaCollect property, as they added them. The areas live as long as
// the collection that added them: they leave the shelf when the collection
// deletes them or ends (unless a control still shows one, which the shelf
// does not let go of).
// Made by the control for its engine once, when the module has a shelf;
// reference counted, on the user-interface thread.

#include "kivcollection.h"

namespace control98 {

class CKivUserAreaCollection : public CKivCollection {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivUserAreaCollection(CKivObjectLinkPtr link);
    // Removes every area it added from the shelf.
    ~CKivUserAreaCollection() override;

private:
    // Files the book of the INI file under the upper-cased code among the
    // shelf's user areas and appends its item. FALSE when the shelf refuses
    // (it shows that area), the control is gone, or there is no shelf; an
    // INI file or book that cannot be read raises the shelf's exception,
    // and nothing is added.
    LONG AppendArea(LPCTSTR areaCode, LPCTSTR iniFile);
    // Takes the upper-cased code off the shelf's user areas and, when it
    // went, the first item of that code off the collection. TRUE when the
    // shelf let go of the area, whether this collection had added it or not.
    LONG DeleteArea(LPCTSTR areaCode);

    CKivObjectLinkPtr m_pLink;
};

} // namespace control98
