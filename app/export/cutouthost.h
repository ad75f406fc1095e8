#pragma once
// ICutOutHost: what the map cut-out asks of the program: the main frame's
// area list and message dialog, the map shown and the rectangle chosen on
// it, the book catalogue, and registering or removing a cut-out wherever
// the program lists its areas. The program's document implements it.
// User-interface thread only.

#include "platform/core/cstring.h"

class CKivBook;

class ICutOutHost {
public:
    // The main frame's area list: name and folder of each entry.
    virtual int GetAreaCount() const = 0;
    virtual void GetAreaEntry(int n, CString& name, CString& folder) const = 0;
    // The INI file of the book shown; null when it shows none of the shelf.
    virtual const CString* GetAreaInfo() const = 0;
    // Adds the book to the shelf, the map's user areas and the area list
    // and menu.
    virtual void RegisterArea(const char* name, const char* folder, const char* iniPath) = 0;

protected:
    ~ICutOutHost() = default;
};

// What the cut-out dialog asks besides.
class ICutOutDialogHost : public ICutOutHost {
public:
    // The area code the map shows; shows another (as the user's choice).
    virtual CString GetAreaCode() const = 0;
    virtual void ShowArea(const char* areaCode) = 0;
    // The areas the map control knows, its own and the user's together.
    virtual int CountAreas() const = 0;
    // Whether the map control has an area of its own of the code, compared
    // without regard to case as the map compares codes.
    virtual BOOL IsAtlasArea(const char* areaCode) const = 0;
    // The view's selected corners (first latitude, first longitude, second
    // latitude, second longitude; milliseconds of arc).
    virtual void GetSelection(LONG corners[4]) const = 0;
    // A new rectangle is to be dragged; the rectangle and its mode end.
    virtual void StartSelection() = 0;
    virtual void EndSelection() = 0;
    // The book of an area, held open in the catalogue until released; null
    // when the catalogue has none.
    virtual CKivBook* HoldBook(const char* areaCode) = 0;
    virtual void ReleaseBook(const char* areaCode) = 0;
    // The environment's "cutfile".
    virtual CString GetIndexFile() const = 0;
    // Takes the area out of the map's user areas and the area list and menu.
    virtual void RemoveArea(const char* name) = 0;
    // The main frame's message dialog (modal), or a plain message box when
    // the caption is null; the box's answer.
    virtual int ShowMessage(const char* caption, const char* text, UINT type = 0) = 0;
    // The main frame's message dialog, modeless and without its button,
    // while a cut-out copies ("切り出し実行中"); gone again.
    virtual void ShowProgress(const char* name) = 0;
    virtual void HideProgress() = 0;
    // The dialog that is open, null when it closes.
    virtual void SetCutOutDialog(class CCutOutDialog* pDialog) = 0;

protected:
    ~ICutOutDialogHost() = default;
};
