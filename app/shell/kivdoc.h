#pragma once
// CKivDoc: the program's one document, made by the document template at
// start-up and kept until the program ends. It will own the program's
// working state around the map; so far it holds the map control's window
// object and takes every file it is asked to open by name only: what it
// does with each kind of file joins it with the map. User-interface thread
// only.

#include "kivmap.h"

#include "platform/win/document.h"

class CKivDoc : public CDocument {
    DECLARE_DYNCREATE(CKivDoc)
public:
    CKivDoc() = default;

    BOOL OnOpenDocument(const char* lpszPathName) override;
    // Deferred work at idle time; TRUE while more idle time is wanted.
    BOOL OnIdle();

    // The map of the main view; its control is made in the view.
    CKivMapEx m_map;
};
