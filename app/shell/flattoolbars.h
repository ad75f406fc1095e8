#pragma once
// The program's tool bars: CKoruFlatToolBar, a flat tool bar whose buttons
// show the texts of their commands, with three display modes shared by
// every bar of the program (images, images and text, text), keyboard
// mnemonics from the "&" of those texts and checked buttons kept pressed;
// and the bars that stand on it. Qt draws the grippers, the etched
// separators and the borders that the bars once painted themselves, and
// floats and docks them. Each is a member of the main frame.
// User-interface thread only.

#include "platform/core/arrays.h"
#include "platform/gdi/font.h"
#include "platform/win/menu.h"
#include "platform/win/toolbar.h"
#include "platform/win/tooltipctrl.h"

#include <QtCore/QPointer>

#include <memory>
#include <utility>
#include <vector>

// The display-mode menu of every flat bar, and the word each bar gets when
// the mode changes.
enum : UINT {
    ID_TEXTMODE_IMAGES = 52700,          // "&Buttons"
    ID_TEXTMODE_IMAGES_AND_TEXT = 52701,  // "Buttons &and Text"
    ID_TEXTMODE_TEXT = 52702,            // "&Text"
    ID_TEXTMODE_CHANGED = 52703,
};

class CKoruFlatToolBar : public CToolBar {
    DECLARE_COMMAND_MAP()
public:
    CKoruFlatToolBar();
    ~CKoruFlatToolBar() override;

    using CToolBar::Create;
    // The tool bar with its title (when given), the flat style and its
    // mode menu; from now on it is one of the program's bars.
    virtual BOOL Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID, const char* lpszTitle = nullptr);
    virtual BOOL LoadToolBar(UINT nIDResource);
    // The buttons of the tool-bar resource, each with the part of its
    // command's string after the "\n" ("&" marks its mnemonic); FALSE for
    // an unknown resource.
    virtual BOOL LoadToolBarWithText(UINT nIDResource);
    // The buttons' texts and mnemonics from their commands' strings, one
    // for each button (a separator's is not read).
    void SetButtonPrompts(const std::vector<CString>& prompts);
    virtual BOOL SetButtonText(int nIndex, const char* lpszText);
    // The buttons' texts and pictures as the program-wide mode says.
    virtual void ApplyTextMode();
    // The command of the first button whose mnemonic is ch is posted to the
    // owner frame: TRUE; FALSE when no button has it.
    virtual BOOL FindByMnemonic(int ch);
    // The mode menu, its current mode checked and the text modes enabled
    // only on a bar with texts, tracked at (x, y) for pWnd.
    virtual BOOL ShowTextModeMenu(CWnd* pWnd, int x, int y);
    virtual void OnSizeCheck(UINT nType, int cx, int cy);
    virtual void SetModeImages();
    virtual void SetModeText();
    virtual void SetModeImagesAndText();
    virtual void UpdateSizes();

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The mode menu as ShowTextModeMenu shows it.
    CMenu* GetTextModeMenu();
    static BOOL IsShowingImages() { return s_bShowImages; }
    static BOOL IsShowingText() { return s_bShowText; }
    // The bars of the program, in the order they were made.
    static const std::vector<CKoruFlatToolBar*>& GetBars() { return s_bars; }

    BOOL m_bHasText = FALSE;
    BOOL m_bHasImages = TRUE;
    BOOL m_bForceText = FALSE;
    // FALSE while the bar floats taller than one row of buttons.
    BOOL m_bLayoutOK = TRUE;
    BOOL m_bPressed = FALSE;

protected:
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    CWnd* m_pOwnerFrame = nullptr;

private:
    // Sends ID_TEXTMODE_CHANGED to every bar unless the mode is already so.
    static void SetMode(BOOL bImages, BOOL bText);
    void MeasureButtons();
    void UpdateTextModeMenu();

    static std::vector<CKoruFlatToolBar*> s_bars;
    static BOOL s_bShowImages;
    static BOOL s_bShowText;

    CMenu m_menuTextMode;
    // Each button's text as loaded, shown again when the mode shows texts.
    std::vector<CString> m_textIndex;
    // The upper-cased mnemonic and its command, in the order of the buttons.
    std::vector<std::pair<UINT, UINT>> m_mnemonics;
};

// The base of the bars that carry their own buttons.
class CFlatBarBase : public CKoruFlatToolBar {};

// The icon bar of the main frame.
class CKivIconBar : public CKoruFlatToolBar {};

// The bar of the map's layers ("地図階層切替"): the document fills it with
// the names of the map's layers and keeps its buttons' size; the button of
// the map's current layer is framed in dark grey.
class CMapHierarchyBar : public CKoruFlatToolBar {
public:
    CMapHierarchyBar();
    ~CMapHierarchyBar() override;

    void ClearItems();
    void AddItem(const CString& text);
    // Frames the button whose layer scale (its button data) is the main
    // map's, and takes the button size the document keeps.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The index of the framed button; -1 for none.
    int GetFramedButton() const { return m_nFramed; }

protected:
    void OnMove(int x, int y) override;

private:
    class CButtonFrame;

    void FrameButton(int nIndex);

    std::unique_ptr<CStringArray> m_pItems;
    CFont m_font;
    int m_nFontHeight = 0;
    BOOL m_bCleared = TRUE;
    int m_nFramed = -1;
    // A widget of the bar, which deletes it.
    QPointer<QWidget> m_pFrame;
};

// Gives a control of a bar or dialog its tip in the tip control.
BOOL AddControlToolTip(CToolTipCtrl* pToolTip, CWnd* pControl, const char* lpszText);
