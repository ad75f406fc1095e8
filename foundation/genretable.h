#pragma once
// The genre table: drawing styles keyed by a 64-bit genre code, whose least
// significant byte is the top level of the genre tree. A code without a
// style of its own borrows the style of its nearest ancestor held, and in
// the end the default style under code 0, which the table always holds.
// The program keeps two (the running script's and the wizard's); the
// second-edition control one per script controller, built with the stock
// file's area styles ignored (its Exists, Reset and GetIconID are Contains,
// ResetToDefault and GetMarkNumber here).
// Owned by its maker; user-interface thread only.

#include "foundation/genrestockfile.h"
#include "foundation/genrestyle.h"
#include "platform/core/object.h"

#include <map>
#include <memory>

class CGenreTable : public CObject {
public:
    // Enters the default style and the styles of the stock file under the
    // codes 1, 2, 3 ... in file order. An empty path means the default
    // style only. A stock file that cannot be read leaves the default
    // style only too: a missing file must not keep a document or a script
    // from being made. Its failure is kept for GetLoadError.
    explicit CGenreTable(const CString& stockFilePath,
                         StockAreaStyle areaStyle = StockAreaStyle::fromFile);
    ~CGenreTable() override;
    CGenreTable(const CGenreTable&) = delete;
    CGenreTable& operator=(const CGenreTable&) = delete;

    // A table of copies of every style under the same codes, named to the
    // same stock file for ResetToDefault (which is not read now): what the
    // user edits and either keeps or throws away.
    std::unique_ptr<CGenreTable> Copy() const;

    // Back to the state after construction: the default style and the
    // stock file read again.
    void ResetToDefault();
    // Enters the style under the code (stored in it as well), deleting the
    // style held there before; the table takes ownership.
    void SetAt(CGenreStyle* style, LONGLONG code);
    // Whether the code itself has a style (no fallback).
    BOOL Contains(LONGLONG code) const;
    // Deletes the code's own style; false when it has none. The default
    // style is never removed, so that Lookup always has an answer.
    BOOL Remove(LONGLONG code);

    // The code's style, else its nearest ancestor's, else the default.
    CGenreStyle& Lookup(LONGLONG code) const;
    // The nearest ancestor held: the code modulo 256^k for k = 6 down to 1,
    // where 256^k does not exceed the code; 0 when none is held. A code of
    // more than seven bytes therefore tries its six low bytes first.
    LONGLONG GetParentCode(LONGLONG code) const;

    // The message of the last stock file that could not be read; empty when
    // it was read or none is named.
    const CString& GetLoadError() const { return m_strLoadError; }
    // Every style held, by ascending code (the default first).
    const std::map<LONGLONG, std::unique_ptr<CGenreStyle>>& GetStyles() const { return m_styles; }

    CString& GetName(LONGLONG code) const { return Lookup(code).m_strName; }
    COLORREF& GetTextColor(LONGLONG code) const { return Lookup(code).m_crText; }
    COLORREF& GetLineColor(LONGLONG code) const { return Lookup(code).m_crLine; }
    COLORREF& GetAreaColor(LONGLONG code) const { return Lookup(code).m_crArea; }
    COLORREF& GetBorderColor(LONGLONG code) const { return Lookup(code).m_crBorder; }
    int GetTextStyle(LONGLONG code) const { return Lookup(code).m_nTextStyle; }
    int GetLineStyle(LONGLONG code) const { return Lookup(code).m_nLineStyle; }
    int GetAreaStyle(LONGLONG code) const { return Lookup(code).m_nAreaStyle; }
    int GetBorderStyle(LONGLONG code) const { return Lookup(code).m_nBorderStyle; }
    CString& GetMarkName(LONGLONG code) const { return Lookup(code).m_strMarkName; }
    int GetMarkNumber(LONGLONG code) const { return Lookup(code).m_nMarkNumber; }
    int GetIconSize(LONGLONG code) const { return Lookup(code).m_nIconSize; }
    int GetLineWidth(LONGLONG code) const { return Lookup(code).m_nLineWidth; }
    int GetBorderWidth(LONGLONG code) const { return Lookup(code).m_nBorderWidth; }

private:
    void EnterDefault();
    void LoadStockFile();

    CString m_strStockFilePath;
    StockAreaStyle m_areaStyle;
    CString m_strLoadError;
    std::map<LONGLONG, std::unique_ptr<CGenreStyle>> m_styles;
    // The last code looked up and its style: a script's objects ask for one
    // code after another. Forgotten whenever a style comes or goes.
    mutable LONGLONG m_llLastCode = 0;
    mutable CGenreStyle* m_pLastStyle = nullptr;
};
