#include "iconsettingdlg.h"

#include "platform/win/winmsg.h"

int CIconSettingDlg::DoModal()
{
    m_nIconId = 10010;
    m_nIconSize = 32;
    return IDOK;
}
