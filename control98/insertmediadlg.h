#pragma once
// The map control module's one message dialog, asking for the map CD-ROM
// when a page cannot be read from it. The module owns the object; its
// window exists only while the message is shown. Closed modeless (OK,
// Cancel, or WM_CLOSE from a map window that drew again), it destroys its
// window and has the module redraw every live map control.
// Apart from the foundation's dialog of the same name, which the program
// shows. User-interface thread only.

#include "platform/win/messagedialog.h"

namespace control98 {

class CKivControlModule;

class CInsertMediaDlg : public CMessageDialog {
public:
    enum { IDD = 225, IDC_MESSAGE = 218 };

    // Empty title and message.
    CInsertMediaDlg(CWnd* pParent, CKivControlModule* pModule);

    CKivControlModule* m_pModule;
    // The caption and the message, CP932, shown when the dialog opens; an
    // empty title leaves the caption "ﾒｯｾｰｼﾞ".
    CString m_strTitle;
    CString m_strMessage;

protected:
    BOOL OnInitDialog() override;
    void OnModelessClosed() override;
};

} // namespace control98
