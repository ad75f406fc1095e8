#pragma once
// Identifiers of the program's resources that the shell uses: strings
// (resources/vstrn98/strings.txt), menus, tool-bar button lists, dialogs,
// bitmaps, icons and cursors.

#include "platform/core/wintypes.h"

enum : UINT {
    IDR_MAINFRAME = 128,           // the document template's texts and the frame's menu
    IDS_PROGRAM_PAGE = 503,        // the program's own page, beside the help page
    IDS_KIV_INI = 508,             // "Kiv.ini"
    IDS_FRAME_CLASS = 512,         // "Vistrano98Frame"
    IDS_KIV_PRF = 620,             // "Kiv.prf"
    IDS_PROFILE_SETTING = 621,     // "Profile Setting"
    IDS_CHILD_SETTING = 622,       // "Child Setting"
    IDS_STARTUP_FAILED = 691,      // the settings cannot be read; "%s" the reason
    IDS_SCALE_PANE = 700,          // the status-bar pane sized by its blank text
    IDS_ICON_COUNT = 300,          // the number of icon groups of the icon cache
    IDS_ICON_KEY_FIRST = 11310,    // the cache's key of icon group IDI_ICON_GROUP_FIRST + i
    IDS_APP_PATHS = 601,           // the registry key of installed programs, the name follows
    IDS_APP_PATHS_NT = 602,        // the same of the NT line
};

enum : UINT {
    IDD_THANKS = 191,
    IDB_SPLASH = 168,
    IDI_MAP = 130,
    IDI_DEFAULT_ICON = 301,       // the icon drawn where an icon is missing
    IDI_ICON_GROUP_FIRST = 1310,  // the icon cache's icon groups, IDS_ICON_COUNT of them
    IDR_MAP_HIERARCHY = 151,      // tool bar
    IDR_ICON_BAR = 171,           // tool bar
    IDD_MESSAGE_BAR = 130,        // dialog template of the map-server control bar
};

// The commands that open the point registration dialog.
enum : UINT { ID_POINTS_NEW = 32830, ID_POINTS_OPEN = 32798 };

// The commands that open the figure list dialog.
enum : UINT { ID_FIGURES_NEW = 32832, ID_FIGURES_OPEN = 32833 };
// The figure under edit registered, as its sheet's "登録(&R)" does.
enum : UINT { ID_FIGURE_REGISTER = 800 };

// The GPS operation's commands.
enum : UINT {
    ID_GPS_START = 32785,
    ID_GPS_STOP = 32786,
    ID_GPS_DETAIL = 32797,
    ID_GPS_ON_MOVE = 32810,
    ID_GPS_DRIVER = 32841,
    ID_GPS_DISPLAY = 32890,
};

// The hyperlink commands: paste a hyperlink as a point, copy the selected
// search result as one, and the hyperlink texts of the environment file.
enum : UINT {
    ID_PASTE_HYPERLINK = 32790,
    ID_HYPERLINK_TEXTS = 32825,
    ID_COPY_RESULT_HYPERLINK = 32879,
};

// The add-on script menu: its editing item (42712 grayed while there are
// no scripts) and the scripts, 42713 upward, sixteen at most.
enum : UINT {
    ID_ADDON_NONE = 42712,
    ID_ADDON_FIRST = 42713,
    ID_ADDON_LAST = 42728,
    ID_ADDON_EDIT = 42729,
    ID_ADDON_SETTING = 32892,
};

// The map-server script menu.
enum : UINT {
    ID_SCRIPT_OPEN = 32771,
    ID_SCRIPT_DEBUG = 32772,
    ID_SCRIPT_RELOAD = 32773,
    ID_SCRIPT_SAVE_AS = 32774,
    ID_SCRIPT_CLOSE = 32775,
    ID_CLIPBOARD_PROGRAM = 32820,
    ID_SCRIPT_WIZARD = 32848,
};

// The addresses of the information server and of the station-area server
// that the internet information items open pages on (strings), and the
// geographic dictionary's command, which item 7 runs.
enum : UINT {
    IDS_INFO_SERVER = 504,
    IDS_STATION_SERVER = 507,
    ID_GEO_DICTIONARY = 32845,
};

// What a search leaves on the map: its text removed, the marked point
// cleared, the target copied; the frame's map selection command.
enum : UINT {
    ID_DELETE_SEARCH_TEXT = 41100,
    ID_CLEAR_MARKED_POINT = 41112,
    ID_COPY_TARGET = 32795,
    ID_MAP_SELECTION = 32791,
};

// The telephone-number change of the search database (dialog 356).
enum : UINT { ID_PHONE_NUMBERS = 32901 };

// The highway toll dialog from the map menu (the information channel's
// button 41310 opens it too), and the program's own page (string 503).
enum : UINT { ID_TOLL_DIALOG = 32873, ID_PROGRAM_PAGE = 32807 };

// The internet search dialog's command, which this edition leaves empty.
enum : UINT { ID_INTERNET_SEARCH = 41111 };
