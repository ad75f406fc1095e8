#pragma once
// CAtisInfoSheet: the traffic information's settings sheet "設定" with its
// communication (374), display (375) and modem (376) pages. The caller
// points it at a settings record and, when there is a map, at the titles of
// the map's palettes, loads the pages from the record, runs the sheet and,
// on OK, saves the pages back, which also rewrites the access-point list.
// Cancel leaves the record and the list file as they were.
// The sheet and its pages live for one modal run; user-interface thread
// only.

#include "kivtapiline.h"

#include "foundation/contentssettings.h"
#include "platform/win/combobox.h"
#include "platform/win/edit.h"
#include "platform/win/propertysheet.h"

#include <memory>
#include <vector>

class CAtisCommPage : public CPropertyPage {
public:
    enum {
        IDD = 374,
        IDC_CONNECT = 1018,
        IDC_ID = 1007,
        IDC_PASSWORD = 1008,
        IDC_ID_LABEL = 1010,
        IDC_PASSWORD_LABEL = 1011,
        IDC_ACCESS_GROUP = 1038,
        IDC_ACCESS_POINT = 1039,
        IDC_ADD = 1040,
        IDC_DELETE = 1042,
    };

    CAtisCommPage();

    // Writes the access points to the list file when they changed; FALSE
    // when it cannot. The list usually lies with the map book, which may
    // be read-only: an unchanged list is left alone.
    BOOL WriteAccessPoints() const;

    CString m_strAtisId;
    CString m_strAtisPassword;
    CString m_strNiftyId;
    CString m_strNiftyPassword;
    CString m_strAccessPoint;  // the number of the chosen line
    CString m_strAccessPointList;
    int m_nConnectCode = 0;
    std::vector<CString> m_accessPoints;

protected:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChangeConnect();
    void OnSelChangeAccessPoint();
    void OnAdd();
    void OnDelete();
    DECLARE_COMMAND_MAP()

private:
    std::vector<CString> m_readAccessPoints;  // as the list file held them
    // Shows the id and password of the dial method, enabled as it allows.
    void UpdateControls();
    // Keeps what the edits hold as the id and password of the dial method.
    void StoreEdits();
    void CollectAccessPoints();

    CComboBox m_connect;
    CComboBox m_access;
    CEdit m_id;
    CEdit m_password;
};

class CAtisDisplayPage : public CPropertyPage {
public:
    enum {
        IDD = 375,
        IDC_ICON = 1020,
        IDC_PALETTE_CHANGE = 1021,
        IDC_PALETTE = 1022,
        IDC_LINE_WIDTH = 1046,
        IDC_DATA_LOAD = 1049,
    };

    CAtisDisplayPage();

    int m_nIconSize = 0;
    int m_nPaletteChange = 0;
    BOOL m_bDataLoad = TRUE;
    int m_nPalette = 0;
    int m_nLineWidth = 2;
    // The map's palette titles; none offers the fixed palettes.
    const std::vector<CString>* m_pPaletteTitles = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChangeIcon();
    void OnSelChangePalette();
    void OnSelChangeLineWidth();
    void OnPaletteChange();
    void OnDataLoad();
    DECLARE_COMMAND_MAP()

private:
    CComboBox m_icon;
    CComboBox m_palette;
    CComboBox m_lineWidth;
};

class CAtisModemPage : public CPropertyPage {
public:
    enum { IDD = 376, IDC_MODEM = 1024, IDC_LOCATION = 1025, IDC_MODEM_PROPERTIES = 1026, IDC_DIALING_PROPERTIES = 1014 };

    CAtisModemPage();
    ~CAtisModemPage() override;

    int m_nModemId = 0;

protected:
    BOOL OnInitDialog() override;
    void OnSelChangeModem();
    void OnModemProperties();
    void OnDialingProperties();
    DECLARE_COMMAND_MAP()

private:
    std::unique_ptr<CKivTapiLine> m_pLine;
};

class CAtisInfoSheet : public CPropertySheet {
public:
    explicit CAtisInfoSheet(CWnd* pParent = nullptr);

    void LoadFromSettings();
    // FALSE when the access points could not be written.
    BOOL SaveToSettings();

    AtisSettings* m_pSettings = nullptr;
    const std::vector<CString>* m_pPaletteTitles = nullptr;

    CAtisCommPage m_commPage;
    CAtisDisplayPage m_displayPage;
    CAtisModemPage m_modemPage;
};
