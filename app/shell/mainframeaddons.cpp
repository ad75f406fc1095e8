// The add-on scripts' dialogs that the main frame opens.

#include "mainframe.h"

#include "addondialogs.h"

void CMainFrame::OnAddOnEdit()
{
    CAddonEditDlg dialog(ActiveKivDoc(this), this);
    dialog.DoModal();
}

void CMainFrame::OnAddOnSetting()
{
    CAddonSettingDlg dialog(this);
    dialog.DoModal();
}
