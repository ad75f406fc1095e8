#pragma once
// CFrameSettings: the state of the main frame between runs, in the
// profile's frame section beside the main window's record of
// CSettingsStore: the bar layout (saved by the frame under the profile
// name "CntrlBar", in the same file), the area of the main map ("MapInfo":
// a comma and the area code), the location map's and the rulers' flags,
// the two modeless dialogs with their files ("UsersDlgInfo", "FigDlgInfo":
// a comma, 1 and a comma and the path while open, ",0," when not), the
// document's area and GPS options, the GPS track settings and the point
// dialog's size ("UserDlgSize": left, top, width and height after commas);
// every other key an integer.
//
// The profile sections of the map may keep their keys in the same section
// of the same file, with a "MapInfo" of their own form (a scale and a
// position): this store replaces only its own keys and takes a "MapInfo"
// of that form for no area at all.
//
// The application makes one at start-up and keeps it until exit; the main
// frame restores it when it is made and the document template saves it
// before its documents close. User-interface thread only.

#include "settingsstore.h"

class CMainFrame;

class CFrameSettings : public CSettingsStore {
public:
    CFrameSettings(const char* lpszFile, const char* lpszSection, const char* lpszChildSection);
    ~CFrameSettings() override;

    // The main window, its bars, then the frame's keys. FALSE when the
    // main window is no main frame with its document.
    BOOL Save() override;
    // Only when the main window's record is there: the window, its bars,
    // then the frame's keys; the dialogs whose files still exist reopen
    // once the frame is on the screen. FALSE, restoring nothing, without
    // that record.
    BOOL Load() override;
    // While m_bRestoreArea is set: switches the map to the stored area, or
    // to the shelf's first when none of its books is stored, then restores
    // the window's state as the base does.
    void RestoreWindow(CWnd* pWnd) override;

    // The point registration dialog's rectangle; empty when none is stored
    // or it is no window's (AreWindowCoordinates).
    void ReadUserDlgSize(CRect& rect) const;
    void WriteUserDlgSize(int left, int top, int right, int bottom) const;

    // Set at construction and around the start-up's command line, so that
    // only the first frame gets the stored area.
    BOOL m_bRestoreArea = TRUE;
    // The area code last read from "MapInfo".
    CString m_strAreaCode;

private:
    void ReopenDialogs(CMainFrame& frame) const;
};
