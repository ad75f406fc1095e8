#pragma once
// Writes the map-server wizard's objects as a map-server script (".mps")
// from the template file the settings name: one filled command block per
// object, per genre used, for the theme, the message and the display, put
// into the template's command buffer in the order MESSAGE, THEME, the
// groups (the last used first), the objects (the last first), DISP.
// Made by the wizard for one script; user-interface thread only.

#include "wiztemplate.h"

#include "foundation/latlong.h"

#include <vector>

class CGenreObject;
class CGenreObjectList;

class CMPSScriptWriter {
public:
    enum Error : int {
        kNoError = 0,
        kTemplateUnreadable = 1,
        kCommandFailed = 2,
        kGroupFailed = 3,
        kScriptNotWritten = 4,
        kBufferEmpty = 5,
    };

    // TRUE once the script is written; else FALSE and the error code. The
    // file is replaced only when whole.
    BOOL Generate(const CString& templatePath, const CString& outputPath, const CGenreObjectList& list,
                  int& nError);
    // The message the wizard shows for an error code (CP932); empty for
    // another code.
    static CString GetErrorText(int nError);
    // "latitude,longitude" as "%2d/%02d/%04.1f" each (degrees, minutes,
    // seconds to a tenth); southern latitudes and western longitudes get
    // the "S" and "W" the script reader takes, longitudes beyond 180
    // degrees counted west.
    static CString FormatLatLong(const CLatLong& position);
    // How many double quotes of the last script's texts were written as the
    // full-width "＂" (the language cannot hold them).
    int GetReplacedQuotes() const { return m_nQuotesReplaced; }

private:
    // The text as a quoted value the script reader gives back as it is; the
    // multi-line one for the values whose line breaks the reader reads.
    CString Text(const CString& value);
    CString MultilineText(const CString& value);
    int AddObject(const CGenreObject& object);
    int AddGroups(const CGenreObjectList& list);
    // Fills a copy of the block and puts it in the buffer; the error code.
    int AddBlock(const char* name, const std::vector<CTemplateField>& fields, BOOL bPrepend, int nMissing);

    CWizTemplate m_template;
    // The genre-code texts in order of first use.
    std::vector<CString> m_groups;
    int m_nQuotesReplaced = 0;
};
