#pragma once
// Bars of the main frame that belong to subsystems not built yet, standing
// in with their identifiers, titles and the members the frame calls, until
// those subsystems bring their own: the map-server control bar of the
// script runner. A member of the main frame.
// User-interface thread only.

#include "flattoolbars.h"

#include "platform/core/cstring.h"
#include "platform/win/dialogbar.h"

// The map-server control bar (dialog template 130): the script's title
// (control 1216), theme (1217), a message for the user (1014), its mode
// button 1016 and its second button 1223.
class CMessageDialogBar : public CDialogBar {
public:
    void SetModeButton(BOOL bShow, const char* lpszCaption);
    void SetTitle(const char* lpszText);
    void SetTheme(const char* lpszText);
    // An empty text hides the message.
    void ShowMessage(const char* lpszText);

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pContent) override;
};
