#pragma once
// What an owner-drawn control hands its DrawItem: the item, what is to be
// drawn, its state and where, on a device context of the control.

#include "platform/core/rect.h"
#include "platform/gdi/gditypes.h"
#include "platform/win/winmsg.h"

enum : UINT { ODT_LISTBOX = 2, ODT_LISTVIEW = 102 };
enum : UINT { ODA_DRAWENTIRE = 0x0001, ODA_SELECT = 0x0002, ODA_FOCUS = 0x0004 };
enum : UINT { ODS_SELECTED = 0x0001, ODS_DISABLED = 0x0004, ODS_FOCUS = 0x0010 };

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
