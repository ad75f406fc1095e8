#pragma once
// The two modal dialogs that narrow a cut-out before it runs, working
// straight on the cut-out's candidates (CCutOutState): CCutOutDetailDlg
// (162) ticks the blocks (only those that reach into the area), and from it
// CCutOutPageDlg (163) ticks the pages of one block. Both show the size and
// the free space in kilobytes. User-interface thread only.

#include "cutoutstate.h"

#include "platform/win/dialog.h"
#include "platform/win/listbox.h"

class CCutOutPageDlg : public CDialog {
public:
    enum { IDD = 163, IDC_PAGES = 1034, IDC_SIZE = 1035, IDC_FREE = 1037, IDC_LABEL = 1038, IDC_NOTE = 1144 };

    CCutOutPageDlg(std::vector<CutPageEntry>& pages, const CKivLayerBlock& block, CWnd* pParent = nullptr);

    // The list's text of a page: its label with the page number and side
    // ("P（12左）", or "P（左）" for a block whose pages show no numbers).
    static CString PageText(const CKivPage& page, BOOL bPageNumbers);

    CString m_strLabel;
    ULONGLONG m_nFreeSpace = 0;
    LONG m_bPaperBook = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_COMMAND_MAP()
    void OnListDblClk();
    // Every tick reaches its page's chosen value as it changes.
    void OnTicksChanged();

private:
    void Recompute();

    std::vector<CutPageEntry>& m_pages;
    const CKivLayerBlock& m_block;
    CCheckListBox m_list;
};

class CCutOutDetailDlg : public CDialog {
public:
    enum { IDD = 162, IDC_BLOCKS = 1030, IDC_PAGES = 1031, IDC_SIZE = 1035, IDC_SAVEDIR = 1036, IDC_FREE = 1037 };

    explicit CCutOutDetailDlg(CCutOutState& state, CWnd* pParent = nullptr);

    LONG m_bPaperBook = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Both end the dialog, but only with a block ticked, or with none
    // that could be.
    void OnOK() override;
    void OnCancel() override;
    DECLARE_COMMAND_MAP()
    void OnPages();
    void OnListDblClk();
    void OnListSelChange();

private:
    // The states from the ticks and the size from the chosen pages; a
    // ticked block without a chosen page gets all of them again.
    void Recompute();

    CCutOutState& m_state;
    CCheckListBox m_list;
};
