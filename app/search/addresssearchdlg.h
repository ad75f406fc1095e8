#pragma once
// CAddressSearchDlg: the modeless dialog "住所検索" (dialog 217) that looks
// a typed address up through the main frame (message 0x491), shows the
// place's latitude, longitude and matched address, and has the frame move
// the map there (message 0x41E with a record of its own). Whatever the
// search finds wrong is told in a message box. The main frame owns one
// object and makes its window on demand. User-interface thread only.

#include "searchtypes.h"

#include "platform/win/dialog.h"
#include "platform/win/edit.h"

class CAddressSearchDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 217,
        IDC_ADDRESS = 1030,
        IDC_LATITUDE = 1031,
        IDC_LONGITUDE = 1032,
        IDC_RESULT = 1033,
        IDC_SEARCH = 1034,
    };
    // The address edit takes at most this many characters.
    static constexpr int kMaxAddress = 500;

    CAddressSearchDlg();

    using CDialog::Create;
    BOOL Create(CWnd* pParent);

    void SetAddressText(const char* lpszText);
    // With bSelectAll the whole result is selected and scrolled to its end.
    void SetResultText(const char* lpszText, BOOL bSelectAll);
    // Looks up the address in the edit, as the search button does.
    void Search();
    // Tells or shows what an address search found; a found place is sent
    // to the parent to be shown.
    void ShowResult(const AddressSearchResult& result);

    // "%2d/%2d/%3.1f" of an angle (degrees), the seconds carried so that
    // "60.0" never shows.
    static CString AngleText(double degrees);

    BOOL OnInitDialog() override;

protected:
    void OnOK() override { Search(); }
    void OnCancel() override { DestroyWindow(); }

private:
    CEdit m_address;
    CEdit m_result;
    SearchPlace m_place;
};
