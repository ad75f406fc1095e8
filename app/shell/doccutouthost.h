#pragma once
// CDocCutOutHost: the document's side of the map cut-out: it owns the
// cut-out dialog while the program runs, and answers what the dialog asks
// of the map, the view's rectangle, the book shelf and the main frame's
// area list. User-interface thread only.

#include "app/export/cutouthost.h"

#include <memory>

class CCutOutDialog;
class CInsertMediaDlg;
class CKivBookCatalog;
class CKivDoc;
class CWnd;

class CDocCutOutHost final : public ICutOutDialogHost {
public:
    explicit CDocCutOutHost(CKivDoc& doc);
    ~CDocCutOutHost();
    CDocCutOutHost(const CDocCutOutHost&) = delete;
    CDocCutOutHost& operator=(const CDocCutOutHost&) = delete;

    // Command 32812: the dialog made over the frame, or restored.
    void OpenDialog(CWnd* pFrame);
    // The open dialog; null when none.
    CCutOutDialog* GetDialog() const { return m_pOpen; }
    // An open dialog ends as its 終了 ends it: the index file keeps the
    // cut-outs made and deleted while it stood, which nothing else writes.
    void CloseDialog() const;
    // The view's rectangle changed (0x40C none, 0x40D an area).
    void NotifySelection(UINT message) const;
    // The map shows another area.
    void OnAreaChanged() const;
    // The map scrolled or changed its layer: the dialog's cut buttons off.
    void OnMapChanged() const;

    int GetAreaCount() const override;
    void GetAreaEntry(int n, CString& name, CString& folder) const override;
    const CString* GetAreaInfo() const override;
    void RegisterArea(const char* name, const char* folder, const char* iniPath) override;
    CString GetAreaCode() const override;
    void ShowArea(const char* areaCode) override;
    int CountAreas() const override;
    BOOL IsAtlasArea(const char* areaCode) const override;
    void GetSelection(LONG corners[4]) const override;
    void StartSelection() override;
    void EndSelection() override;
    CKivBook* HoldBook(const char* areaCode) override;
    void ReleaseBook(const char* areaCode) override;
    CString GetIndexFile() const override;
    void RemoveArea(const char* name) override;
    int ShowMessage(const char* caption, const char* text, UINT type) override;
    void ShowProgress(const char* name) override;
    void HideProgress() override;
    void SetCutOutDialog(CCutOutDialog* pDialog) override { m_pOpen = pDialog; }

private:
    // The catalogue that lists the area, installed books first.
    CKivBookCatalog* CatalogueOf(const char* areaCode) const;

    CKivDoc& m_doc;
    std::unique_ptr<CCutOutDialog> m_pDialog;
    CCutOutDialog* m_pOpen = nullptr;
    std::unique_ptr<CInsertMediaDlg> m_pProgress;
};
