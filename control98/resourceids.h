#pragma once
// Identifiers of the control module's string table (resources/vstrn98ocx):
// the section and key names of the settings files, the installation's
// registry names, the book cache's file name and the messages.

#include "platform/core/wintypes.h"

namespace control98 {

enum : UINT {
    IDS_SECTION_KIVBOOK = 400,
    IDS_KEY_TITLE = 401,
    IDS_KEY_VERSION = 405,
    IDS_SECTION_ENVIRON = 420,
    IDS_KEY_BLRPATH = 424,
    IDS_KEY_BLRPALETTELIST = 425,
    IDS_KEY_SERIALFILE = 431,
    IDS_KEY_USERSETUPFLAG = 433,
    IDS_VALUE_INIFILE = 501,
    IDS_BOOK_CACHE_FILE = 502,
    IDS_INSTALLATION_KEY = 505,
    IDS_VALUE_GROUP = 506,
    IDS_INSERT_CDROM = 639,
    IDS_KEY_CONTENTSFILE = 900,
    IDS_KEY_CONTENTSDETAILPATH = 901,
    IDS_KEY_INTERNETFILEMODE = 902,
    IDS_KEY_SEARCHDBFILE = 903,
    IDS_KEY_HIGHWAYTOLLDBFILE = 905,
    IDS_KEY_PROFILE = 906,
    IDS_KEY_LAUNCHERLIST = 907,
    IDS_KEY_JP1000PATH = 940,
};

} // namespace control98
