/*
 * Runs a single add of a bookmark, from the choice of a target to the new place in the list.
 * OnInitDialog takes a snapshot of the view and proposes each target that is available; a later
 * proposal takes the check mark and the edit box from an earlier one. The user's edits are kept
 * per target in m_titles, and OnOK builds the place for m_nTarget and hands it to the list. Run
 * must set the folder command first, since OnOK adds there.
 */
#include "bookmarkadddlg.h"

#include "bookmarklist.h"

#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"

using platform::text::Cp932Literal;

namespace {

const CDlgItem kTargets[] = {
    {CBookmarkAddDlg::IDC_TARGET_MAP, CDlgItem::RadioButton, "現在表示している地図", WS_GROUP, 0, 0},
    {CBookmarkAddDlg::IDC_TARGET_POINT, CDlgItem::RadioButton, "右クリックで指定した位置", 0, 1, 0},
    {CBookmarkAddDlg::IDC_TARGET_TEXT, CDlgItem::RadioButton, "選択した文字データ", 0, 2, 0},
    {CBookmarkAddDlg::IDC_TARGET_SCRIPT, CDlgItem::RadioButton, "現在開いているスクリプトファイル", 0, 3, 0},
};
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "登録するもの", 0, 0, 0, 1, 3, CDlgItem::Fill, kTargets},
    {IDC_STATIC, CDlgItem::Static, "タイトル(&T):", 0, 1, 0},
    // Room for the title it proposes for the map: the area's title and the
    // page's two.
    {CBookmarkAddDlg::IDC_TITLE, CDlgItem::Edit, "", WS_GROUP, 1, 1, 1, 2, CDlgItem::Fill, {}, nullptr, {220, 0}},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 2, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kTemplate{CBookmarkAddDlg::IDD, "ﾌﾞｯｸﾏｰｸに追加", kItems, {280, 0}};

// Button IDs are computed as the first ID plus the target, so the four IDs must stay consecutive
// and in the order of Target: text is 1293 + 2 = 1295.
constexpr int kFirstTarget = CBookmarkAddDlg::IDC_TARGET_MAP;
constexpr int kLastTarget = CBookmarkAddDlg::IDC_TARGET_SCRIPT;

// The title numbered by the item counter, or by the next number up that no
// bookmark's title has: a number given back by a deleted bookmark is taken
// again without the counter growing, and the points added after it would
// all be proposed under one name.
CString NumberedTitle(const CBookmarkList& list, const char* lpszFormat)
{
    CString title;
    // With a counter of 5 and the titles "Point #5" and "Point #6" taken, the result is "Point
    // #7".
    for (UINT number = list.GetItemCounter();; ++number) {
        title.Format(lpszFormat, static_cast<int>(number));
        if (!list.HasTitle(title))
            return title;
    }
}

} // namespace

BEGIN_COMMAND_MAP(CBookmarkAddDlg, CDialog)
    ON_EN_CHANGE(IDC_TITLE, OnTitleChange)
    ON_BN_CLICKED(IDC_TARGET_MAP, OnTargetMap)
    ON_BN_CLICKED(IDC_TARGET_POINT, OnTargetPoint)
    ON_BN_CLICKED(IDC_TARGET_TEXT, OnTargetText)
    ON_BN_CLICKED(IDC_TARGET_SCRIPT, OnTargetScript)
END_COMMAND_MAP()

CBookmarkAddDlg::CBookmarkAddDlg(CBookmarkList* pList, IPlaceHost* pDoc)
    : CDialog(kTemplate), m_pList(pList), m_pDoc(pDoc)
{
}

int CBookmarkAddDlg::Run(UINT nFolderCmd, CWnd* pParent)
{
    m_nFolderCmd = nFolderCmd;
    // While this is -1, OnTitleChange stores nothing, so a change of the edit box before the first
    // proposal is ignored.
    m_nTarget = -1;
    m_pParentWnd = pParent;
    return static_cast<int>(DoModal());
}

BOOL CBookmarkAddDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_view = m_pDoc->GetCurrentView();
    m_titles[targetMap] = CString(Cp932Literal("【").c_str()) + m_view.titles[0] + Cp932Literal("】").c_str() +
                          m_view.titles[1] + m_view.titles[2];
    for (int id = kFirstTarget; id <= kLastTarget; ++id)
        GetDlgItem(id)->EnableWindow(FALSE);
    Propose(targetMap);

    const CBookmarkList::Candidate& candidate = m_pList->GetCandidate();
    if (!m_view.scriptPath.IsEmpty()) {
        // A script opened through the file dialog has a native path.
        m_titles[targetScript] = platform::files::FileNameOf(m_view.scriptPath);
        Propose(targetScript);
    }
    // An offer of 3 proposes the point and then the text, which wins the check mark; the point's
    // button is then disabled again below.
    if ((candidate.offer & 1) && candidate.hasClickPoint) {
        m_titles[targetPoint] = NumberedTitle(*m_pList, Cp932Literal("地点 #%d").c_str());
        Propose(targetPoint);
    }
    if (candidate.offer & 2) {
        m_titles[targetText] = candidate.title;
        if (m_titles[targetText].IsEmpty())
            m_titles[targetText] = NumberedTitle(*m_pList, "Point #%d");
        Propose(targetText);
        GetDlgItem(IDC_TARGET_POINT)->EnableWindow(FALSE);
    }
    // MakeItem reads the positions from the same candidate later, so this may end the offer but
    // must not clear them.
    m_pList->ClearCandidateOffer();
    GetDlgItem(IDC_TITLE)->SetFocus();
    return FALSE;
}

void CBookmarkAddDlg::Propose(int nTarget)
{
    GetDlgItem(kFirstTarget + nTarget)->EnableWindow(TRUE);
    // Set before the text, because filling the edit box raises OnTitleChange, which writes into
    // the title of m_nTarget; with the old value it would overwrite another target's title.
    m_nTarget = nTarget;
    CheckRadioButton(kFirstTarget, kLastTarget, kFirstTarget + nTarget);
    SetDlgItemText(IDC_TITLE, m_titles[nTarget]);
}

void CBookmarkAddDlg::ChooseTarget(int nTarget)
{
    m_nTarget = nTarget;
    SetDlgItemText(IDC_TITLE, m_titles[nTarget]);
}

void CBookmarkAddDlg::OnTitleChange()
{
    if (m_nTarget >= 0)
        GetDlgItemText(IDC_TITLE, m_titles[m_nTarget]);
}

// The result belongs to the caller and is null when no target is chosen. A point and a text differ
// only in which position of the candidate they take.
CPlaceItem* CBookmarkAddDlg::MakeItem() const
{
    const CBookmarkList::Candidate& candidate = m_pList->GetCandidate();
    switch (m_nTarget) {
    case targetMap:
        return new CLocationPlace(m_pDoc, m_view.centre.latitude, m_view.centre.longitude, m_view.layerScale,
                                  m_view.areaCode);
    case targetPoint:
        return new CPointPlace(m_pDoc, m_pList->GetLayer(), candidate.clickPoint.latitude,
                               candidate.clickPoint.longitude, m_view.layerScale, m_view.areaCode);
    case targetText:
        return new CPointPlace(m_pDoc, m_pList->GetLayer(), candidate.position.latitude,
                               candidate.position.longitude, m_view.layerScale, m_view.areaCode);
    case targetScript:
        return new CScriptPlace(m_pDoc, m_view.scriptPath);
    default:
        return nullptr;
    }
}

void CBookmarkAddDlg::OnOK()
{
    CString title;
    GetDlgItemText(IDC_TITLE, title);
    if (CPlaceItem* item = MakeItem()) {
        item->SetTitle(title);
        // A negative number means the list did not take the item, so it is still owned here.
        const int number = m_pList->AddItem(m_nFolderCmd, item);
        if (number < 0)
            delete item;
        else if (m_nTarget == targetPoint || m_nTarget == targetText)
            m_pList->JumpTo(ID_BOOKMARK_FIRST_ITEM + static_cast<UINT>(number));
    }
    m_view = CPlaceView();
    EndDialog(IDOK);
}
