/*
 * Edits one point in place while the map shows it, and keeps a copy to fall back on. Create takes
 * the copy and tells the host which point is under edit; OnInitDialog loads the point into members
 * and controls, after which control handlers and map double clicks write through to the live
 * point. m_bReady holds Apply back until the controls are filled. OnOK goes back to the copy,
 * applies the dialog's values once and compares the two; OnCancel just goes back to the copy. Both
 * end in Close, which lets go of the point and reports to the registration dialog.
 */
#include "pointdetaildlg.h"

#include "genredlgs.h"
#include "pointhost.h"
#include "pointregisterdlg.h"

#include "app/map/kivmap.h"
#include "platform/text/cp932.h"
#include "platform/win/controltext.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"

using platform::text::Cp932Literal;

namespace {

// The order of the two buttons gives m_nSide its meaning, since DDX_Radio counts from the button
// that carries WS_GROUP: right is 0, left is 1. OnInitDialog and Apply rely on this order.
const CDlgItem kSideItems[] = {
    {CPointDetailDialog::IDC_RIGHT, CDlgItem::RadioButton, "右置き", WS_GROUP, 0, 0},
    {CPointDetailDialog::IDC_LEFT, CDlgItem::RadioButton, "左置き", 0, 0, 1},
};
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "位置", 0, 0, 0},
    {CPointDetailDialog::IDC_POSITION, CDlgItem::Static, "", 0, 0, 1, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "タイトル", 0, 1, 0},
    {CPointDetailDialog::IDC_TITLE, CDlgItem::Edit, "", 0, 1, 1, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "ジャンル", 0, 2, 0},
    {CPointDetailDialog::IDC_GENRE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST, 2, 1, 1, 2},
    {CPointDetailDialog::IDC_GENRE_EDIT, CDlgItem::PushButton, "編集 ...", 0, 2, 3},
    {IDC_STATIC, CDlgItem::GroupBox, "文字の位置", 0, 3, 0, 1, 2, CDlgItem::Fill, kSideItems},
    {CPointDetailDialog::IDC_LEADER, CDlgItem::CheckBox, "引出線付表示", WS_GROUP, 3, 2, 1, 2},
    {CPointDetailDialog::IDC_LINK, CDlgItem::CheckBox, "ﾊｲﾊﾟｰﾘﾝｸを有効にする", 0, 4, 0, 1, 3},
    {CPointDetailDialog::IDC_LINK_EDIT, CDlgItem::PushButton, "編集...", 0, 4, 3},
    {IDC_STATIC, CDlgItem::Static, "ﾒﾓ欄", 0, 5, 0},
    {CPointDetailDialog::IDC_MEMO, CDlgItem::Edit, "", ES_MULTILINE, 5, 1, 2, 3},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 7, 2, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 7, 3},
};
const CDlgTemplate kTemplate{CPointDetailDialog::IDD, "登録ﾃﾞｰﾀの詳細", kItems, {360, 0}};

} // namespace

// The memo box has no entry here and the link box goes to OnLinkCheck, so what is entered in those
// two reaches the point with the next Apply, at the latest the one in OnOK.
BEGIN_COMMAND_MAP(CPointDetailDialog, CDialog)
    ON_BN_CLICKED(CPointDetailDialog::IDC_RIGHT, Apply)
    ON_BN_CLICKED(CPointDetailDialog::IDC_LEFT, Apply)
    ON_EN_CHANGE(CPointDetailDialog::IDC_TITLE, Apply)
    ON_CBN_SELCHANGE(CPointDetailDialog::IDC_GENRE, OnGenreChosen)
    ON_BN_CLICKED(CPointDetailDialog::IDC_LEADER, Apply)
    ON_BN_CLICKED(CPointDetailDialog::IDC_GENRE_EDIT, OnGenreEdit)
    ON_BN_CLICKED(CPointDetailDialog::IDC_LINK_EDIT, OnLinkEdit)
    ON_BN_CLICKED(CPointDetailDialog::IDC_LINK, OnLinkCheck)
END_COMMAND_MAP()

CPointDetailDialog::CPointDetailDialog(CPointRegisterDialog* pRegister, IPointHost* pHost)
    : CDialog(kTemplate), m_pRegister(pRegister), m_pHost(pHost)
{
}

CPointDetailDialog::~CPointDetailDialog()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CPointDetailDialog::Create(CKivCustomPointFile* pFile, CPointRecord* pPoint, CWnd* pParent)
{
    // These members are set before the window is made because OnInitDialog runs inside
    // CDialog::Create and reads them. The registration dialog opens the same object again for the
    // next point, so the copy is taken anew here.
    m_pFile = pFile;
    m_pPoint = pPoint;
    m_pCopy = std::make_unique<CPointRecord>(*pPoint);
    m_pHost->SetPointUnderEdit(pPoint);
    return CDialog::Create(IDD, pParent);
}

void CPointDetailDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Check(pDX, IDC_LEADER, m_bLeader);
    DDX_Check(pDX, IDC_LINK, m_bLink);
    DDX_Text(pDX, IDC_MEMO, m_strMemo);
    DDX_Radio(pDX, IDC_RIGHT, m_nSide);
}

BOOL CPointDetailDialog::OnInitDialog()
{
    m_strTitle = m_pPoint->GetTitle();
    m_nSide = m_pPoint->m_nPlacement == CMapMark::kLeft ? 1 : m_pPoint->m_nPlacement == CMapMark::kRight ? 0 : -1;
    m_position = m_pPoint->GetPosition();
    m_bLeader = m_pPoint->GetLabelPosition(&m_labelPosition);
    m_bLink = m_pPoint->GetLinkFlag();
    m_strLinkTarget = m_pPoint->GetLinkTarget();
    m_strLinkLocation = m_pPoint->GetLinkLocation();
    m_strMemo = m_pPoint->GetMemo();
    // The controls are filled before their notifications are heard.
    m_genreBox.SubclassDlgItem(IDC_GENRE, this);
    FillGenreBox(m_genreBox, m_pFile->m_genres, m_pPoint->m_nGenre);
    m_bGenreChosen = false;
    // Putting the title into its edit box can fire the change notification that leads to Apply.
    // With the flag down, Apply returns at once instead of reading half-filled controls back into
    // the point.
    m_bReady = false;
    CDialog::OnInitDialog();
    ShowPosition();
    GetDlgItem(IDC_LINK_EDIT)->EnableWindow(m_bLink);
    m_bReady = true;
    return TRUE;
}

void CPointDetailDialog::InvalidatePoint()
{
    if (CKivMap* map = m_pHost->GetPointMap(); map && map->GetSafeHwnd())
        m_pPoint->Invalidate(map, map);
}

void CPointDetailDialog::ShowPosition() { SetDlgItemText(IDC_POSITION, FormatLatLongDms(m_position)); }

// Writes the dialog's state to the live point. The point is invalidated before the change, where
// it was drawn, and again after it, where it is drawn now; without the first call the old drawing
// would stay on the map.
void CPointDetailDialog::Apply()
{
    if (!m_pPoint || !m_bReady)
        return;
    UpdateData(TRUE);
    InvalidatePoint();
    if (m_bGenreChosen)
        m_pPoint->m_nGenre = SelectedGenreCode(m_genreBox, m_pFile->m_genres);
    m_pPoint->SetTitle(m_strTitle);
    m_pPoint->SetPosition(m_position);
    // With -1 neither button is checked and the point keeps the placement it has; 0 writes right
    // and 1 writes left.
    if (m_nSide >= 0)
        m_pPoint->m_nPlacement = m_nSide == 0 ? CMapMark::kRight : CMapMark::kLeft;
    m_pPoint->SetLabelPosition(m_bLeader, m_labelPosition);
    // The point's title doubles as the link title while the link is on, and the link title is
    // emptied when it is off. The registration list picks the row's picture by that link title.
    m_pPoint->SetLink(m_bLink, m_strLinkTarget, m_strLinkLocation, m_bLink ? m_strTitle : CString());
    m_pPoint->SetMemo(m_strMemo);
    m_pPoint->ShowLinkStyle();
    InvalidatePoint();
}

void CPointDetailDialog::OnGenreChosen()
{
    m_bGenreChosen = true;
    Apply();
}

// Changes the position or the label position directly, without going through Apply. The members
// are set along with the point, because the next Apply writes both positions from them and would
// otherwise undo the double click.
void CPointDetailDialog::OnMapDoubleClick(UINT nFlags, const CLatLong& position)
{
    if (!m_pPoint)
        return;
    InvalidatePoint();
    if (nFlags & 1) {
        m_labelPosition = position;
        m_pPoint->SetLabelPosition(1, position);
        if (!m_bLeader) {
            m_bLeader = 1;
            // The box has to be checked too: Apply reads it back into m_bLeader, and an unchecked
            // box would switch the leader line off again.
            CheckDlgButton(IDC_LEADER, BST_CHECKED);
        }
    } else {
        m_position = position;
        m_pPoint->SetPosition(position);
        ShowPosition();
    }
    InvalidatePoint();
}

void CPointDetailDialog::OnLinkCheck()
{
    GetDlgItem(IDC_LINK_EDIT)->EnableWindow(IsDlgButtonChecked(IDC_LINK) == BST_CHECKED);
}

void CPointDetailDialog::OnLinkEdit()
{
    // The editor works on copies, so leaving it without OK keeps the link as it was. New strings
    // wait in the members until the next Apply.
    CString target = m_strLinkTarget;
    CString location = m_strLinkLocation;
    if (m_pHost->EditHyperlink(target, location)) {
        m_strLinkTarget = target;
        m_strLinkLocation = location;
    }
}

void CPointDetailDialog::OnGenreEdit()
{
    CGenreEditDialog dialog(m_pFile, this);
    dialog.SetProtectedGenre(TRUE, SelectedGenreCode(m_genreBox, m_pFile->m_genres));
    if (dialog.DoModal() != IDOK)
        return;
    // The genres are the file's, not this point's: they stay whether the
    // edit of the point ends with OK or Cancel, and the point as it was
    // falls back to no genre, as every point does, when its genre went.
    if (!m_pFile->FindGenre(m_pCopy->m_nGenre))
        m_pCopy->m_nGenre = 0;
    // This call sets points whose genre was deleted to genre 0, the edited one included, so the
    // genre box is refilled after it and not before.
    m_pRegister->OnGenresEdited(m_pPoint);
    FillGenreBox(m_genreBox, m_pFile->m_genres, m_pPoint->m_nGenre);
    // The refilled box shows where the point stands now.
    m_bGenreChosen = true;
}

// Assigns the contents into the same object, so the pointers that the file and the list rows hold
// stay valid. Redrawing is left to the caller.
void CPointDetailDialog::Restore() { *m_pPoint = *m_pCopy; }

// With title A at opening and B typed since, the work sees A, and the destructor of the local
// object puts B back, also when the work throws. The edited state is captured before Restore
// overwrites it.
BOOL CPointDetailDialog::WithPointAsItWas(const std::function<BOOL()>& work)
{
    if (!m_pPoint || !m_pCopy)
        return work();
    // The edit comes back however the work ends, and the map draws it
    // again where a paint under the work's dialogs drew the point as it was.
    struct EditBack {
        CPointDetailDialog& dialog;
        const CPointRecord edited;
        ~EditBack()
        {
            dialog.InvalidatePoint();
            *dialog.m_pPoint = edited;
            dialog.InvalidatePoint();
        }
    } back{*this, *m_pPoint};
    Restore();
    return work();
}

// Coordinates are compared exactly, so the smallest move counts as a change. The link title is not
// compared, as it follows from the title and the link flag.
BOOL CPointDetailDialog::HasChanged(const CPointRecord& point, const CPointRecord& copy)
{
    CLatLong label, copyLabel;
    const int mode = point.GetLabelPosition(&label);
    const int copyMode = copy.GetLabelPosition(&copyLabel);
    return point.m_nGenre != copy.m_nGenre || point.GetTitle().str() != copy.GetTitle().str() ||
           point.GetPosition().latitude != copy.GetPosition().latitude ||
           point.GetPosition().longitude != copy.GetPosition().longitude ||
           point.m_nPlacement != copy.m_nPlacement || mode != copyMode || label.latitude != copyLabel.latitude ||
           label.longitude != copyLabel.longitude || point.GetLinkFlag() != copy.GetLinkFlag() ||
           point.GetLinkTarget() != copy.GetLinkTarget() || point.GetLinkLocation() != copy.GetLinkLocation() ||
           point.GetMemo() != copy.GetMemo();
}

void CPointDetailDialog::Close(BOOL bChanged)
{
    // The pointer is cleared first, so a notification that arrives while the window goes down
    // finds no point and Apply returns. The registration dialog hears of the end last, when the
    // window is gone.
    m_pPoint = nullptr;
    m_pCopy.reset();
    DestroyWindow();
    m_pRegister->OnDetailClosed(bChanged);
}

void CPointDetailDialog::OnOK()
{
    UpdateData(TRUE);
    // A target made of blanks counts as missing. The test runs before anything is restored, so a
    // refused OK leaves the dialog open with the edit intact.
    CString target = m_strLinkTarget;
    target.Trim();
    if (m_bLink && target.IsEmpty()) {
        ::MessageBox(GetSafeHwnd(),
                   Cp932Literal("ﾊｲﾊﾟｰﾘﾝｸが有効になっていますが、ﾘﾝｸ先のﾌｧｲﾙ/URLが設定されていません。\r\n"
                                "ﾊｲﾊﾟｰﾘﾝｸの設定を無効にするか、ﾘﾝｸ先のﾌｧｲﾙ/URLを指定してください。")
                       .c_str(),
                   Cp932Literal("ｳﾞｨｽﾄﾗｰﾉ98").c_str(), MB_OK);
        return;
    }
    m_pHost->SetPointUnderEdit(nullptr);
    // Starting from the copy, Apply lays the dialog's present values over it, so a value changed
    // and then changed back counts as no change. HasChanged is evaluated before Close clears the
    // two pointers it needs.
    Restore();
    Apply();
    Close(HasChanged(*m_pPoint, *m_pCopy));
}

void CPointDetailDialog::OnCancel()
{
    m_pHost->SetPointUnderEdit(nullptr);
    InvalidatePoint();
    Restore();
    InvalidatePoint();
    Close(FALSE);
}
