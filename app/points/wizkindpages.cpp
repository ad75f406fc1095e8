/*
 * Lays out and runs the wizard's script-mode, data-kind and point pages. On the first two, a radio
 * group is exchanged with a member that GetChoice returns as a zero-based index, and the data-kind
 * page also changes its picture on a click. The point page keeps no mark of its own: title edits,
 * placement clicks and map positions work on the one mark in the wizard's shared previews and
 * repaint the map view when it changes. Its handlers enable the next button only when there is
 * both a title and a position.
 */
#include "wizkindpages.h"

#include "mapviewrefresh.h"
#include "mpswizard.h"
#include "wizardhost.h"
#include "wizardpreviews.h"

#include "app/map/programbitmap.h"
#include "app/overlays/mapshape.h"
#include "platform/win/commandids.h"
#include "platform/win/controltext.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/propertysheet.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

namespace {

constexpr CWizButtons kWizardButtons{ID_WIZBACK, ID_WIZNEXT, IDCANCEL};

// The order gives the stored value: IDC_NEW is 0 and IDC_EDIT is 1. WS_GROUP on the first button
// starts the group DDX_Radio counts through, and the one on the back button ends it.
const CDlgItem kModes[] = {
    {CWizScriptModePage::IDC_NEW, CDlgItem::RadioButton, "新規作成(&N)", WS_GROUP, 0, 0},
    {CWizScriptModePage::IDC_EDIT, CDlgItem::RadioButton, "編集(&E)", 0, 1, 0},
};
const CDlgItem kModeItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "新しいスクリプトを作るときは「新規作成」を、スクリプト、ポイント登録ファイルまたは図形登録ファイルを"
     "編集するときは「編集」を選んでください。",
     0, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::GroupBox, "", 0, 1, 0, 1, 3, CDlgItem::Fill, kModes},
    {ID_WIZBACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 2, 0},
    {ID_WIZNEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 2, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kModeTemplate{CWizScriptModePage::IDD, WIZARD_CAPTION("スクリプトの新規作成・編集"), kModeItems,
                                 {360, 0}};

// The order fixes the kind numbers, from 0 for points to 4 for rectangles, and PictureOf's table
// follows the same order.
const CDlgItem kKinds[] = {
    {CWizDataKindPage::IDC_POINT, CDlgItem::RadioButton, "ポイント", WS_GROUP, 0, 0},
    {CWizDataKindPage::IDC_LINE, CDlgItem::RadioButton, "線", 0, 1, 0},
    {CWizDataKindPage::IDC_AREA, CDlgItem::RadioButton, "面", 0, 2, 0},
    {CWizDataKindPage::IDC_CIRCLE, CDlgItem::RadioButton, "円", 0, 3, 0},
    {CWizDataKindPage::IDC_RECT, CDlgItem::RadioButton, "矩形（四角形）", 0, 4, 0},
};
const CDlgItem kKindItems[] = {
    {IDC_STATIC, CDlgItem::Static, "次に入力するデータの形式を選んでください。", 0, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::GroupBox, "データ形式", 0, 1, 0, 1, 1, CDlgItem::Fill, kKinds},
    {CWizDataKindPage::IDC_PICTURE, CDlgItem::Picture, ":/vstrn98/bitmaps/249", SS_SUNKEN, 1, 1, 1, 2,
     CDlgItem::Center},
    {ID_WIZBACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 2, 0},
    {ID_WIZNEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 2, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kKindTemplate{CWizDataKindPage::IDD, WIZARD_CAPTION("データ形式の選択"), kKindItems};

const CDlgItem kPlacements[] = {
    {CWizPointPage::IDC_LEFT, CDlgItem::RadioButton, "左置き", WS_GROUP, 0, 0},
    {CWizPointPage::IDC_RIGHT, CDlgItem::RadioButton, "右置き", 0, 0, 1},
};
const CDlgItem kPointItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ポイントのタイトルを入力して、地図上の位置をダブルクリックしてください。", 0, 0,
     0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "タイトル：", 0, 1, 0},
    {CWizPointPage::IDC_TITLE, CDlgItem::Edit, "", 0, 1, 1, 1, 2},
    {IDC_STATIC, CDlgItem::GroupBox, "タイトルの位置", 0, 2, 0, 1, 3, CDlgItem::Fill, kPlacements},
    {ID_WIZBACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 3, 0},
    {CWizPointPage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 3, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 2},
};
const CDlgTemplate kPointTemplate{CWizPointPage::IDD, WIZARD_CAPTION("ポイント入力"), kPointItems, {360, 0}};

} // namespace

CWizScriptModePage::CWizScriptModePage(CMPSWizard* pWizard) : CWizPage(kModeTemplate, kWizardButtons, pWizard) {}

void CWizScriptModePage::DoDataExchange(CDataExchange* pDX)
{
    CWizPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_NEW, m_nMode);
}

BEGIN_COMMAND_MAP(CWizDataKindPage, CWizPage)
    ON_BN_CLICKED(CWizDataKindPage::IDC_POINT, OnKind)
    ON_BN_CLICKED(CWizDataKindPage::IDC_LINE, OnKind)
    ON_BN_CLICKED(CWizDataKindPage::IDC_AREA, OnKind)
    ON_BN_CLICKED(CWizDataKindPage::IDC_CIRCLE, OnKind)
    ON_BN_CLICKED(CWizDataKindPage::IDC_RECT, OnKind)
END_COMMAND_MAP()

CWizDataKindPage::CWizDataKindPage(CMPSWizard* pWizard) : CWizPage(kKindTemplate, kWizardButtons, pWizard) {}

void CWizDataKindPage::DoDataExchange(CDataExchange* pDX)
{
    CWizPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_POINT, m_nKind);
}

BOOL CWizDataKindPage::OnInitDialog()
{
    CWizPage::OnInitDialog();
    // Shows the picture for the kind held in m_nKind, as no click has come yet to do it.
    ShowPicture();
    return TRUE;
}

UINT CWizDataKindPage::PictureOf(int nKind)
{
    static constexpr UINT kPictures[] = {249, 1017, 1018, 1019, 1020};
    // An index outside 0 to 4, such as -1 for no choice, falls back to the point picture; 3 gives
    // 1019, the circle.
    return nKind >= 0 && nKind < static_cast<int>(std::size(kPictures)) ? kPictures[nKind] : kPictures[0];
}

void CWizDataKindPage::OnKind()
{
    // m_nKind holds the former kind until the buttons are read back, so this must come before
    // ShowPicture.
    UpdateData(TRUE);
    ShowPicture();
}

void CWizDataKindPage::ShowPicture()
{
    if (auto* picture = qobject_cast<QLabel*>(GetDlgItem(IDC_PICTURE)->GetWidget()))
        picture->setPixmap(QPixmap::fromImage(LoadProgramBitmap(PictureOf(m_nKind))));
}

BEGIN_COMMAND_MAP(CWizPointPage, CWizPage)
    ON_EN_CHANGE(CWizPointPage::IDC_TITLE, OnTitleChange)
    ON_BN_CLICKED(CWizPointPage::IDC_LEFT, OnPlacement)
    ON_BN_CLICKED(CWizPointPage::IDC_RIGHT, OnPlacement)
END_COMMAND_MAP()

CWizPointPage::CWizPointPage(CMPSWizard* pWizard)
    : CWizPage(kPointTemplate, {ID_WIZBACK, IDC_NEXT, IDCANCEL}, pWizard)
{
}

void CWizPointPage::Reset()
{
    EnableItem(IDC_NEXT, FALSE);
    SetDlgItemText(IDC_TITLE, "");
    // Both radio buttons are set by hand, because CheckDlgButton changes one button and does not
    // clear its neighbour.
    CheckDlgButton(IDC_RIGHT, BST_CHECKED);
    CheckDlgButton(IDC_LEFT, BST_UNCHECKED);
}

int CWizPointPage::Placement() const
{
    return IsDlgButtonChecked(IDC_RIGHT) == BST_CHECKED ? CMapMark::kRight : CMapMark::kLeft;
}

void CWizPointPage::OnMapPosition(const CLatLong& position)
{
    const CString title = ItemText(IDC_TITLE);
    if (title.IsEmpty())
        return;
    EnableItem(IDC_NEXT, TRUE);
    // A mark already there is moved and renamed in place, so a second position does not add
    // another mark.
    CMapShape* mark = Previews().m_pMark.get();
    if (!mark) {
        mark = m_pWizard->MakePointMark(position, title);
    } else {
        mark->SetText(title);
        mark->SetPosition(position);
    }
    mark->m_nPlacement = Placement();
    RepaintMapView();
}

void CWizPointPage::OnTitleChange()
{
    const CString title = ItemText(IDC_TITLE);
    // A reference to the owner, not a copied pointer: MakePointMark below has to fill it, and the
    // lines after the branches reach the new mark through it.
    std::unique_ptr<CMapShape>& mark = Previews().m_pMark;
    if (title.IsEmpty()) {
        EnableItem(IDC_NEXT, FALSE);
        if (mark) {
            // An empty title takes the mark off the map, so typing a title again has to make a new
            // one.
            mark.reset();
            RepaintMapView();
        }
        return;
    }
    CLatLong marked;
    if (mark) {
        mark->SetText(title);
    } else if (m_pWizard->GetHost()->GetMarkPosition(&marked)) {
        // With no mark yet, the host's marked position serves if it has one, so the title may be
        // typed after the position was chosen.
        m_pWizard->MakePointMark(marked, title);
    } else {
        EnableItem(IDC_NEXT, FALSE);
        return;
    }
    mark->m_nPlacement = Placement();
    EnableItem(IDC_NEXT, TRUE);
    RepaintMapView();
}

void CWizPointPage::OnPlacement()
{
    // Before a mark exists the choice just stays in the buttons, where Placement reads it once a
    // mark is made.
    if (CMapShape* mark = Previews().m_pMark.get()) {
        mark->m_nPlacement = Placement();
        RepaintMapView();
    }
}
