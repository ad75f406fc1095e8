#include "flattoolbars.h"

#include "resourceids.h"

#include "platform/win/commandids.h"

#include <iterator>

namespace {

// The tool-bar resources: each button's command, 0 for a separator.
constexpr UINT kIconBarButtons[] = {
    ID_FILE_OPEN, ID_FILE_PRINT, ID_SEPARATOR, 32874, 32875, ID_SEPARATOR, 32799, 32793, 41113, ID_SEPARATOR,
    32812, 32850, ID_SEPARATOR, 32872, ID_APP_ABOUT,
};

struct ToolBarResource {
    UINT nID;
    const UINT* buttons;
    int count;
};

// The hierarchy bar starts empty: its buttons are the map's layers.
constexpr ToolBarResource kToolBars[] = {
    {IDR_ICON_BAR, kIconBarButtons, static_cast<int>(std::size(kIconBarButtons))},
    {IDR_MAP_HIERARCHY, nullptr, 0},
};

} // namespace

BOOL CKoruFlatToolBar::Create(CWnd* pParent, DWORD, DWORD dwStyle, UINT nID, const char* lpszTitle)
{
    if (!CToolBar::Create(pParent, dwStyle, nID))
        return FALSE;
    if (lpszTitle)
        SetWindowText(lpszTitle);
    m_pOwnerFrame = pParent;
    return TRUE;
}

BOOL CKoruFlatToolBar::LoadToolBar(UINT nIDResource)
{
    for (const ToolBarResource& resource : kToolBars) {
        if (resource.nID != nIDResource)
            continue;
        if (!SetButtons(resource.buttons, resource.count))
            return FALSE;
        for (int i = 0; i < resource.count; ++i) {
            CString prompt;
            if (resource.buttons[i] == ID_SEPARATOR || !prompt.LoadString(resource.buttons[i]))
                continue;
            const int newline = prompt.Find('\n');
            if (newline >= 0)
                SetButtonText(i, prompt.Mid(newline + 1));
        }
        return TRUE;
    }
    return FALSE;
}

CMapHierarchyBar::CMapHierarchyBar() : m_pItems(std::make_unique<CStringArray>()) {}

CMapHierarchyBar::~CMapHierarchyBar() = default;

void CMapHierarchyBar::ClearItems()
{
    if (m_bCleared)
        return;
    m_pItems->RemoveAll();
    m_bCleared = TRUE;
}

void CMapHierarchyBar::AddItem(const CString& text)
{
    m_pItems->Add(text);
    m_bCleared = FALSE;
}
