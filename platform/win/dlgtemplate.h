#pragma once
// A dialog declared as a table of its controls, as a dialog resource was:
// each row names a control's identifier, kind, text and style, and the cell
// of a grid it sits in. The table becomes Qt widgets in grid layouts; each
// control's identifier is its objectName (no name for IDC_STATIC), the tab
// order is the table's order (a group box's controls where the box stands),
// and a declared default push button is the one Enter presses. CDialog,
// CPropertyPage and CDialogBar take a template in their constructors.
//
//   enum { IDD = 300, IDC_NAME = 1001, IDC_NORTH = 1002, IDC_SOUTH = 1003, IDC_KIND = 1004 };
//   const CDlgItem kDirections[] = {
//       {IDC_NORTH, CDlgItem::RadioButton, "北(&N)", WS_GROUP, 0, 0},
//       {IDC_SOUTH, CDlgItem::RadioButton, "南(&S)", 0, 1, 0},
//   };
//   const CDlgItem kItems[] = {
//       {IDC_STATIC, CDlgItem::Static, "名前(&A):", 0, 0, 0},
//       {IDC_NAME, CDlgItem::Edit, "", 0, 0, 1},
//       {IDC_STATIC, CDlgItem::GroupBox, "方向", 0, 1, 0, 1, 2, CDlgItem::Fill, kDirections},
//       {IDC_KIND, CDlgItem::ComboBox, "線\n面", CBS_DROPDOWNLIST | WS_GROUP, 2, 0, 1, 2},
//       {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 3, 0, 1, 1, CDlgItem::Right},
//       {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 1},
//   };
//   const CDlgTemplate kTemplate{IDD, "図形の名前", kItems, {240, 0}};
//
//   class CNameDlg : public CDialog {
//   public:
//       explicit CNameDlg(CWnd* pParent = nullptr) : CDialog(kTemplate, pParent) {}
//   protected:
//       void DoDataExchange(CDataExchange* pDX) override;  // DDX_Text(pDX, IDC_NAME, m_strName) ...
//   };
//
// Texts in a table are UTF-8 literals (what the user reads, never data);
// texts passed to the window functions are CP932 as everywhere else.
// User-interface thread only.

#include "controlstyles.h"

#include "platform/core/rect.h"

#include <cstddef>
#include <span>

class CWnd;
class QSize;
class QWidget;

struct CDlgItem {
    enum Kind : unsigned char {
        Static,         // a label; SS_CENTER or SS_RIGHT align its text, "&x" focuses the control after it
        Edit,           // ES_MULTILINE, ES_READONLY, ES_PASSWORD, ES_NUMBER; the text is its first value
        PushButton,
        DefPushButton,  // the button Enter presses
        CheckBox,       // BS_3STATE or BS_AUTO3STATE for a third, indeterminate state
        RadioButton,    // WS_GROUP (or a group box's start) begins a new group
        GroupBox,       // a frame with a title round its own grid of items
        ComboBox,       // CBS_DROPDOWN editable, else a drop list; the text holds its items one a line
        ListBox,        // LBS_SORT, LBS_EXTENDEDSEL, LBS_MULTIPLESEL; the text holds its items one a line
        Picture,        // a frame (SS_BLACKFRAME, SS_ETCHEDFRAME, SS_SUNKEN) or the image the text names
        Custom,         // what the factory makes (the common controls)
    };
    // Where a control smaller than its cell sits; Fill takes the cell.
    enum Align : unsigned {
        Fill = 0,
        Left = 0x01,
        Right = 0x02,
        HCenter = 0x04,
        Top = 0x20,
        Bottom = 0x40,
        VCenter = 0x80,
        Center = HCenter | VCenter,
    };
    // Makes a custom control as a child of pParent; pDlgWnd is the window
    // the table is built into (the dialog, page or bar). NULL fails the build.
    using Factory = QWidget* (*)(CWnd* pDlgWnd, QWidget* pParent);

    int nID;
    Kind kind;
    const char* text;
    DWORD style;  // WS_GROUP, WS_DISABLED and the kind's own bits (controlstyles.h)
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
    unsigned align = Fill;
    std::span<const CDlgItem> items = {};  // a group box's controls
    Factory factory = nullptr;              // a custom control's maker
    // The least room the control takes, in dialog units (a quarter of the
    // font's average character width across, an eighth of its height
    // down), as the old template sized it: what a control filled only
    // later (a result text, a list) needs to open at its size. 0 leaves
    // the control the room its contents ask for.
    SIZE size = {0, 0};
};

struct CDlgTemplate {
    UINT nIDD;
    const char* caption;
    std::span<const CDlgItem> items;
    SIZE minSize = {0, 0};  // the least the user may make it; 0 for what the controls need
    // A modeless dialog made from a template without WS_VISIBLE stays hidden
    // until it is shown: its window is not put on the screen in between.
    bool visible = true;
};

// Dialog units in pixels of the widget's font.
QSize DialogUnitsToPixels(const QWidget* pWidget, SIZE units);

// Builds the template's controls into pContainer (which must have no
// layout yet), with the caption as its title. Their notifications are not
// connected here: the window does that once its controls are complete.
// FALSE when a custom control's factory fails.
BOOL BuildDlgTemplate(const CDlgTemplate& dlgTemplate, CWnd* pDlgWnd, QWidget* pContainer);

// One more control in a window that exists, placed at rect (client
// coordinates) outside any layout, shown, its notifications going to
// pParentWnd: what a dialog or sheet adds while it initialises. NULL when
// the control cannot be made.
CWnd* CreateDlgItem(const CDlgItem& item, CWnd* pParentWnd, const RECT& rect);
