#pragma once
// The dialogs of the internet links of a place: the confirmation before
// the program connects to a URL (176), and the modeless list of a place's
// URLs (175), from which the user opens one. User-interface thread only.

#include "platform/win/dialog.h"
#include "platform/win/listbox.h"

#include <array>
#include <functional>

class CUrlConfirmDlg : public CDialog {
public:
    enum { IDD = 176, IDC_DONT_ASK = 1081, IDC_NAME = 1082, IDC_URL = 1085 };
    explicit CUrlConfirmDlg(CWnd* pParent = nullptr);

    // In: the name and the URL ("＜url＞" as the document gives it); out
    // on IDOK: whether the user asked not to be asked again. The check box
    // is not shown, so the answer stays FALSE.
    CString m_strName;
    CString m_strUrl;
    BOOL m_bDontAsk = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CUrlListDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 175, IDC_LIST = 303 };
    static constexpr int kEntryCount = 50;
    // Opens the link of the chosen line.
    using Connect = std::function<void(const CString& title, const CString& url)>;

    CUrlListDlg();

    // Made modeless; the owner opens the entries.
    BOOL Create(Connect connect, CWnd* pParent);
    void Clear();
    // Entry n shows the text and opens the URL; an index outside 0..49 is
    // ignored. The list keeps its links: the owner's link table is
    // rebuilt for every link menu, which may be opened while the list is.
    void SetEntry(const CString& text, const CString& url, int n);
    CListBox& GetList() { return m_list; }
    // Shows the entries up to the first empty one, the first chosen; an
    // open window shows the entries set since it opened.
    void FillList();

protected:
    BOOL OnInitDialog() override;
    // OK or a double click opens the chosen line's link (nothing when no
    // line is chosen); both, and Cancel, end the window.
    void OnOK() override;
    void OnCancel() override;
    void OnDoubleClick();

private:
    struct Entry {
        CString text;
        CString url;
    };
    std::array<Entry, kEntryCount> m_entries;
    Connect m_connect;
    CListBox m_list;
};
