#pragma once
// CKivPointFile: an ordered list of map objects read from and written to a
// file, drawn over the map and hit-tested with the mouse; the kinds differ
// in their file form and drawing. CKivTextPointFile adds a marked point: a
// bold copy of one point's label. The list owns its objects; the document
// or dialog that makes a point file owns it. User-interface thread only.

#include "app/overlays/mapshape.h"
#include "platform/core/cstring.h"

#include <memory>
#include <vector>

class CDC;
class CKivMap;
class CWnd;

class CKivPointFile {
public:
    // The map the points are drawn on, hit-tested and invalidated through.
    explicit CKivPointFile(CKivMap* pOwner) : m_pOwner(pOwner) {}
    virtual ~CKivPointFile();
    CKivPointFile(const CKivPointFile&) = delete;
    CKivPointFile& operator=(const CKivPointFile&) = delete;

    // Text lines through ParseLine and FormatLine; 0 when the file cannot
    // be opened or (saving) written. Lines are written with CR LF into a
    // temporary file that replaces the file only when whole.
    virtual int Load();
    virtual int Save();
    // A line as read, whole and without its line end.
    virtual CMapObject* ParseLine(const CString& line) = 0;
    // Non-zero when the line (with its line end) is to be written.
    virtual int FormatLine(CString& line, CMapObject* pPoint) = 0;
    // The list takes the point over.
    virtual int Add(CMapObject* pPoint);
    // Deletes the point; 0 when it is not in the list.
    virtual int Remove(CMapObject* pPoint);
    virtual int RemoveAll();
    // A path holding "*" asks for the file; 0 when cancelled or not read.
    virtual int ImportDialog(const CString& path);
    // Saves to the bound file, or asks for a name (save-as, or never
    // bound); the result of the save, 0 when cancelled.
    virtual int ExportDialog(int bSaveAs, const CString& path);
    virtual void Draw(CDC* pDC);
    // Each point invalidates its area of the map window.
    virtual void ForEachPoint(CWnd* pWnd);
    // The next point hit at the window point, walking towards the head from
    // nPosition (from the tail when bFromTail); nPosition becomes the next
    // index to look at, -1 at the end.
    virtual CMapObject* FindNextAt(CPoint point, CWnd* pWnd, int& nPosition, int bFromTail);
    // The topmost point hit (the one drawn last).
    virtual CMapObject* HitTest(CPoint point, CWnd* pWnd);

    // The previous shown flag.
    int SetState(int bShown);
    int GetState() const { return m_bShown; }
    const CString& GetFileName() const { return m_strFileName; }
    void SetFileName(const CString& name) { m_strFileName = name; }
    int IsBound() const { return m_bBound; }
    int GetCount() const { return static_cast<int>(m_points.size()); }
    CMapObject* GetAt(int nIndex) const { return m_points.at(static_cast<size_t>(nIndex)).get(); }
    int IndexOf(const CMapObject* pPoint) const;
    CKivMap* GetOwner() const { return m_pOwner; }

protected:
    // The file dialog's filter for a path; the base builds it from the
    // path's extension.
    virtual CString DialogFilter(const CString& path) const;
    // Whether FindNextAt looks at the point.
    virtual bool IsFindable(const CMapObject&) const { return true; }
    // Every point that meets the clip box, whatever the shown flag.
    void DrawPoints(CDC* pDC);
    // The bytes of every line FormatLine gives, with CR LF line ends.
    std::string FormattedLines();

    std::vector<std::unique_ptr<CMapObject>> m_points;
    int m_bShown = 1;
    CString m_strFileName;
    int m_bBound = 0;
    CKivMap* m_pOwner;
};

class CKivTextPointFile : public CKivPointFile {
public:
    using CKivPointFile::CKivPointFile;

    // The base drawing, then the marked point.
    void Draw(CDC* pDC) override;
    // A bold copy of the point's label; null takes the marker away.
    void SetMarkedPoint(const CMapShape* pPoint);
    CMapShape* GetMarkedPoint() const { return m_pMarker.get(); }

protected:
    // The kinds can draw each point as a dot of one colour instead of its
    // mark: whether the point's anchor (without its pointer) lies within 5
    // pixels of the clip box, the dot of +-5 pixels, and its square of +-6
    // pixels invalidated without erasing.
    bool IsAnchorNearClip(CMapShape& point, const CRect& clip) const;
    void DrawDot(CDC* pDC, const CMapShape& point, COLORREF color) const;
    void InvalidateDot(CWnd* pWnd, const CMapShape& point) const;

    std::unique_ptr<CMapShape> m_pMarker;
};

// The extension of a path (after the last '.' of its file name), empty when
// the name has none.
CString PathExtension(const CString& path);
