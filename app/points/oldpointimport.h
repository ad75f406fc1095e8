#pragma once
// CKivOldPointImport: the places of the older product, read from its
// compound file: "index.txt" names the data sets, each set's folder holds
// "index.txt" with its categories and "data.txt" with the place records,
// each scrambled with the product's key. The geographic dictionary chooses
// the set, the category, the single place and the look; the document draws
// and hit-tests the list like its other point lists. User-interface thread
// only.

#include "pointfile.h"

#include <vector>

// One place: the link part's first string holds its category's name.
class CKivOldPoint : public CMapLinkMarkEx {
public:
    CKivOldPoint(const CLatLong& position, const CString& title, int nShapeKind, int bLink, const CString& target,
                 const CString& location, const CString& linkTitle, int nCategory, const CString& second,
                 const CString& third, int nSecondNumber, const CString& linkText);

    const CString& GetTitle() const { return m_named.m_strText; }
    const CString& GetCategoryName() const { return m_strTitle; }

    int m_nCategory;
    CString m_strSecond;
    CString m_strThird;
    int m_nSecondNumber;
    CString m_strLinkText;
};

// Where the program's configuration keeps the older product's record key:
// a string value below HKEY_LOCAL_MACHINE's program key.
inline constexpr const char* kOldPointKeyPath = "\\OldPoints";
inline constexpr const char* kOldPointKeyValue = "RecordKey";
// The configured key; empty when none is configured.
CString ConfiguredOldPointKey();

struct OldCategory {
    int code = 0;
    CString name;
};

class CKivOldPointImport : public CKivTextPointFile {
public:
    static constexpr int kModeMarks = 1;
    static constexpr int kModeDots = 2;
    // Longer records are taken for damage.
    static constexpr int kMaxRecord = 4095;

    using CKivTextPointFile::CKivTextPointFile;

    // The set whose index line is numbered nSet + 1, from the container;
    // 0 (and no container) when it cannot be read or no key is known.
    // Damage in the place records ends the reading with the places read so
    // far.
    int Load() override;
    CMapObject* ParseLine(const CString&) override { return nullptr; }
    int FormatLine(CString&, CMapObject*) override { return 0; }
    int Remove(CMapObject* pPoint) override;
    int RemoveAll() override;
    void Draw(CDC* pDC) override;
    void ForEachPoint(CWnd* pWnd) override;
    CMapObject* FindNextAt(CPoint point, CWnd* pWnd, int& nPosition, int bFromTail) override;

    int Reload(const CString& containerPath, int nSet);
    // One record of nLength bytes, unscrambled in place; null when it holds
    // no title and position.
    virtual CKivOldPoint* ParseRecord(CString& record, int nLength);

    // The older product's 16-character record key; Load takes the
    // configured one (ConfiguredOldPointKey) when none was set.
    void SetRecordKey(const CString& key) { m_strRecordKey = key; }

    int m_nDisplayMode = kModeMarks;
    // 1: only the selected place is drawn, invalidated and hit; any other
    // value: all places.
    int m_bSingle = 1;
    std::vector<OldCategory> m_aCategories;
    int m_nCategoryFilter = 0;
    CString m_strContainerPath;
    int m_nSet = 0;
    CKivOldPoint* m_pSelected = nullptr;

protected:
    bool IsFindable(const CMapObject& point) const override;

private:
    // The places that Draw and ForEachPoint look at.
    std::vector<CKivOldPoint*> Shown() const;
    int LoadSet();

    CString m_strRecordKey;
};
