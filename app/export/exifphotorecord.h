#pragma once
// ExifPhotoRecord: the program's description of one photo, filled by the
// photo information dialog and copied by the edit dialog. Texts are CP932.

#include "platform/core/cstring.h"
#include "platform/photo/photolibrary.h"

struct ExifPhotoRecord {
    CString strFileName;
    CString strFullPath;
    CString strTitle;
    CString strDateTime;
    CString strLatitudeLabel;  // "北緯" or "南緯"
    DWORD nLatitudeDegrees = 0;
    DWORD nLatitudeMinutes = 0;
    float fLatitudeSeconds = 0;
    CString strLongitudeLabel;  // "東経" or "西経"
    DWORD nLongitudeDegrees = 0;
    DWORD nLongitudeMinutes = 0;
    float fLongitudeSeconds = 0;
    CString strDirectionName;
    // The preview as a 24-bit DIB (header and bits), the picture the
    // dialog shows.
    platform::photo::PhotoDib picture;
    LONG nFullWidth = 0;
    LONG nFullHeight = 0;
    LONG nPreviewWidth = 0;
    LONG nPreviewHeight = 0;
    float fDirection = 0;  // degrees clockwise from north
};
