/*
 * Runs the address search window: it takes the typed address, has the parent window look it up and
 * shows the answer. Search waits for the parent's reply to UM_ADDRESS_SEARCH and passes it to
 * ShowResult. That either explains the failure or fills the fields, keeps the place in m_place and
 * posts a copy to the parent, which reads it later.
 */
#include "addresssearchdlg.h"

#include "foundation/arcmsec.h"
#include "foundation/dmstext.h"
#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/edit.h"
#include "platform/win/messagebox.h"
#include "platform/win/messages.h"

#include <cstdlib>
#include <memory>

using platform::text::Cp932Literal;

namespace {

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

using Dlg = CAddressSearchDlg;

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "住所", 0, 0, 0},
    {Dlg::IDC_ADDRESS, CDlgItem::Edit, "", 0, 0, 1, 1, 3},
    {Dlg::IDC_SEARCH, CDlgItem::DefPushButton, "検索", 0, 0, 4},
    {IDC_STATIC, CDlgItem::Static, "緯度", 0, 1, 0},
    {Dlg::IDC_LATITUDE, CDlgItem::Edit, "", ES_READONLY, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "経度", 0, 1, 2},
    {Dlg::IDC_LONGITUDE, CDlgItem::Edit, "", ES_READONLY, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "結果", 0, 2, 0},
    {Dlg::IDC_RESULT, CDlgItem::Edit, "", ES_READONLY, 2, 1, 1, 3},
    {IDCANCEL, CDlgItem::PushButton, "閉じる", 0, 2, 4},
};
const CDlgTemplate kTemplate{Dlg::IDD, "住所検索", kItems, {360, 0}};

} // namespace

BEGIN_COMMAND_MAP(CAddressSearchDlg, CDialog)
    ON_BN_CLICKED(IDC_SEARCH, Search)
END_COMMAND_MAP()

CAddressSearchDlg::CAddressSearchDlg() : CDialog(kTemplate, nullptr) {}

BOOL CAddressSearchDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL CAddressSearchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_address.SubclassDlgItem(IDC_ADDRESS, this);
    m_address.LimitText(kMaxAddress);
    m_result.SubclassDlgItem(IDC_RESULT, this);
    return TRUE;
}

void CAddressSearchDlg::SetAddressText(const char* lpszText) { SetDlgItemText(IDC_ADDRESS, lpszText); }

void CAddressSearchDlg::SetResultText(const char* lpszText, BOOL bSelectAll)
{
    SetDlgItemText(IDC_RESULT, lpszText);
    // The edit is attached only in OnInitDialog; before that there is no window to select in.
    if (bSelectAll && m_result.GetSafeHwnd())
        m_result.SetSel(0, -1);
}

// Gives degrees/minutes/seconds with one decimal: 35.5 becomes "35/30/0.0".
CString CAddressSearchDlg::AngleText(double degrees)
{
    const LONG milliseconds = DegreesToMsec(degrees);
    CDms dms = MsecToDms(std::abs(milliseconds));
    // Has to run before the degrees and minutes are formatted, as it may change them: 59.97
    // seconds would otherwise round to 60.0 beside an unraised minute.
    const double seconds = CarryTenthSeconds(dms);
    CString text;
    text.Format("%2d/%2d/%3.1f", static_cast<int>(milliseconds < 0 ? -dms.degrees : dms.degrees),
                static_cast<int>(dms.minutes), seconds);
    return text;
}

void CAddressSearchDlg::Search()
{
    // Cleared before the checks, so that an empty address or a missing reply leaves no earlier
    // result standing.
    SetDlgItemText(IDC_RESULT, "");
    SetDlgItemText(IDC_LATITUDE, "");
    SetDlgItemText(IDC_LONGITUDE, "");
    CString address;
    GetDlgItemText(IDC_ADDRESS, address);
    CWnd* parent = GetParent();
    if (address.IsEmpty() || !parent)
        return;
    CWnd* button = GetDlgItem(IDC_SEARCH);
    button->EnableWindow(FALSE);
    // The call returns only when the parent has answered, so it may be given the address of a
    // local string. The reply is deleted here: the parent must return a record made with new, or
    // 0.
    const std::unique_ptr<AddressSearchResult> result(reinterpret_cast<AddressSearchResult*>(
        parent->SendMessage(UM_ADDRESS_SEARCH, reinterpret_cast<WPARAM>(&address), 0)));
    if (result)
        ShowResult(*result);
    // Reached only after ShowResult, so the button stays disabled while a message box is open.
    button->EnableWindow(TRUE);
}

void CAddressSearchDlg::ShowResult(const AddressSearchResult& result)
{
    const char* message = nullptr;
    switch (result.status) {
    case kAddressWhole:
    case kAddressShortened:
        break;
    case kAddressAmbiguousCity:
        message = "指定された市区町村名は複数の都道府県に存在するため位置を特定できません\n都道府県名から入力してください";
        break;
    case kAddressNoCity:
        message = "市区町村が見つからないか地図の範囲外です";
        break;
    // Takes kAddressNoTown and whatever other status may come.
    default:
        message = "町・大字名が見つかりません";
        break;
    }
    if (message) {
        AfxMessageBox(Text(message));
        SetResultText(Text(" 該当なし"), FALSE);
        // Nothing is posted on failure, and m_place keeps the last place found.
        return;
    }
    SetDlgItemText(IDC_LATITUDE, AngleText(result.latitude));
    // Longitudes west of -30 degrees are shown counted on eastwards: -170 appears as 190. This
    // concerns the text only; m_place below takes the unshifted value.
    SetDlgItemText(IDC_LONGITUDE, AngleText(result.longitude < -30.0 ? result.longitude + 360.0 : result.longitude));
    SetResultText(result.name, TRUE);
    m_place.name = result.name;
    const CLatLong folded(result.latitude, result.longitude);
    m_place.latitude = folded.latitude;
    m_place.longitude = folded.longitude;
    // The message owns its copy: this window may be gone before it is read,
    // and the frame too, which takes the copy over when it reads it.
    if (CWnd* parent = GetParent())
        ::PostMessageWithRecord(parent->GetSafeHwnd(), UM_SHOW_PLACE, 0, std::make_unique<SearchPlace>(m_place));
}
