#pragma once
// The search's tool bars of the main frame: CSearchKeywordBar, a search
// kind and a keyword whose Enter starts the search (command 41115), and
// CInternetGenreBar, the internet genre whose marks the map shows. Members
// of the main frame; user-interface thread only.

#include "flattoolbars.h"
#include "ownerdrawcombo.h"

#include "app/search/searchtypes.h"
#include "platform/gdi/font.h"
#include "platform/win/combobox.h"

#include <memory>
#include <vector>

class CInternetGenreList;
class QObject;

enum : UINT { ID_SEARCH_START = 41115, ID_SEARCH_CONDITIONS = 32855 };

class CSearchKeywordBar : public CKoruFlatToolBar {
    DECLARE_COMMAND_MAP()
public:
    enum { IDC_ITEM = 45001, IDC_KEYWORD = 45002 };

    CSearchKeywordBar();
    ~CSearchKeywordBar() override;

    // The combo boxes in the bar's first and third places.
    BOOL Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID, const char* lpszTitle = nullptr) override;

    // The kinds by name, each with its number; the first selected.
    void SetSearchKinds(const std::vector<SearchCodeItem>& kinds);
    // Selects the kind (else the first), lists the history and puts the
    // keyword into the edit.
    void SetState(LONG nKind, const std::vector<CString>& history, const CString& keyword);
    // The selected kind's number; 0 without one.
    LONG GetSearchKind() const;
    CString GetKeyword() const;
    std::vector<CString> GetHistory() const;
    // The keyword joins the list unless it is there already; an empty one
    // does not.
    void AddKeywordToHistory();

    // Enter in the keyword box: the search starts (command 41115 to the
    // frame) when the keyword is not empty and no search dialog is open.
    void OnEnter();

    CComboBox m_itemCombo;
    CComboBox m_keywordCombo;

private:
    // The bars' display mode changed: the bar measures itself again.
    void OnTextModeChanged();

    CFont m_font;
    std::unique_ptr<QObject> m_pEnterFilter;
    std::unique_ptr<QObject> m_pCloseFilter;
};

// The internet genre bar: "＜全ジャンル＞" (0) and the area's genres. In
// mode 1 the whole list may not be chosen and the box goes back to the
// current genre.
class CInternetGenreBar : public CKoruFlatToolBar {
    DECLARE_COMMAND_MAP()
public:
    enum { IDC_GENRE = 45000 };

    CInternetGenreBar();
    ~CInternetGenreBar() override;

    BOOL Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID, const char* lpszTitle = nullptr) override;
    // Genres by name, each with its number; nSelect chosen.
    void SetGenres(const std::vector<SearchCodeItem>& genres, int nSelect, int nMode);
    // A choice of the user's: refused (the current genre shown again) for
    // the whole list in mode 1, else the current genre. The current genre.
    // The document's internet genre layer takes the genre and, while
    // shown, its marks again.
    int ChooseGenre(int nIndex);
    int GetCurrentGenre() const { return m_nCurrent; }
    // The box shows the layer's genre.
    void SyncSelection();
    // The bar is drawn again when the layer was shown or hidden since.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Its first item ("＜全ジャンル＞") drawn without a background.
    COwnerDrawCombo m_genreCombo;

protected:
    void OnMove(int x, int y) override;

private:
    void OnGenreChosen();
    CInternetGenreList* GenreList() const;

    CFont m_font;
    std::unique_ptr<QObject> m_pCloseFilter;
    int m_nMode = 0;
    int m_nCurrent = 0;
    BOOL m_bDrawnShown = FALSE;
};
