#pragma once
// CDocDictionaryHost: the document's side of the geographic dictionary:
// command 32845, which opens the main frame's dictionary window on the
// region's dictionary file, the older product's place list that the
// dictionary fills and the map draws (made with the first opening), and
// what the dictionary asks of the document. Owned by the document;
// user-interface thread only.

#include "app/search/geodictionaryhost.h"

#include <memory>

class CKivDoc;
class CKivOldPointImport;

class CDocDictionaryHost : public CGeoDictionaryHost {
public:
    explicit CDocDictionaryHost(CKivDoc& doc);
    ~CDocDictionaryHost();

    // Opens the dictionary window, or brings the open one forward.
    void OpenDictionary();
    // The region names a dictionary file.
    BOOL CanOpenDictionary() const;
    // The dictionary's places; null before the first opening.
    CKivOldPointImport* GetPlaces() const { return m_pPlaces.get(); }

    void EndInputMode() override;
    void MoveMapTo(const CLatLong& position) override;
    BOOL ConfirmConnect(const CString& title, const CString& url) override;
    void OpenHyperlink(const CString& url) override;

private:
    CKivDoc& m_doc;
    std::unique_ptr<CKivOldPointImport> m_pPlaces;
};
