#pragma once
// CCutOutState: the map cut-out's engine. It takes a rectangle chosen on
// the map and the book shown there, finds the blocks and pages under it,
// and copies them into a folder of their own that forms a small map book:
// its block list "Layer.Lst", one page list "cut%04d.map" per chosen block,
// its layer list "LayerGrp.Lst", the page images, "Kiv.ini" and
// "Kivbook.srl". The new book is registered through the host. The copy is
// the user's data: a cut-out that fails part-way leaves no folder and
// registers nothing.
//
// Held by the cut-out dialog, which shows and edits it; the blocks and
// pages belong to the book, which must stay open while candidates exist.
// Paths are stored paths (CP932, "C:\CUT\name"). User-interface thread only.

#include "platform/core/cstring.h"

#include <memory>
#include <vector>

class CKivBook;
class CKivLayerBlock;
class CKivPage;

struct CutBlockEntry {
    CKivLayerBlock* pBlock;  // the book's
    LONG nState;             // 0 outside the area, 1 inside but not chosen, 2 chosen
};

struct CutPageEntry {
    CKivPage* pPage;       // the book's
    ULONGLONG nSize;       // bytes of its image file
    LONG bChosen;
};

#include "cutouthost.h"

class CCutOutState {
public:
    CCutOutState();
    ~CCutOutState();
    CCutOutState(const CCutOutState&) = delete;
    CCutOutState& operator=(const CCutOutState&) = delete;

    // Two different latitudes and two different longitudes.
    BOOL IsAreaValid() const;
    // The area corners and the default position texts from the selected
    // corners.
    void ComputeArea();
    // Every block of the book with its state, the pages under the area and
    // the cut-out size.
    void BuildCandidates();
    void FreeCandidates();
    BOOL HasCandidates() const { return !m_blocks.empty(); }
    BOOL HasChosenBlock() const;
    // The free space of the directory's file system in bytes, 0 when it
    // cannot be reached.
    ULONGLONG UpdateFreeSpace(const char* directory);

    // Makes the cut-out m_strName under m_strSaveDir and registers it. On a
    // file error the partial folder is removed, nothing is registered, and
    // FALSE names the file that failed. The candidates are freed either way.
    BOOL RunCutOut(ICutOutHost& host, CString* failedFile);

    // The three stages of a cut-out, into folder; file errors throw
    // CFileException naming the file. The settings are FALSE when the area
    // has none or "Kiv.ini" cannot be copied or written whole.
    void WriteCatalogue(const CString& folder);
    BOOL WriteBookSettings(const CString* areaIni, const CString& folder) const;
    void RegisterBook(ICutOutHost& host, const CString& folder) const;

    // Every entry of the area list as "\"name\"\t\"folder\"" lines (CR LF),
    // written whole through a temporary file; CFileException on failure.
    static void WriteIndex(const ICutOutHost& host, const char* indexFile);
    // Removes the cut-out's own files and then its folder; FALSE at the
    // first that is there and cannot be removed, the rest left in place.
    static BOOL DeleteCutOut(const char* folder);
    // "切り出し<n>", n one above the highest such name of the area list.
    static CString DefaultName(const ICutOutHost& host);

    CKivBook* m_pBook = nullptr;
    // First latitude, first longitude, second latitude, second longitude,
    // milliseconds of arc.
    LONG m_selected[4] = {};
    CString m_strName;
    CString m_strSaveDir;
    // Area corners, degrees: latitude and longitude of each.
    double m_area[2][2] = {};
    CString m_strDefLatitude;
    CString m_strDefLongitude;
    ULONG m_nDefScale = 0;
    std::vector<CutBlockEntry> m_blocks;
    // Parallel to m_blocks: the pages of a block under the area, or null.
    std::vector<std::unique_ptr<std::vector<CutPageEntry>>> m_pages;
    // 64-bit: sizes and free space pass 4 GiB.
    ULONGLONG m_nSize = 0;
    ULONGLONG m_nFreeSpace = 0;

private:
    // The page images of block entry index, with their page list lines;
    // images whose names another block's folder already used get a new name.
    CString CopyPages(int index, const CString& folder, std::vector<CString>& copiedNames, BOOL* centreHit) const;
};

// "1,234,567": groups of three digits.
CString FormatGrouped(ULONGLONG value);
// "degrees/minutes/milliseconds" of a block's origin as the book reader
// takes it, rounded to the millisecond: 35.6581 is "35/39/29160", and an
// origin on a whole minute is written "35/30/0", 30°1' never "30/0/59999".
CString FormatOriginText(double degrees);
// Whether a name can name a cut-out's folder: not empty, not "." or "..",
// no blank first or last, no path separator, tab, control character or one
// of \ / : * ? " < > |.
BOOL IsValidCutOutName(const char* name);
