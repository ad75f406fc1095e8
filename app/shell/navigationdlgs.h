#pragma once
// The small dialogs with which the user steers the map: whether to ask
// before switching region (272) and the question itself (273), the
// screen magnification (134), the display's size (363), a position typed
// as latitude and longitude (304, modeless), the GPS display (321), and
// the message of a move beyond the map (340, modeless). The document or
// the frame fills their members, runs them and applies what they return.
// User-interface thread only.

#include "navigationvalues.h"

#include "platform/win/dialog.h"

class CKivDoc;

class CAreaChangeDlg : public CDialog {
public:
    enum { IDD = 272, IDC_ASK = 1218, IDC_DONT_ASK = 1219 };
    explicit CAreaChangeDlg(CWnd* pParent = nullptr);

    // In and out: ask before switching.
    BOOL m_bAsk = TRUE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CAreaChangeConfirmDlg : public CDialog {
public:
    enum { IDD = 273, IDC_MESSAGE = 1225, IDC_DONT_ASK_AGAIN = 1220 };
    explicit CAreaChangeConfirmDlg(CWnd* pParent = nullptr);

    // In: the current area cannot show the place at all.
    BOOL m_bCannotShow = FALSE;
    // Out, with IDOK only: the user wants no more questions.
    BOOL m_bDontAskAgain = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CDisplayScaleDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 134, IDC_PERCENT = 1000, IDC_SLIDER = 1010, IDC_HUNDRED = 1011 };
    explicit CDisplayScaleDlg(CWnd* pParent = nullptr);

    // In and out: the magnification in percent, 25..400.
    int m_nPercent = 100;

    // The slider was moved to the position.
    void OnSliderMoved(int nPosition);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter leaves the focus in the edit, which a click on OK takes away:
    // the edit is left first, so that both accept the same percent.
    void OnOK() override;
    void OnHundred();
    // The edit is emptied while it has the focus; left empty it shows the
    // percent again, else its number becomes the percent (OK checks it).
    void OnPercentSetFocus();
    void OnPercentKillFocus();

private:
    // The slider stands at the percent, telling nobody.
    void MoveSlider();
};

class CDisplaySettingDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 363, IDC_INCH = 1108, IDC_MILLIMETRE = 1109, IDC_SIZE = 1115, IDC_UNIT = 1116 };
    explicit CDisplaySettingDlg(CWnd* pParent = nullptr);

    // In: whether a size is set, and the size in its unit; out: the size
    // and unit typed.
    BOOL m_bHasSize = FALSE;
    double m_dSize = 0.0;
    int m_nUnit = kDisplayInch;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnUnitClicked();

private:
    int CheckedUnit() const;
    int m_nShownUnit = kDisplayInch;
};

class CLatLongDlg : public CDialog {
public:
    enum {
        IDD = 304,
        IDC_LAT_SECONDS = 1274,
        IDC_LON_DEGREES = 1275,
        IDC_LON_MINUTES = 1276,
        IDC_LON_SECONDS = 1277,
        IDC_LAT_DEGREES = 1278,
        IDC_LAT_MINUTES = 1279,
        IDC_LAT_HEMISPHERE = 1283,
        IDC_LON_HEMISPHERE = 1284,
    };
    explicit CLatLongDlg(CKivDoc* pDoc);

    using CDialog::Create;
    BOOL Create(CWnd* pParent);

    // The entry the fields show, and the last one that moved the map.
    CLatLongEntry m_entry;
    CLatLongEntry m_lastValid;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "地図表示": moves the map and stays; "終了": hides (the document
    // deletes it when it closes).
    void OnOK() override;
    void OnCancel() override;

private:
    CKivDoc* m_pDoc;
};

class CGpsDispSettingDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 321, IDC_CENTRE = 1275, IDC_MOST_DETAILED = 1299, IDC_SHOW_TRACK = 1300, IDC_TRACK_POINTS = 1301 };
    explicit CGpsDispSettingDlg(CWnd* pParent = nullptr);

    BOOL m_bShowTrack = FALSE;
    UINT m_nTrackPoints = 0;
    BOOL m_bMostDetailed = FALSE;
    BOOL m_bCentre = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnShowTrack();

private:
    void EnableTrackPoints();
};

// "地図の範囲外です。", modeless, shown while a move is refused; centred.
// OK and cancel redraw the parent and close it.
class COutOfRangeDlg : public CDialog {
public:
    enum { IDD = 340 };
    COutOfRangeDlg();

    using CDialog::Create;
    BOOL Create(CWnd* pParent);
    BOOL OnInitDialog() override;

protected:
    void OnOK() override { Close(IDOK); }
    void OnCancel() override { Close(IDCANCEL); }

private:
    void Close(int nResult);
};
