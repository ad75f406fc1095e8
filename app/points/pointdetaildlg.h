#pragma once
// CPointDetailDialog: the modeless dialog 169 that edits one registered
// point of the registration dialog: title, genre, memo, text side, label
// position with leader line, hyperlink, and the position by double-clicking
// the map. Every change shows on the map at once; OK keeps the values and
// tells the registration dialog whether the point changed, Cancel restores
// the point as it was. The registration dialog owns the object and opens
// one at a time. User-interface thread only.

#include "custompointfile.h"

#include "platform/win/combobox.h"
#include "platform/win/dialog.h"

#include <functional>
#include <memory>

class CPointRegisterDialog;
class IPointHost;

class CPointDetailDialog : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 169,
        IDC_GENRE_EDIT = 1021,
        IDC_TITLE = 1053,
        IDC_GENRE = 1054,
        IDC_LEADER = 1058,
        IDC_RIGHT = 1059,
        IDC_LEFT = 1060,
        IDC_LINK = 1063,
        IDC_POSITION = 1066,
        IDC_MEMO = 1080,
        IDC_LINK_EDIT = 1101,
    };

    CPointDetailDialog(CPointRegisterDialog* pRegister, IPointHost* pHost);
    ~CPointDetailDialog() override;

    // Opens the dialog on the point of the file.
    BOOL Create(CKivCustomPointFile* pFile, CPointRecord* pPoint, CWnd* pParent);
    // A double click on the map: with the first flag bit (Shift) the label
    // moves there with its leader line on, else the point moves there.
    void OnMapDoubleClick(UINT nFlags, const CLatLong& position);
    // Whether the point differs from the copy in anything the user edits.
    static BOOL HasChanged(const CPointRecord& point, const CPointRecord& copy);
    // Runs the work (a save of the file) on the point as it was before the
    // edit, which only OK keeps, and gives the point the edit back after.
    BOOL WithPointAsItWas(const std::function<BOOL()>& work);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Apply();
    void Restore();
    void Close(BOOL bChanged);
    void InvalidatePoint();
    void ShowPosition();
    void OnGenreEdit();
    void OnGenreChosen();
    void OnLinkEdit();
    void OnLinkCheck();

    CPointRegisterDialog* m_pRegister;
    IPointHost* m_pHost;
    CKivCustomPointFile* m_pFile = nullptr;
    CPointRecord* m_pPoint = nullptr;
    std::unique_ptr<CPointRecord> m_pCopy;
    CLatLong m_position;
    CLatLong m_labelPosition;
    CString m_strTitle;
    int m_bLeader = 0;
    int m_bLink = 0;
    CString m_strLinkTarget;
    CString m_strLinkLocation;
    CString m_strMemo;
    // 0: "右置き", 1: "左置き"; -1, neither checked, for a label centred
    // on its point, which keeps that placement until a side is chosen.
    int m_nSide = -1;
    CComboBox m_genreBox;
    // Whether the genre box holds the person's choice: a genre the file's
    // list lacks shows as "no genre" and stays the point's until then.
    bool m_bGenreChosen = false;
    // Changes are applied once the controls are filled.
    bool m_bReady = false;
};
