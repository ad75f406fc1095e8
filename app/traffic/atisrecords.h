#pragma once
// The records of the decoded traffic information, one per congestion,
// regulation, car park or notice: where each lies on the map (a stretch of
// a link's shape from the link database, or a point inside a secondary
// mesh), its colour and mark size, the time of the update, its stored form
// in the stored-data file (the list writes the class, the record its
// fields), and the texts of its pop-up. Positions are degrees.
// User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/object.h"
#include "platform/core/cstring.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CAtisDatabase;
class CAtisDocument;
class CAtisJamDlg;
class CAtisParkingDlg;
class CAtisRegulationDlg;
class CAtisRegulation2Dlg;
class CArchive;

// The time of the update as the record was decoded: the fields of a
// SYSTEMTIME that the stored form keeps (the day of the week and the
// milliseconds are neither stored nor shown). Stored as 16-bit values; all
// but the year fit a byte.
struct CAtisTime {
    WORD wYear = 0;
    BYTE bMonth = 0, bDay = 0, bHour = 0, bMinute = 0, bSecond = 0;
};

// What the records of one list share, held once by the list and handed to
// a record when it shows its pop-up: the document the pop-ups open over and
// the list's pop-ups (one window per kind, refreshed for each record).
// Ten thousand records each keeping these would cost more room than their
// own fields.
struct CAtisPopups {
    CAtisDocument* pDoc = nullptr;
    CAtisJamDlg* pJamDlg = nullptr;
    CAtisRegulationDlg* pRegulationDlg = nullptr;
    CAtisRegulation2Dlg* pRegulation2Dlg = nullptr;
    CAtisParkingDlg* pParkingDlg = nullptr;
};

// The local time now.
CAtisTime AtisLocalTime();

// The stored form keeps every number in 32 bits (the time in 16); in
// memory each field takes the width its decoded values have, as an update
// puts ten thousand records into memory touched for the first time, which
// costs more than the decoding. A stored value its field cannot hold marks
// the file as damaged (CArchiveException).
class CAtisItem : public CObject {
public:
    // Stores colour before mark size, and the time without the day of the
    // week and the milliseconds.
    void Serialize(CArchive& ar) override;
    // Fills and shows the record's pop-up; notices have none.
    virtual void ShowPopup(const CAtisPopups& popups) = 0;
    // Drops the computed polyline (made again when needed).
    virtual void FreeShape() = 0;

    DWORD m_dwWord1 = 0;
    LONG m_nMeshCode = 0;
    COLORREF m_color = 0;
    CAtisTime m_time;
    SHORT m_nMarkSize = 0;
    BYTE m_nType = 0;
};

// Congestion (types 0x01-0x03 and, with an extended length, 0x21-0x23).
class CAtisJam : public CAtisItem {
public:
    void Serialize(CArchive& ar) override;
    void ShowPopup(const CAtisPopups& popups) override;
    void FreeShape() override;

    // 0 general road, 1 urban expressway, 2 intercity expressway.
    int GetRoadClass() const;
    // The stretch of the link the record covers, made from the link
    // database and the map on first use: none when the link has no shape
    // or the stretch lies off it; one point for a length of 0.
    const std::vector<CLatLong>& GetShape(CAtisDatabase* pDatabase, CAtisDocument* pDoc);
    // The length in 50-metre units that the drawing used, the measured link
    // for a length of 255 (the stored length stays 255); 0 before drawing.
    DWORD GetComputedLength() const { return m_pShape ? m_pShape->computedLength : 0; }

    static CString GetLevelText(DWORD level);
    // "終端まで", "区間 未計測", "約 %d m" or "約 %.1f Km" for a length in
    // 50-metre units.
    static CString GetLengthText(DWORD length);

    BYTE m_nJamType = 0;
    BYTE m_nLevel = 0;
    BYTE m_nStart = 0;   // 50-metre units from the start of the link
    BYTE m_nLength = 0;  // 50-metre units; 255 to the end of the link
    WORD m_nLinkNo = 0;  // 12 bits
    WORD m_nExtendedLength = 0;

private:
    struct Shape {
        std::vector<CLatLong> points;
        DWORD computedLength = 0;
    };
    void MakeShape(CAtisDatabase* pDatabase, CAtisDocument* pDoc, Shape& shape) const;

    // Null until drawn: a record that is never drawn keeps no shape.
    std::unique_ptr<Shape> m_pShape;
};

// Regulations (types 0x04-0x06, and 0x13-0x15 with a description and place
// names).
class CAtisRegulation : public CAtisJam {
public:
    void Serialize(CArchive& ar) override;
    void ShowPopup(const CAtisPopups& popups) override;

    static CString GetRegulationText(DWORD code);
    static CString GetCauseText(DWORD code);
    // The smaller of the regulation's and the cause's icon codes.
    static DWORD GetIconCode(DWORD regulation, DWORD cause);
    static CString GetEndTimeText(DWORD hour, DWORD minute);
    bool HasPlaceNames() const { return m_nType >= 0x13 && m_nType <= 0x15; }

    BYTE m_nRegulation = 0;
    BYTE m_nCause = 0;
    BYTE m_nEndHour = 255;
    BYTE m_nEndMinute = 0;
    DWORD m_nIconCode = 0;

    const CString& GetDescription() const { return PlaceText(0); }  // 12 characters
    const CString& GetPlace() const { return PlaceText(1); }        // 3 characters
    const CString& GetUpstream() const { return PlaceText(2); }     // 6 characters
    const CString& GetDownstream() const { return PlaceText(3); }   // 6 characters
    void SetPlaceTexts(CString description, CString place, CString upstream, CString downstream);

private:
    using PlaceTexts = std::array<CString, 4>;
    const CString& PlaceText(size_t index) const;

    // Most regulations come without a description and place names: the
    // four texts live behind one pointer that stays null while all are
    // empty, so those records cost no allocation and little room.
    std::unique_ptr<PlaceTexts> m_pPlaceTexts;
};

// Car parks (type 0x12).
class CAtisParking : public CAtisItem {
public:
    void Serialize(CArchive& ar) override;
    void ShowPopup(const CAtisPopups& popups) override;
    void FreeShape() override {}

    CLatLong GetPosition() const;
    static CString GetStatusText(DWORD status);
    static DWORD GetStatusIcon(DWORD status);
    // The caption of the pop-up, with the free spaces or the occupancy.
    CString GetTitle() const;

    BYTE m_nStatus = 0;
    BYTE m_nRateFlag = 0;  // 1: the number is an occupancy in percent
    BYTE m_nNumber = 127;  // 127: no count given
    WORD m_nX = 0, m_nY = 0;  // within the mesh
    WORD m_nIconId = 0;
    CString m_strName;
};

// A whole administrator message or notice.
class CAtisNotice : public CAtisItem {
public:
    void Serialize(CArchive& ar) override;
    void ShowPopup(const CAtisPopups&) override {}
    void FreeShape() override {}

    BYTE m_nKind = 0;
    BYTE m_nCategory = 0;
    CString m_strIssuer;
    CString m_strText;  // lines separated by line feeds
};
