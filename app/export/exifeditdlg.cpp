#include "exifeditdlg.h"

#include "exifformats.h"
#include "exifinfodlg.h"
#include "photodocument.h"

#include "platform/core/cnumbers.h"
#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/windowdc.h"

#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <cstring>

using platform::photo::ExifRational;
using platform::photo::PhotoExif;
using platform::text::Cp932Literal;

namespace {

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

const CDlgItem kConfirmItems[] = {
    {IDC_STATIC, CDlgItem::Static, "内容が変更されています。\n保存しますか？", 0, 0, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "はい", WS_GROUP, 1, 0},
    {IDCANCEL, CDlgItem::PushButton, "いいえ", 0, 1, 1},
};
const CDlgTemplate kConfirmTemplate{CExifSaveConfirmDlg::IDD, "EXIF編集", kConfirmItems};

const CDlgItem kTitleItems[] = {{CExifEditDlg::IDC_TITLE, CDlgItem::Edit, "", 0, 0, 0}};
const CDlgItem kDateItems[] = {{CExifEditDlg::IDC_DATE, CDlgItem::Edit, "", 0, 0, 0}};
const CDlgItem kPositionItems[] = {
    {CExifEditDlg::IDC_LATITUDE_LABEL, CDlgItem::Static, "", 0, 0, 0},
    {CExifEditDlg::IDC_LATITUDE_DEGREES, CDlgItem::Static, "", SS_RIGHT, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "度", 0, 0, 2},
    {CExifEditDlg::IDC_LATITUDE_MINUTES, CDlgItem::Static, "", SS_RIGHT, 0, 3},
    {IDC_STATIC, CDlgItem::Static, "分", 0, 0, 4},
    {CExifEditDlg::IDC_LATITUDE_SECONDS, CDlgItem::Static, "", SS_RIGHT, 0, 5},
    {IDC_STATIC, CDlgItem::Static, "秒", 0, 0, 6},
    {CExifEditDlg::IDC_LONGITUDE_LABEL, CDlgItem::Static, "", 0, 1, 0},
    {CExifEditDlg::IDC_LONGITUDE_DEGREES, CDlgItem::Static, "", SS_RIGHT, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "度", 0, 1, 2},
    {CExifEditDlg::IDC_LONGITUDE_MINUTES, CDlgItem::Static, "", SS_RIGHT, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "分", 0, 1, 4},
    {CExifEditDlg::IDC_LONGITUDE_SECONDS, CDlgItem::Static, "", SS_RIGHT, 1, 5},
    {IDC_STATIC, CDlgItem::Static, "秒", 0, 1, 6},
    {IDC_STATIC, CDlgItem::Static, "地図上をﾀﾞﾌﾞﾙｸﾘｯｸして", 0, 2, 0, 1, 7},
    {IDC_STATIC, CDlgItem::Static, "位置を確定してください", 0, 3, 0, 1, 7},
};
const CDlgItem kDirectionItems[] = {
    {CExifEditDlg::IDC_DIRECTION, CDlgItem::Edit, "", ES_NUMBER, 0, 0},
    {IDC_STATIC, CDlgItem::Static, "度", 0, 0, 1},
    {CExifEditDlg::IDC_DIRECTION_NAME, CDlgItem::Static, "", 0, 0, 2},
    {CExifEditDlg::IDC_CONFIRM, CDlgItem::PushButton, "確定", WS_DISABLED, 0, 3},
    {CExifEditDlg::IDC_COMPASS, CDlgItem::Picture, "", SS_SUNKEN, 1, 0, 4, 2, CDlgItem::Center},
    {IDC_STATIC, CDlgItem::Static, "ｺﾝﾊﾟｽ上", 0, 1, 2, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "をﾀﾞﾌﾞﾙｸﾘｯｸ", 0, 2, 2, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "して方向を確定", 0, 3, 2, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "してください", 0, 4, 2, 1, 2},
};
const CDlgItem kEditItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ﾌｧｲﾙ名 :", 0, 0, 0},
    {CExifEditDlg::IDC_FILE_NAME, CDlgItem::Static, "", 0, 0, 1, 1, 2},
    {IDC_STATIC, CDlgItem::GroupBox, "ﾀｲﾄﾙ", 0, 1, 0, 1, 3, CDlgItem::Fill, kTitleItems},
    {IDC_STATIC, CDlgItem::GroupBox, "撮影日時", 0, 2, 0, 1, 3, CDlgItem::Fill, kDateItems},
    {IDC_STATIC, CDlgItem::GroupBox, "撮影位置", 0, 3, 0, 1, 3, CDlgItem::Fill, kPositionItems},
    {IDC_STATIC, CDlgItem::GroupBox, "撮影方向", 0, 4, 0, 1, 3, CDlgItem::Fill, kDirectionItems},
    {CExifEditDlg::IDC_SAVE, CDlgItem::PushButton, "保存", WS_GROUP | WS_DISABLED, 5, 0},
    {IDOK, CDlgItem::DefPushButton, "OK", 0, 5, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 5, 2},
};
const CDlgTemplate kEditTemplate{CExifEditDlg::IDD, "EXIFﾃﾞｰﾀ編集", kEditItems};

constexpr int kCompassSize = 120;
constexpr int kTitleLimit = 256;
constexpr int kDateLimit = 20;

// Degrees, minutes and seconds texts as EXIF rationals: seconds to the
// thousandth; a zero position is written with zero denominators.
void AxisRationals(const CString& degrees, const CString& minutes, const CString& seconds, ExifRational* out)
{
    const long d = std::atol(degrees);
    const long m = std::atol(minutes);
    const long s = static_cast<long>(platform::numbers::Atof(seconds) * 1000);
    const bool zero = d == 0 && m == 0 && s == 0;
    out[0] = {static_cast<std::uint32_t>(d), zero ? 0u : 1u};
    out[1] = {static_cast<std::uint32_t>(m), zero ? 0u : 1u};
    out[2] = {static_cast<std::uint32_t>(s), zero ? 0u : 1000u};
}

void PutText(char* field, std::size_t capacity, const char* text)
{
    std::memset(field, 0, capacity);
    std::strncpy(field, text, capacity - 1);
}

} // namespace

CExifSaveConfirmDlg::CExifSaveConfirmDlg(CWnd* pParent) : CDialog(kConfirmTemplate, pParent) {}

BEGIN_COMMAND_MAP(CExifEditDlg, CDialog)
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_BN_CLICKED(IDC_CONFIRM, OnConfirmDirection)
    ON_EN_CHANGE(IDC_DIRECTION, OnChangeDirection)
    ON_EN_CHANGE(IDC_TITLE, OnChangeTitle)
    ON_EN_CHANGE(IDC_DATE, OnChangeDate)
END_COMMAND_MAP()

CExifEditDlg::CExifEditDlg(CExifInfoDlg* pInfoDlg) : CDialog(kEditTemplate, pInfoDlg), m_pInfoDlg(pInfoDlg) {}

BOOL CExifEditDlg::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_bPositionPicked = FALSE;
    m_bDirectionSet = FALSE;
    m_record = m_pInfoDlg->GetRecord();
    m_fDirection = m_record.fDirection;
    m_strTitle = m_record.strTitle;
    m_strDate = m_record.strDateTime;
    m_strFileName = m_record.strFileName;
    FormatAxis({m_record.nLatitudeDegrees, m_record.nLatitudeMinutes, m_record.fLatitudeSeconds}, m_strLatitudeDegrees,
               m_strLatitudeMinutes, m_strLatitudeSeconds);
    FormatAxis({m_record.nLongitudeDegrees, m_record.nLongitudeMinutes, m_record.fLongitudeSeconds},
               m_strLongitudeDegrees, m_strLongitudeMinutes, m_strLongitudeSeconds);
    UpdateFields();
    if (!CDialog::Create(nIDTemplate, pParentWnd))
        return FALSE;
    m_bCreated = TRUE;
    return TRUE;
}

void CExifEditDlg::UpdateFields()
{
    m_nDirection = static_cast<UINT>(m_fDirection);
    m_strDirectionName = DirectionName(m_fDirection);
    m_strLatitudeLabel = m_record.strLatitudeLabel;
    m_strLongitudeLabel = m_record.strLongitudeLabel;
}

BOOL CExifEditDlg::OnInitDialog()
{
    if (CWnd* compass = GetDlgItem(IDC_COMPASS))
        compass->GetWidget()->setFixedSize(kCompassSize, kCompassSize);
    for (const int nID : {IDC_TITLE, IDC_DATE})
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(nID)->GetWidget()))
            edit->setMaxLength(nID == IDC_TITLE ? 1000 : 100);
    return CDialog::OnInitDialog();
}

void CExifEditDlg::DoDataExchange(CDataExchange*)
{
    m_bPushing = true;
    SetDlgItemText(IDC_FILE_NAME, m_strFileName);
    SetDlgItemText(IDC_TITLE, m_strTitle);
    SetDlgItemText(IDC_DATE, m_strDate);
    SetDlgItemText(IDC_LATITUDE_LABEL, m_strLatitudeLabel);
    SetDlgItemText(IDC_LONGITUDE_LABEL, m_strLongitudeLabel);
    SetDlgItemText(IDC_LATITUDE_DEGREES, m_strLatitudeDegrees);
    SetDlgItemText(IDC_LATITUDE_MINUTES, m_strLatitudeMinutes);
    SetDlgItemText(IDC_LATITUDE_SECONDS, m_strLatitudeSeconds);
    SetDlgItemText(IDC_LONGITUDE_DEGREES, m_strLongitudeDegrees);
    SetDlgItemText(IDC_LONGITUDE_MINUTES, m_strLongitudeMinutes);
    SetDlgItemText(IDC_LONGITUDE_SECONDS, m_strLongitudeSeconds);
    SetDlgItemInt(IDC_DIRECTION, m_nDirection, FALSE);
    SetDlgItemText(IDC_DIRECTION_NAME, m_strDirectionName);
    m_bPushing = false;
}

void CExifEditDlg::SetModified()
{
    m_bModified = TRUE;
    GetDlgItem(IDC_SAVE)->EnableWindow(TRUE);
}

void CExifEditDlg::SetPosition(LONG latitude, LONG longitude)
{
    if (!GetSafeHwnd() || latitude == 0 || longitude == 0)
        return;
    // Split as the texts read to the tenth: seconds of "60.0" written back
    // would leave the photo with no place (seconds of 60 are none).
    m_strLatitudeLabel = m_record.strLatitudeLabel = Text(latitude >= 0 ? "北緯" : "南緯");
    FormatAxis(SplitAxis(std::labs(latitude)), m_strLatitudeDegrees, m_strLatitudeMinutes, m_strLatitudeSeconds);
    if (longitude >= 0 && longitude <= 648000000) {
        m_strLongitudeLabel = m_record.strLongitudeLabel = Text("東経");
        FormatAxis(SplitAxis(longitude), m_strLongitudeDegrees, m_strLongitudeMinutes, m_strLongitudeSeconds);
    } else {
        m_strLongitudeLabel = m_record.strLongitudeLabel = Text("西経");
        FormatAxis(SplitAxis(longitude < 0 ? -longitude : 1296000000 - longitude), m_strLongitudeDegrees,
                   m_strLongitudeMinutes, m_strLongitudeSeconds);
    }
    m_bPositionPicked = TRUE;
    UpdateData(FALSE);
    SetModified();
    m_pInfoDlg->MovePhotoMark();
}

bool CExifEditDlg::DirectionFromPoint(const RECT& frame, CPoint point, float& direction)
{
    const int cx = frame.left + (frame.right - frame.left) / 2;
    const int cy = frame.top + (frame.bottom - frame.top) / 2;
    const int dx = point.x - cx;
    const int dy = cy - point.y;
    if (dx == 0 && dy == 0)
        return false;
    const float a = static_cast<float>(std::atan(double(dx) / dy) * 57.29579143313326);
    if (dy < 0)
        direction = a + 180;
    else if (dx < 0)
        direction = a + 360;
    else
        direction = a;
    return true;
}

CRect CExifEditDlg::CompassRect() const
{
    CRect rect;
    if (CWnd* compass = GetDlgItem(IDC_COMPASS)) {
        compass->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CExifEditDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const CRect frame = CompassRect();
    float direction = 0;
    if (point.x > frame.left && point.x < frame.right - 1 && point.y > frame.top && point.y < frame.bottom - 1 &&
        DirectionFromPoint(frame, point, direction)) {
        SetModified();
        m_fDirection = direction;
        m_bDirectionSet = TRUE;
        UpdateFields();
        UpdateData(FALSE);
    }
    Invalidate(FALSE);
    CDialog::OnLButtonDblClk(nFlags, point);
}

void CExifEditDlg::OnConfirmDirection()
{
    CString text;
    GetDlgItemText(IDC_DIRECTION, text);
    // Read whole: a number beyond 32 bits cut to its low bits would pass
    // as a small direction the person never typed.
    const long value = std::strtol(text, nullptr, 10);
    if (value >= 0 && value <= 360) {
        m_fDirection = static_cast<float>(value);
        m_bDirectionSet = TRUE;
    } else {
        m_fDirection = static_cast<float>(m_nDirection);
        AfxMessageBox(Text("0から360までの整数を入力してください"));
    }
    UpdateFields();
    UpdateData(FALSE);
    Invalidate(FALSE);
    GetDlgItem(IDC_CONFIRM)->EnableWindow(FALSE);
}

void CExifEditDlg::OnChangeDirection()
{
    if (m_bPushing)
        return;
    SetModified();
    GetDlgItem(IDC_CONFIRM)->EnableWindow(TRUE);
}

void CExifEditDlg::OnChangeTitle() { TakeText(IDC_TITLE, kTitleLimit, m_strTitle, "タイトルが不正です"); }

void CExifEditDlg::OnChangeDate() { TakeText(IDC_DATE, kDateLimit, m_strDate, "撮影日付データが不正です"); }

void CExifEditDlg::TakeText(int nID, int nLimit, CString& member, const char* refusal)
{
    if (m_bPushing)
        return;
    SetModified();
    CString text;
    GetDlgItemText(nID, text);
    if (text.GetLength() <= nLimit) {
        member = text;
        return;
    }
    AfxMessageBox(Text(refusal));
    UpdateData(FALSE);
}

void CExifEditDlg::OnPaint()
{
    CPaintDC dc(this);
    const CRect frame = CompassRect();
    DrawCompass(dc, frame, 1016);
    DrawArrowShape(&dc, frame, m_fDirection, 30, 6);
}

void CExifEditDlg::OnSave()
{
    // A failed write keeps the dialog and the user's edits.
    if (!SaveAs())
        return;
    m_bSaved = TRUE;
    DestroyWindow();
}

BOOL CExifEditDlg::SaveAs()
{
    const CString path = m_record.strFullPath;
    // A name typed without an extension takes the photo's own: not the
    // last four bytes of its path, which for a name without one are part
    // of the name and may be half of a double-byte character.
    const CString name = platform::files::FileNameOf(path);
    const int dot = name.ReverseFind('.');
    const CString extension = dot > 0 ? name.Mid(dot + 1) : CString();
    CFileDialog dialog(FALSE, extension, path,
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_CREATEPROMPT,
                       Text("すべてのﾌｧｲﾙ (*.*)|*.*|JPEG画像 (*.jpg *.jpe *.jpeg)|*.jpg;*.jpe;*.jpeg|"
                            "TIFF画像 (*.tif *.tiff)|*.tif;*.tiff||"),
                       this);
    return dialog.DoModal() == IDOK && WriteExif(dialog.GetPathName());
}

PhotoExif CExifEditDlg::FillExifFields(const PhotoExif* pRead) const
{
    PhotoExif exif;
    exif.title = m_strTitle.str();
    exif.date = m_strDate.str();
    auto& gps = exif.gps;
    AxisRationals(m_strLatitudeDegrees, m_strLatitudeMinutes, m_strLatitudeSeconds, gps.latitude);
    AxisRationals(m_strLongitudeDegrees, m_strLongitudeMinutes, m_strLongitudeSeconds, gps.longitude);
    gps.imgDirection = {static_cast<std::uint32_t>(m_fDirection * 100), 100};
    PutText(gps.imgDirectionRef, sizeof gps.imgDirectionRef, "M");
    PutText(gps.latitudeRef, sizeof gps.latitudeRef, m_strLatitudeLabel == Text("南緯") ? "S" : "N");
    PutText(gps.longitudeRef, sizeof gps.longitudeRef, m_strLongitudeLabel == Text("西経") ? "W" : "E");
    // A place picked in this edit is on the maps' datum; any other is the
    // photo's as it was read (its tag, or the answer its missing tag got).
    PutText(gps.mapDatum, sizeof gps.mapDatum, !m_bPositionPicked && m_pInfoDlg->IsPhotoWgs84() ? "WGS84" : "TOKYO");
    for (const int tag : {1, 2, 3, 4, 16, 17, 18})
        exif.tagsPresent[static_cast<std::size_t>(tag)] = 1;
    // A direction nobody chose is no fact about the photo: unless the
    // person set one, the direction tags are written only where the photo
    // has them (and so keep their bytes).
    if (!m_bDirectionSet)
        for (const auto tag : {platform::photo::kGpsImgDirectionRef, platform::photo::kGpsImgDirection})
            exif.tagsPresent[tag] = pRead && pRead->tagsPresent[tag] == 1 ? 1 : 0;
    if (pRead)
        KeepUnchangedTags(*pRead, exif);
    return exif;
}

// The dialog shows the position and the direction rounded, and cannot show
// a reference other than 'M' or a datum spelt otherwise: written from its
// texts, every tag would change (rationals with other denominators, a
// "T" direction, a "WGS-84" datum made "TOKYO" with the position left on
// WGS 84). So the tags the photo holds keep their bytes unless the person
// changed what they say.
void CExifEditDlg::KeepUnchangedTags(const PhotoExif& read, PhotoExif& exif) const
{
    using namespace platform::photo;
    const auto held = [&read](GpsTag tag) { return read.tagsPresent[tag] == 1; };
    const ExifGpsRecord& was = read.gps;
    ExifGpsRecord& gps = exif.gps;
    if (!m_bPositionPicked) {
        if (held(kGpsLatitudeRef))
            std::memcpy(gps.latitudeRef, was.latitudeRef, sizeof gps.latitudeRef);
        if (held(kGpsLatitude))
            std::memcpy(gps.latitude, was.latitude, sizeof gps.latitude);
        if (held(kGpsLongitudeRef))
            std::memcpy(gps.longitudeRef, was.longitudeRef, sizeof gps.longitudeRef);
        if (held(kGpsLongitude))
            std::memcpy(gps.longitude, was.longitude, sizeof gps.longitude);
        // A position picked on the map is on the maps' datum; an empty
        // datum was asked for when the photo was read, and the answer is
        // written.
        if (held(kGpsMapDatum) && was.mapDatum[0] != '\0')
            std::memcpy(gps.mapDatum, was.mapDatum, sizeof gps.mapDatum);
    }
    if (!m_bDirectionSet && held(kGpsImgDirection))
        gps.imgDirection = was.imgDirection;
    // A direction set anew is read against the reference the photo gave.
    if (held(kGpsImgDirectionRef))
        std::memcpy(gps.imgDirectionRef, was.imgDirectionRef, sizeof gps.imgDirectionRef);
}

BOOL CExifEditDlg::WriteExif(const CString& target)
{
    // The file written is the target: that is where a read-only file stops us.
    const DWORD attributes = GetFileAttributes(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        AfxMessageBox(Text("このﾌｧｲﾙは読取専用です。"));
        return FALSE;
    }
    int status = 0;
    int targetError = 0;
    {
        CWaitCursor wait;
        const std::string source = platform::files::NativePath(m_record.strFullPath.str());
        const auto handle = platform::photo::OpenPhoto(source);
        if (handle ? handle->fullSize.formatCode == platform::photo::kFormatUnknown
                   : !IsJpegFileName(m_record.strFullPath))
            status = platform::photo::kPhotoUnknownFormat;
        else
            status = platform::photo::WritePhotoExif(source, platform::files::NativePath(target.str()),
                                                     FillExifFields(handle ? &handle->exif : nullptr), &targetError);
    }
    if (status == 0)
        return TRUE;
    // The library's message names no file: a file that could not be
    // written in the chosen place (a full disk, a pipe or a folder there)
    // is named.
    ShowImageError(status, targetError != 0 ? target.GetString() : nullptr);
    return FALSE;
}

void CExifEditDlg::OnOK()
{
    if (!m_bModified) {
        DestroyWindow();
        return;
    }
    MessageBeep(MB_ICONASTERISK);
    if (MessageBox(Text("内容が変更されています。\n保存しますか？"), Text("EXIF編集"), MB_YESNO) == IDYES)
        OnSave();
    else
        DestroyWindow();
}

void CExifEditDlg::OnCancel() { DestroyWindow(); }

void CExifEditDlg::OnClose()
{
    if (!m_bSaved && m_bModified && CExifSaveConfirmDlg(this).DoModal() == IDOK) {
        OnSave();
        return;
    }
    DestroyWindow();
}

CExifEditDlg::EndAnswer CExifEditDlg::QueryEnd()
{
    if (!GetSafeHwnd() || m_bSaved || !m_bModified || CExifSaveConfirmDlg(this).DoModal() != IDOK)
        return endLeave;
    if (!SaveAs())
        return endKeep;
    // The edits are in the file: closing has nothing left to ask. The
    // photo is not read again as a save's close reads it: that would move
    // the map, whose place an end still to be agreed to stores.
    m_bModified = FALSE;
    return endSaved;
}

BOOL CExifEditDlg::DestroyWindow()
{
    if (m_strLatitudeDegrees.IsEmpty() && m_strLatitudeMinutes.IsEmpty() && m_strLatitudeSeconds.IsEmpty() &&
        m_strLongitudeDegrees.IsEmpty() && m_strLongitudeMinutes.IsEmpty() && m_strLongitudeSeconds.IsEmpty())
        m_pInfoDlg->HidePhotoMark();
    m_fDirection = 0;
    m_nDirection = 0;
    m_strTitle = m_strDate = m_strFileName = m_strDirectionName = "";
    m_strLatitudeDegrees = m_strLatitudeMinutes = m_strLatitudeSeconds = "";
    m_strLongitudeDegrees = m_strLongitudeMinutes = m_strLongitudeSeconds = "";
    m_bCreated = FALSE;
    if (m_pDocument) {
        m_pDocument->FocusView();
        m_pDocument->FocusMap();
    }
    BOOL destroyed = FALSE;
    if (GetSafeHwnd()) {
        GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
        GetDlgItem(IDC_CONFIRM)->EnableWindow(FALSE);
        m_bModified = FALSE;
        destroyed = CDialog::DestroyWindow();
    }
    CExifInfoDlg* info = m_pInfoDlg;
    bool reopened = true;
    if (m_bSaved) {
        m_bSaved = FALSE;
        // The information dialog may retire this object while it reopens:
        // nothing of it is touched afterwards.
        reopened = info->OpenPhoto(TRUE);
    }
    if (reopened) {
        info->RefreshPhotoMark();
        info->UpdateButtons();
    }
    return destroyed;
}
