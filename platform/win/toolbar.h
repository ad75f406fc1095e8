#pragma once
// CToolBar: a row of command buttons over a Qt tool bar, addressed by index
// as the framework did (separators count). A button sends its command to the
// frame; on idle the frame's update handlers enable, check or gray it.
// A button shows its picture when it was given one of the bar's images
// (AddBitmap, SetButtonInfo), else its text. User-interface thread only.

#include "commandids.h"
#include "controlbar.h"

#include "platform/core/cstring.h"

#include <QtGui/QImage>

#include <vector>

class CBitmap;
class QAction;

enum : UINT {
    TBSTYLE_FLAT = 0x0800,
};

enum : UINT {
    TBBS_BUTTON = 0x0000,
    TBBS_SEPARATOR = 0x0001,
    TBBS_CHECKBOX = 0x0002,
    TBBS_GROUP = 0x0004,
    TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX,
    TBBS_CHECKED = 0x0100,
    TBBS_PRESSED = 0x0200,
    TBBS_DISABLED = 0x0400,
    TBBS_INDETERMINATE = 0x0800,
    TBBS_HIDDEN = 0x1000,
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, const RECT& rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // The buttons, one per identifier; ID_SEPARATOR (0) makes a separator.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int nIndex) const;
    // -1 when no button has the command.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    BOOL SetButtonText(int nIndex, const char* lpszText);
    CString GetButtonText(int nIndex) const;
    BOOL DeleteButton(int nIndex);
    // The button's command, style and image (an index of AddBitmap's
    // images; a button given none shows its text).
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // Appends the bitmap's pictures to the bar's images: nNumButtons of
    // equal width from its left edge. Light grey (RGB 192, 192, 192) lets
    // the button's face show, as the old bars mapped it. The index of the
    // first, or -1 when the bitmap is not made or narrower than that many
    // pixels.
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // The separator at nIndex makes room for a control of the bar (a combo
    // box made as the bar's child): the control stands in its place, the
    // index counting it as before. FALSE when nIndex is no separator.
    BOOL SetButtonControl(int nIndex, CWnd* pControl);
    // A value of the caller's own kept with the button (0 for none).
    BOOL SetButtonData(int nIndex, DWORD_PTR dwData);
    DWORD_PTR GetButtonData(int nIndex) const;
    // The size of every button, at least that of its text; a bar with
    // images shows them at the image size.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    CSize GetButtonSize() const { return m_sizeButton; }

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

private:
    struct Button {
        UINT nID;
        UINT nStyle;
        CString text;
        QAction* action;
        DWORD_PTR dwData = 0;
        int iImage = -1;
    };

    void ApplyStyle(const Button& button) const;
    void ApplySize(const Button& button) const;
    void ShowImage(const Button& button) const;

    std::vector<Button> m_buttons;
    std::vector<QImage> m_images;
    CSize m_sizeButton;
};
