#pragma once
// What the geographic dictionary asks of the document whose map it shows
// its entries on. The document implements it; user-interface thread only.

#include "platform/core/cstring.h"

class CLatLong;

class CGeoDictionaryHost {
public:
    // Ends any map input mode of the document.
    virtual void EndInputMode() = 0;
    virtual void MoveMapTo(const CLatLong& position) = 0;
    // Asks "確認" before an entry's page is opened; FALSE when refused.
    virtual BOOL ConfirmConnect(const CString& title, const CString& url) = 0;
    virtual void OpenHyperlink(const CString& url) = 0;

protected:
    ~CGeoDictionaryHost() = default;
};
