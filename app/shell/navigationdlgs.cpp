/*
 * Builds the navigation dialogs from static item tables and carries values between their controls
 * and the public members that a caller fills before and reads after. The magnification, position
 * and GPS dialogs do this through DoDataExchange; the region and display size dialogs read and
 * write their controls by hand in OnInitDialog and OnOK. Some members already change while the
 * user is still working, so they count as a result only after IDOK. The position dialog instead
 * acts on the document itself and stays open after OK.
 */
#include "navigationdlgs.h"

#include "gpsstationtable.h"
#include "kivdoc.h"

#include "foundation/numbertext.h"
#include "platform/text/cp932.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

namespace {

using platform::text::Cp932Literal;

// ---------------------------------------------------------------------------
// Templates

const CDlgItem kAreaChangeItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "マップサーバスクリプト等の緯度経度の情報を持つファイルを開く場合、現在表示されている地域を切り替えた方がより詳細な"
     "地図で表示できる場合があります。その時、確認メッセージを出しますか？",
     0, 0, 0, 1, 2},
    {CAreaChangeDlg::IDC_ASK, CDlgItem::RadioButton, "はい  （確認メッセージを出す）", WS_GROUP, 1, 0, 1, 2},
    {CAreaChangeDlg::IDC_DONT_ASK, CDlgItem::RadioButton, "いいえ（確認メッセージは出さず、自動で切り替える）", 0, 2,
     0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 3, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 1},
};
const CDlgTemplate kAreaChangeTemplate{CAreaChangeDlg::IDD, "地域の切り換え", kAreaChangeItems, {360, 0}};

// The message is empty here because OnInitDialog picks one of two texts. The "いいえ" button carries
// IDCANCEL, so a refusal comes back as a cancel and does not pass through OnOK, where the check
// box is read.
const CDlgItem kAreaChangeConfirmItems[] = {
    {CAreaChangeConfirmDlg::IDC_MESSAGE, CDlgItem::Static, "", 0, 0, 0, 1, 2},
    {CAreaChangeConfirmDlg::IDC_DONT_ASK_AGAIN, CDlgItem::CheckBox, "以後、このﾒｯｾ-ｼﾞは表示しない", WS_GROUP, 1, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "はい", WS_GROUP, 2, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "いいえ", 0, 2, 1, 1, 1, CDlgItem::Left},
};
const CDlgTemplate kAreaChangeConfirmTemplate{CAreaChangeConfirmDlg::IDD, "地域切り替えの確認",
                                              kAreaChangeConfirmItems, {360, 0}};

// The slider tells the dialog of each move once it ends: dragging the
// thumb leaves the value until the thumb is released.
QWidget* MakeScaleSlider(CWnd* pDlgWnd, QWidget* pParent)
{
    auto* slider = new QSlider(Qt::Horizontal, pParent);
    // These ends match the DDV_MinMaxInt limits in DoDataExchange, so change both together.
    // QSlider holds a value set from code within them.
    slider->setRange(25, 400);
    slider->setTickInterval(25);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setSingleStep(5);
    slider->setPageStep(25);
    slider->setTracking(false);
    // The factory is handed a plain CWnd, so the cast rests on this function standing only in the
    // table of CDisplayScaleDlg.
    auto* dialog = static_cast<CDisplayScaleDlg*>(pDlgWnd);
    // valueChanged also fires when code sets the value, which is why MoveSlider blocks it. The
    // connection ends with the slider; the lambda keeps a bare dialog pointer, which must stay
    // valid until then.
    QObject::connect(slider, &QSlider::valueChanged, slider, [dialog](int value) { dialog->OnSliderMoved(value); });
    return slider;
}

const CDlgItem kDisplayScaleItems[] = {
    {CDisplayScaleDlg::IDC_SLIDER, CDlgItem::Custom, "", 0, 0, 0, 1, 3, CDlgItem::Fill, {}, MakeScaleSlider},
    {CDisplayScaleDlg::IDC_PERCENT, CDlgItem::Edit, "", WS_GROUP, 1, 0},
    {IDC_STATIC, CDlgItem::Static, "%", 0, 1, 1},
    {CDisplayScaleDlg::IDC_HUNDRED, CDlgItem::PushButton, "100%", 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 2, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kDisplayScaleTemplate{CDisplayScaleDlg::IDD, "画面表示倍率の変更", kDisplayScaleItems, {300, 0}};

const CDlgItem kDisplaySettingItems[] = {
    {CDisplaySettingDlg::IDC_INCH, CDlgItem::RadioButton,
     "ディスプレイ画面のサイズをインチで指定（小数点以下１桁まで）", WS_GROUP, 0, 0, 1, 3},
    {CDisplaySettingDlg::IDC_MILLIMETRE, CDlgItem::RadioButton,
     "ディスプレイ画面の横幅をmm(ﾐﾘﾒｰﾄﾙ)で指定（整数のみ）", 0, 1, 0, 1, 3},
    {CDisplaySettingDlg::IDC_SIZE, CDlgItem::Edit, "", WS_GROUP, 2, 0},
    {CDisplaySettingDlg::IDC_UNIT, CDlgItem::Static, "インチ", 0, 2, 1},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 3, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 2},
};
const CDlgTemplate kDisplaySettingTemplate{CDisplaySettingDlg::IDD, "ﾃﾞｨｽﾌﾟﾚｲの設定", kDisplaySettingItems};

// The hemisphere boxes are exchanged by text, not by index, so their lines must stay the same
// strings that LatLongEntryOf writes and LatLongOfEntry compares with.
const CDlgItem kLatLongItems[] = {
    {CLatLongDlg::IDC_LAT_HEMISPHERE, CDlgItem::ComboBox, "北緯\n南緯", CBS_DROPDOWNLIST | WS_GROUP, 0, 0},
    {CLatLongDlg::IDC_LAT_DEGREES, CDlgItem::Edit, "", 0, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "度", 0, 0, 2},
    {CLatLongDlg::IDC_LAT_MINUTES, CDlgItem::Edit, "", 0, 0, 3},
    {IDC_STATIC, CDlgItem::Static, "分", 0, 0, 4},
    {CLatLongDlg::IDC_LAT_SECONDS, CDlgItem::Edit, "", 0, 0, 5},
    {IDC_STATIC, CDlgItem::Static, "秒", 0, 0, 6},
    {CLatLongDlg::IDC_LON_HEMISPHERE, CDlgItem::ComboBox, "東経\n西経", CBS_DROPDOWNLIST | WS_GROUP, 1, 0},
    {CLatLongDlg::IDC_LON_DEGREES, CDlgItem::Edit, "", 0, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "度", 0, 1, 2},
    {CLatLongDlg::IDC_LON_MINUTES, CDlgItem::Edit, "", 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "分", 0, 1, 4},
    {CLatLongDlg::IDC_LON_SECONDS, CDlgItem::Edit, "", 0, 1, 5},
    {IDC_STATIC, CDlgItem::Static, "秒", 0, 1, 6},
    {IDOK, CDlgItem::DefPushButton, "地図表示", WS_GROUP, 2, 3, 1, 2},
    {IDCANCEL, CDlgItem::PushButton, "終了", 0, 2, 5, 1, 2},
};
const CDlgTemplate kLatLongTemplate{CLatLongDlg::IDD, "緯度経度指定", kLatLongItems};

const CDlgItem kGpsDispSettingItems[] = {
    {CGpsDispSettingDlg::IDC_CENTRE, CDlgItem::CheckBox, "現在位置を中心に表示", WS_GROUP, 0, 0, 1, 3},
    {CGpsDispSettingDlg::IDC_MOST_DETAILED, CDlgItem::CheckBox, "常に最大縮尺地図で表示", 0, 1, 0, 1, 3},
    {CGpsDispSettingDlg::IDC_SHOW_TRACK, CDlgItem::CheckBox, "軌跡を表示する", 0, 2, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "最新から", 0, 3, 0},
    {CGpsDispSettingDlg::IDC_TRACK_POINTS, CDlgItem::Edit, "", 0, 3, 1},
    {IDC_STATIC, CDlgItem::Static, "ﾎﾟｲﾝﾄ [0-1000]までを表示 ", 0, 3, 2},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 4, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 2},
};
const CDlgTemplate kGpsDispSettingTemplate{CGpsDispSettingDlg::IDD, "GPS 表示の設定", kGpsDispSettingItems};

const CDlgItem kOutOfRangeItems[] = {
    {IDC_STATIC, CDlgItem::Static, "地図の範囲外です。", 0, 0, 0},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 0, 1, 1, CDlgItem::HCenter},
};
const CDlgTemplate kOutOfRangeTemplate{COutOfRangeDlg::IDD, "ｴﾗｰ", kOutOfRangeItems};

// Read-only leaves the number visible and still readable by DDX_Text. A null window, or a widget
// that is no QLineEdit, is passed over silently.
void SetEditReadOnly(CWnd* pEdit, bool readOnly)
{
    if (auto* edit = pEdit ? qobject_cast<QLineEdit*>(pEdit->GetWidget()) : nullptr)
        edit->setReadOnly(readOnly);
}

} // namespace

// ---------------------------------------------------------------------------
// Region switch setting and question

CAreaChangeDlg::CAreaChangeDlg(CWnd* pParent) : CDialog(kAreaChangeTemplate, pParent) {}

BOOL CAreaChangeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // CheckRadioButton works on the whole id range from first to last, so the ids of the two
    // buttons must stay adjacent.
    CheckRadioButton(IDC_ASK, IDC_DONT_ASK, m_bAsk ? IDC_ASK : IDC_DONT_ASK);
    return TRUE;
}

void CAreaChangeDlg::OnOK()
{
    // With neither button checked, m_bAsk keeps the value the caller gave it.
    if (IsDlgButtonChecked(IDC_ASK))
        m_bAsk = TRUE;
    else if (IsDlgButtonChecked(IDC_DONT_ASK))
        m_bAsk = FALSE;
    CDialog::OnOK();
}

CAreaChangeConfirmDlg::CAreaChangeConfirmDlg(CWnd* pParent) : CDialog(kAreaChangeConfirmTemplate, pParent) {}

BOOL CAreaChangeConfirmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MESSAGE,
                   Cp932Literal(m_bCannotShow ? "このポイントは、地図を切り替えないと表示できません。地域を切り替えますか？"
                                              : "このポイントは、地図を切り替えるとより詳細な地図で表示できます。地域を"
                                                "切り替えますか？")
                       .c_str());
    return TRUE;
}

void CAreaChangeConfirmDlg::OnOK()
{
    // The box is read while the dialog still stands, before the base class ends it. After a cancel
    // the member keeps its earlier value.
    m_bDontAskAgain = IsDlgButtonChecked(IDC_DONT_ASK_AGAIN) != 0;
    CDialog::OnOK();
}

// ---------------------------------------------------------------------------
// Magnification

BEGIN_COMMAND_MAP(CDisplayScaleDlg, CDialog)
    ON_BN_CLICKED(IDC_HUNDRED, OnHundred)
    ON_EN_SETFOCUS(IDC_PERCENT, OnPercentSetFocus)
    ON_EN_KILLFOCUS(IDC_PERCENT, OnPercentKillFocus)
END_COMMAND_MAP()

CDisplayScaleDlg::CDisplayScaleDlg(CWnd* pParent) : CDialog(kDisplayScaleTemplate, pParent) {}

void CDisplayScaleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The slider is written on loading but not read on saving: the edit alone supplies the
    // percent. A typed 500 thus reaches the range check below, where the slider could only offer
    // 400.
    if (!pDX->m_bSaveAndValidate)
        DDX_Slider(pDX, IDC_SLIDER, m_nPercent);
    DDX_Text(pDX, IDC_PERCENT, m_nPercent);
    DDV_MinMaxInt(pDX, m_nPercent, 25, 400);
}

void CDisplayScaleDlg::OnOK()
{
    // An edit still empty from gaining the focus must be filled again before DDX_Text reads it.
    // With a percent of 100, clicking into the edit and pressing Enter first puts "100" back, and
    // that is what gets accepted.
    OnPercentKillFocus();
    CDialog::OnOK();
}

void CDisplayScaleDlg::OnSliderMoved(int nPosition)
{
    // The member follows the slider at once, without waiting for OK. The edit must follow too,
    // since saving takes the percent from its text.
    m_nPercent = nPosition;
    SetDlgItemInt(IDC_PERCENT, static_cast<UINT>(m_nPercent));
}

void CDisplayScaleDlg::OnHundred()
{
    m_nPercent = 100;
    SetDlgItemInt(IDC_PERCENT, static_cast<UINT>(m_nPercent));
    // The edit was set by hand above because this move is silent and does not reach OnSliderMoved.
    MoveSlider();
}

// m_nPercent stays untouched here, so OnPercentKillFocus can bring the old number back when
// nothing is typed.
void CDisplayScaleDlg::OnPercentSetFocus() { SetDlgItemText(IDC_PERCENT, ""); }

void CDisplayScaleDlg::OnPercentKillFocus()
{
    CString text;
    GetDlgItemText(IDC_PERCENT, text);
    // The typed number is taken as it is, even outside 25..400, and left for OK to refuse.
    // SaturatedAtoi holds a very long number at the end of the int range, so it cannot wrap round
    // into a valid percent.
    if (text.IsEmpty())
        SetDlgItemInt(IDC_PERCENT, static_cast<UINT>(m_nPercent));
    else
        m_nPercent = SaturatedAtoi(text.view());
    MoveSlider();
}

void CDisplayScaleDlg::MoveSlider()
{
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(IDC_SLIDER)->GetWidget())) {
        // Without the blocker a typed 500 would move the slider to its end at 400, and
        // OnSliderMoved would write 400 over both the member and the edit, hiding the wrong entry
        // from the range check.
        const QSignalBlocker quiet(slider);
        slider->setValue(m_nPercent);
    }
}

// ---------------------------------------------------------------------------
// Display size

BEGIN_COMMAND_MAP(CDisplaySettingDlg, CDialog)
    ON_BN_CLICKED(IDC_INCH, OnUnitClicked)
    ON_BN_CLICKED(IDC_MILLIMETRE, OnUnitClicked)
END_COMMAND_MAP()

CDisplaySettingDlg::CDisplaySettingDlg(CWnd* pParent) : CDialog(kDisplaySettingTemplate, pParent) {}

int CDisplaySettingDlg::CheckedUnit() const
{
    // Inches are the fallback: they also apply when neither button is checked.
    return IsDlgButtonChecked(IDC_MILLIMETRE) ? kDisplayMillimetre : kDisplayInch;
}

BOOL CDisplaySettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_nShownUnit must name the unit of the text now in the edit, because OnUnitClicked converts
    // from it. Without a size the dialog starts in inches with an empty edit.
    m_nShownUnit = m_bHasSize ? m_nUnit : kDisplayInch;
    CheckRadioButton(IDC_INCH, IDC_MILLIMETRE, m_nShownUnit == kDisplayMillimetre ? IDC_MILLIMETRE : IDC_INCH);
    CString size;
    if (m_bHasSize)
        size.Format(m_nShownUnit == kDisplayMillimetre ? "%3.0lf" : "%2.1lf", m_dSize);
    SetDlgItemText(IDC_SIZE, size);
    SetDlgItemText(IDC_UNIT, Cp932Literal(m_nShownUnit == kDisplayMillimetre ? "ｍｍ" : "インチ").c_str());
    return TRUE;
}

void CDisplaySettingDlg::OnUnitClicked()
{
    const int unit = CheckedUnit();
    // A click on the button that is already checked changes nothing; converting again would treat
    // inches as millimetres or the reverse.
    if (unit != m_nShownUnit) {
        CString text;
        GetDlgItemText(IDC_SIZE, text);
        // A text outside the range of its old unit converts to an empty string, so the edit is
        // then cleared.
        if (!text.IsEmpty())
            SetDlgItemText(IDC_SIZE, unit == kDisplayInch ? MillimetresToInchText(text) : InchToMillimetresText(text));
        m_nShownUnit = unit;
    }
    SetDlgItemText(IDC_UNIT, Cp932Literal(unit == kDisplayMillimetre ? "ｍｍ" : "インチ").c_str());
}

void CDisplaySettingDlg::OnOK()
{
    CString text;
    GetDlgItemText(IDC_SIZE, text);
    const int unit = CheckedUnit();
    double size = 0.0;
    // The members are written only once the check has passed. On a problem the dialog stays open
    // with the text as typed, and the caller's values are still in place.
    if (const char* problem = CheckDisplaySize(text, unit, &size)) {
        AfxMessageBox(Cp932Literal(problem).c_str());
        return;
    }
    m_dSize = size;
    m_nUnit = unit;
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// Latitude and longitude

namespace {

// The seconds typed are refused unless they are a number, and one in
// range, with the framework's messages, as the degrees and minutes are
// unless they are whole numbers.
void DDV_Seconds(CDataExchange* pDX, int nIDC)
{
    // On loading, the DDX_Text below would write the local 0.0 over the seconds already shown.
    if (!pDX->m_bSaveAndValidate)
        return;
    // This number serves the check alone and is dropped. The entry keeps the seconds as text,
    // which LatLongOfEntry parses again.
    double seconds = 0.0;
    DDX_Text(pDX, nIDC, seconds);
    DDV_MinMaxDouble(pDX, seconds, -kSecondsLimit, kSecondsLimit);
}

} // namespace

// The document is not owned and is used without a null test from OnInitDialog to OnCancel, so it
// must exist for as long as the dialog does. The parent window comes later, with Create.
CLatLongDlg::CLatLongDlg(CKivDoc* pDoc) : CDialog(kLatLongTemplate, nullptr), m_pDoc(pDoc) {}

BOOL CLatLongDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL CLatLongDlg::OnInitDialog()
{
    CRect client;
    // The position comes from m_lastPos; the rectangle is needed for the call only and then
    // dropped. If the call fails, the fields start from a default CLatLong.
    if (m_pDoc->GetCenterLatLong(client))
        m_entry = LatLongEntryOf(m_pDoc->m_lastPos);
    else
        m_entry = LatLongEntryOf(CLatLong());
    // A first entry that is refused needs something to go back to. Both entries must be set before
    // the base call, which loads the fields from m_entry.
    m_lastValid = m_entry;
    CDialog::OnInitDialog();
    m_pDoc->UpdateAllViews(nullptr);
    return TRUE;
}

void CLatLongDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_LAT_HEMISPHERE, m_entry.latitudeHemisphere);
    DDX_CBString(pDX, IDC_LON_HEMISPHERE, m_entry.longitudeHemisphere);
    DDX_Text(pDX, IDC_LAT_DEGREES, m_entry.latitudeDegrees);
    DDX_Text(pDX, IDC_LAT_MINUTES, m_entry.latitudeMinutes);
    DDX_Text(pDX, IDC_LON_DEGREES, m_entry.longitudeDegrees);
    DDX_Text(pDX, IDC_LON_MINUTES, m_entry.longitudeMinutes);
    // As in MFC, a DDV call belongs right behind the DDX call of its own field, because it acts on
    // the control exchanged last. Keep each seconds group together when adding fields.
    DDX_Text(pDX, IDC_LAT_SECONDS, m_entry.latitudeSeconds);
    DDV_MaxChars(pDX, m_entry.latitudeSeconds, 6);
    DDV_Seconds(pDX, IDC_LAT_SECONDS);
    DDX_Text(pDX, IDC_LON_SECONDS, m_entry.longitudeSeconds);
    DDV_MaxChars(pDX, m_entry.longitudeSeconds, 6);
    DDV_Seconds(pDX, IDC_LON_SECONDS);
}

void CLatLongDlg::OnOK()
{
    double latitude = 0, longitude = 0;
    // UpdateData must come first, as it fills m_entry from the fields; when it fails, the entry
    // may be half read and is not converted.
    if (!UpdateData(TRUE) || !LatLongOfEntry(m_entry, &latitude, &longitude)) {
        AfxMessageBox(Cp932Literal("正しい値を入力してください。").c_str());
        // Both the member and the fields return to the last accepted entry, so the whole refused
        // input is replaced, not just the wrong field.
        m_entry = m_lastValid;
        UpdateData(FALSE);
        return;
    }
    // The base OnOK is left out on purpose of keeping the dialog open for the next position.
    m_pDoc->MoveToRoundedPosition(latitude, longitude);
    m_lastValid = m_entry;
}

void CLatLongDlg::OnCancel()
{
    CDialog::OnCancel();
    // The flag goes down before the views are updated, so that whatever they ask the document
    // during the update finds the dialog closed.
    m_pDoc->m_bLatLongDlgOpen = FALSE;
    m_pDoc->UpdateAllViews(nullptr);
}

// ---------------------------------------------------------------------------
// GPS display

BEGIN_COMMAND_MAP(CGpsDispSettingDlg, CDialog)
    ON_BN_CLICKED(IDC_SHOW_TRACK, OnShowTrack)
END_COMMAND_MAP()

CGpsDispSettingDlg::CGpsDispSettingDlg(CWnd* pParent) : CDialog(kGpsDispSettingTemplate, pParent) {}

BOOL CGpsDispSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // This has to follow the base call, which sets the check box that EnableTrackPoints reads.
    EnableTrackPoints();
    return TRUE;
}

void CGpsDispSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CENTRE, m_bCentre);
    DDX_Check(pDX, IDC_MOST_DETAILED, m_bMostDetailed);
    DDX_Check(pDX, IDC_SHOW_TRACK, m_bShowTrack);
    DDX_Text(pDX, IDC_TRACK_POINTS, m_nTrackPoints);
    // The tracks keep up to their own limit, which the driver and the saved
    // settings may have set: the dialog takes every length they hold, so
    // that OK on an unchanged dialog keeps it.
    DDV_MinMaxUInt(pDX, m_nTrackPoints, 0, CGpsStationTable::kMaxLocusNum);
}

void CGpsDispSettingDlg::OnShowTrack()
{
    // This stores all fields in the members before OK. Its result is not needed: even when a wrong
    // point count is refused, the next call goes by the check box itself.
    UpdateData(TRUE);
    EnableTrackPoints();
}

void CGpsDispSettingDlg::EnableTrackPoints()
{
    SetEditReadOnly(GetDlgItem(IDC_TRACK_POINTS), !IsDlgButtonChecked(IDC_SHOW_TRACK));
}

// ---------------------------------------------------------------------------
// Out of range

COutOfRangeDlg::COutOfRangeDlg() : CDialog(kOutOfRangeTemplate, nullptr) {}

BOOL COutOfRangeDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL COutOfRangeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

// Both buttons end here instead of in the base class. The parent is fetched first, while the
// window still exists to have one.
void COutOfRangeDlg::Close(int nResult)
{
    // The map under the message shows again in full.
    if (CWnd* parent = GetParent())
        parent->Invalidate(TRUE);
    // A modeless message goes, so that the next refused move shows it anew.
    if (IsModal())
        EndDialog(nResult);
    else
        DestroyWindow();
}
