#pragma once
// The user's registered points: CPointRecord (a labelled point with memo,
// genre and hyperlink) and CKivCustomPointFile, their list with its own
// genres, read from and written to a ".rdc" archive or a CSV file (by the
// file name's extension). The registration dialog edits it; the document
// draws it. User-interface thread only.

#include "pointfile.h"
#include "sortlistctrl.h"

#include <optional>

class CArchive;

struct PointGenre {
    LONG code = 0;
    CString name;
    COLORREF color = 0x00FF00;
    LONG visible = 1;
};

// Sorted in the registration dialog's list by title and genre.
class CPointRecord : public CMapLinkMarkEx, public CSortListRecord {
public:
    CPointRecord(const CLatLong& position, const CString& title, int nShapeKind, int bLink, const CString& target,
                 const CString& location, const CString& linkTitle);
    CPointRecord(const CPointRecord& other) = default;
    CPointRecord& operator=(const CPointRecord& other) = default;

    const CString& GetTitle() const { return m_named.m_strText; }
    void SetTitle(const CString& title) { m_named.m_strText = title; }
    const CString& GetMemo() const { return m_named.m_strSecond; }
    void SetMemo(const CString& memo) { m_named.m_strSecond = memo; }
    int GetLinkFlag() const { return m_nKind; }
    const CString& GetLinkTarget() const { return m_strInfo[0]; }
    const CString& GetLinkLocation() const { return m_strInfo[1]; }
    const CString& GetLinkTitle() const { return m_strInfo[2]; }
    void SetLink(int bLink, const CString& target, const CString& location, const CString& title)
    {
        SetInfo(bLink, target, location, title);
    }
    // Blue underlined text while the point carries a link, else black.
    void ShowLinkStyle();
    CString GetSortTitle() const override { return GetTitle(); }
    LONG GetSortGenre() const override { return m_nGenre; }

    LONG m_nID = 0;
    LONG m_nGenre = 0;
};

// "北緯 35度39分29秒 東経139度44分28秒": the position as the dialogs show it.
CString FormatLatLongDms(const CLatLong& position);
// Each half of it from milliseconds of arc; a longitude beyond 180 degrees
// is shown west.
CString FormatLatitudeDms(LONG latitude);
CString FormatLongitudeDms(LONG longitude);

class CKivCustomPointFile : public CKivTextPointFile {
public:
    static constexpr int kModeText = 1;
    static constexpr int kModeDots = 2;

    using CKivTextPointFile::CKivTextPointFile;

    // By the file name's extension: ".rdc" the archive, ".csv" text lines;
    // 0 for any other, told with the file's name. A failed read keeps the
    // list as it was.
    int Load() override;
    int Save() override;
    CMapObject* ParseLine(const CString& line) override;
    int FormatLine(CString& line, CMapObject* pPoint) override;
    // Starts a new list from the file chosen; a file that cannot be read
    // leaves list, genres and file as they were.
    int ImportDialog(const CString& path) override;
    void Draw(CDC* pDC) override;
    void ForEachPoint(CWnd* pWnd) override;

    // Gives the point an ID no point of the file holds (the next one as a
    // rule) and its genre's frame colour, and appends it; FALSE, nothing
    // appended, when every ID is taken.
    BOOL AssignIdAndAdd(CPointRecord* pPoint);
    // A genre code for a new genre: one that no genre of the list, no
    // point and none of the codes given holds (the next one as a rule);
    // none when every code is taken.
    std::optional<LONG> TakeGenreCode(const std::vector<PointGenre>& alsoHeld);
    // The entry of the code; null when none.
    PointGenre* FindGenre(LONG code);
    // The entry a point is drawn and listed with: its genre's, or the first
    // (no-genre) entry for a code the list does not hold.
    const PointGenre* GenreOf(const CPointRecord& point) const;
    // Appends the no-genre entry (code 0, green, shown).
    void AppendDefaultGenre();
    // An empty unbound "default.rdc" with the no-genre entry; the next
    // point ID goes on counting.
    void StartNew();
    void ResetGenres();

    int LoadArchive();
    int SaveArchive();
    // The archive (version 1); reading appends the archive's genres and
    // points only when every byte of them was read, else throws the
    // archive's or the file's exception with the list as it was.
    void WriteArchive(CArchive& ar) const;
    void ReadArchive(CArchive& ar);

    CPointRecord* PointAt(int nIndex) const;

    LONG m_nNextID = 0;
    LONG m_nNextGenre = 0;
    int m_nDisplayMode = kModeText;
    int m_bHitTest = 1;
    std::vector<PointGenre> m_genres;
    // The genre of the points that are invalidated and hit; every genre
    // while 0 or less.
    LONG m_nGenreFilter = 0;

protected:
    CString DialogFilter(const CString& path) const override;
    // Nothing is found while hit tests are off, nor outside the genre filter.
    bool IsFindable(const CMapObject& point) const override;

private:
    // The file name's extension is neither ".rdc" nor ".csv": told; 0.
    int TellUnknownKind() const;
    bool PassesFilter(const CPointRecord& point) const;
    bool IsHidden(const CPointRecord& point) const;
    std::optional<LONG> TakeID();
};
