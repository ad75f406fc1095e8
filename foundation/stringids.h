#pragma once
// Identifiers of the program's string table that the foundation reads: the
// sections and keys of the settings files (the settings records name every
// section and key by its identifier, never by its text), and the few texts
// the installed-book catalogue needs. The texts live in
// resources/vstrn98/strings.txt; the map control module's table
// (resources/vstrn98ocx/strings.txt) holds the ones it reads under the same
// identifiers.

#include "platform/core/wintypes.h"

enum : UINT {
    // Section "kivbook" of a book's INI file.
    IDS_SEC_KIVBOOK = 400,
    IDS_KEY_TITLE = 401,
    IDS_KEY_SUBTITLE = 402,
    IDS_KEY_CREATOR = 403,
    IDS_KEY_DETAILS = 404,
    IDS_KEY_VERSION = 405,
    IDS_KEY_PAPERBOOK = 406,
    IDS_KEY_PROJECODE = 407,
    IDS_KEY_PROJELAT = 408,
    IDS_KEY_PROJELONG = 409,
    IDS_KEY_PROJEFACTOR = 410,
    IDS_KEY_DEFSCALE = 411,
    IDS_KEY_DEFLAT = 412,
    IDS_KEY_DEFLONG = 413,
    IDS_KEY_PIXEL = 414,
    IDS_KEY_SCROLLRANGESCALE = 415,

    // Section "environ".
    IDS_SEC_ENVIRON = 420,
    IDS_KEY_LAYERLIST = 422,
    IDS_KEY_MAPLISTPATH = 423,
    IDS_KEY_BLRPATH = 424,
    IDS_KEY_BLRPALETTELIST = 425,
    IDS_KEY_INTERNETCOMMANDPATH = 429,
    IDS_KEY_GPSCOMMANDPATH = 430,
    IDS_KEY_SERIALFILE = 431,
    IDS_KEY_HELPFILE = 432,
    IDS_KEY_USERSETUPFLAG = 433,
    IDS_KEY_EXIFPALETTEFILE = 435,
    IDS_KEY_KIVCLIP = 436,
    IDS_KEY_DISPLAYHORZ = 438,
    IDS_KEY_LAYERGROUPLIST = 439,
    IDS_KEY_CUTFILE = 443,
    IDS_KEY_BOOKMARKFILE = 444,
    IDS_KEY_MULTIMODE = 447,
    IDS_KEY_MPSSTOCKFILE = 448,
    IDS_KEY_TEMPLATEFILE = 449,
    IDS_KEY_ADDONDIRECTORY = 467,
    IDS_KEY_ADDONLISTFILE = 468,
    IDS_KEY_MODEMID = 469,
    IDS_KEY_AUTOPULLENABLE = 480,
    IDS_KEY_HANDSFREE = 481,
    IDS_KEY_PHONENOCHANGEAREA = 640,
    IDS_KEY_PHONENOCHANGED = 641,
    IDS_KEY_PHONENOCHANGEOK = 642,
    IDS_KEY_PHONENOCHANGEDATE = 643,
    IDS_KEY_CONTENTSFILE = 900,
    IDS_KEY_CONTENTSDETAILPATH = 901,
    IDS_KEY_INTERNETFILEMODE = 902,
    IDS_KEY_SEARCHDBFILE = 903,
    IDS_KEY_HIGHWAYTOLLDBFILE = 905,
    IDS_KEY_CONTENTSPROFILE = 906,
    IDS_KEY_LAUNCHERLIST = 907,
    IDS_KEY_JP1000PATH = 940,
    IDS_KEY_INTERNETCURRENTGENRENO = 950,
    IDS_KEY_ZAURUSCONNECT = 951,
    IDS_KEY_SEARCHNEEDNOTICE = 955,

    // Section "works".
    IDS_SEC_WORKS = 440,
    IDS_KEY_ENABLEPROFILE = 441,
    IDS_KEY_PROFILE = 442,
    IDS_KEY_FRIENDLYNAME = 445,
    IDS_KEY_HLINKMAPTITLE = 446,

    // Section "atis": the traffic-information dial-up settings.
    IDS_SEC_ATIS = 910,
    IDS_KEY_ATISMODE = 911,
    IDS_KEY_ATIS_MODEMID = 912,
    IDS_KEY_AREACODE = 913,
    IDS_KEY_ATISID = 915,
    IDS_KEY_READTIMEOUT = 916,
    IDS_KEY_CMPFILENAME = 917,
    IDS_KEY_DBFILENAME = 918,
    IDS_KEY_UPDATETIME = 919,
    IDS_KEY_CONNECTCODE = 920,
    IDS_KEY_ICONSIZE = 923,
    IDS_KEY_PALETTECHANGE = 924,
    IDS_KEY_PALETTE = 925,
    IDS_KEY_DISPMAXSCALE = 926,
    IDS_KEY_DISPMINSCALE = 927,
    IDS_KEY_ACCESSPOINT = 928,
    IDS_KEY_ACCESSPOINTLIST = 929,
    IDS_KEY_NIFTYID = 931,
    IDS_KEY_LINEWIDTH = 932,
    IDS_KEY_ATISPATH = 933,
    IDS_KEY_DATALOAD = 934,

    // The registry and the catalogue's files.
    IDS_REG_INIFILE = 501,        // value naming an INI file
    IDS_SERIALFILE_NAME = 502,    // "Kivbook.srl"
    IDS_REG_KIV30 = 505,          // "SOFTWARE\KORU\KIV30" below HKEY_LOCAL_MACHINE
    IDS_REG_DIRECTORIES = 506,    // a book's subkey holding its "inifile"
    IDS_INSERT_CDROM_RETRY = 639, // the CD-ROM prompt, "%s" the book's title
};
