#pragma once
// The program's tool bars: CKoruFlatToolBar, a flat tool bar whose buttons
// show the texts of their commands, and the bars that stand on it. Here
// they are plain tool bars of the platform (Qt draws their grippers and
// borders); the display modes, mnemonics and the painting of the layer
// buttons join them later. Each is a member of the main frame.
// User-interface thread only.

#include "platform/core/arrays.h"
#include "platform/win/toolbar.h"

#include <memory>

class CKoruFlatToolBar : public CToolBar {
public:
    using CToolBar::Create;
    // The tool bar with its title (when given) and the flat style.
    virtual BOOL Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID, const char* lpszTitle = nullptr);
    // The buttons of the tool-bar resource, each with the tool-tip part of
    // its command's string (after the "\n"); FALSE for an unknown resource.
    virtual BOOL LoadToolBar(UINT nIDResource);

protected:
    CWnd* m_pOwnerFrame = nullptr;
};

// The base of the bars that carry their own buttons.
class CFlatBarBase : public CKoruFlatToolBar {};

// The icon bar of the main frame.
class CKivIconBar : public CKoruFlatToolBar {};

// The bar of the map's layers ("地図階層切替"): the document fills it with
// the names of the map's layers.
class CMapHierarchyBar : public CKoruFlatToolBar {
public:
    CMapHierarchyBar();
    ~CMapHierarchyBar() override;

    void ClearItems();
    void AddItem(const CString& text);

private:
    std::unique_ptr<CStringArray> m_pItems;
    BOOL m_bCleared = TRUE;
};
