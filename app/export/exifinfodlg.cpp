/*
 * Shows one photo's EXIF data, preview and compass arrow, and puts its place on the map. Opening
 * and rereading take the same path: TakePhotoFile finds the file, ReadPhoto fills m_record and
 * m_pGps, FormatPosition makes the texts, SetHemisphereLabels sets the labels and
 * ComputeMapPosition turns the tags into signed milliseconds of arc on the maps' datum. The order
 * matters, since later steps read what earlier ones left. The edit dialog and the picture window
 * depend on this dialog, which closes them when it goes.
 */
#include "exifinfodlg.h"

#include "datumselectdlg.h"
#include "exifeditdlg.h"
#include "exifformats.h"
#include "jpegfile.h"
#include "photodocument.h"

#include "foundation/datumshift.h"

#include "platform/core/file.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/gdi/packeddib.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/windowdc.h"

#include <QWidget>

#include <cmath>
#include <cstring>

using platform::photo::ExifGpsRecord;
using platform::photo::ExifRational;
using platform::photo::PhotoDib;
using platform::text::Cp932Literal;

namespace {

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ﾌｧｲﾙ名", 0, 0, 0},
    {CExifInfoDlg::IDC_FILE_NAME, CDlgItem::Static, "", 0, 0, 1, 1, 6},
    {CExifInfoDlg::IDC_LATITUDE_LABEL, CDlgItem::Static, "北緯", 0, 1, 0},
    {CExifInfoDlg::IDC_LATITUDE_DEGREES, CDlgItem::Static, "", SS_RIGHT, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "度", 0, 1, 2},
    {CExifInfoDlg::IDC_LATITUDE_MINUTES, CDlgItem::Static, "", SS_RIGHT, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "分", 0, 1, 4},
    {CExifInfoDlg::IDC_LATITUDE_SECONDS, CDlgItem::Static, "", SS_RIGHT, 1, 5},
    {IDC_STATIC, CDlgItem::Static, "秒", 0, 1, 6},
    {CExifInfoDlg::IDC_LONGITUDE_LABEL, CDlgItem::Static, "東経", 0, 2, 0},
    {CExifInfoDlg::IDC_LONGITUDE_DEGREES, CDlgItem::Static, "", SS_RIGHT, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "度", 0, 2, 2},
    {CExifInfoDlg::IDC_LONGITUDE_MINUTES, CDlgItem::Static, "", SS_RIGHT, 2, 3},
    {IDC_STATIC, CDlgItem::Static, "分", 0, 2, 4},
    {CExifInfoDlg::IDC_LONGITUDE_SECONDS, CDlgItem::Static, "", SS_RIGHT, 2, 5},
    {IDC_STATIC, CDlgItem::Static, "秒", 0, 2, 6},
    {IDC_STATIC, CDlgItem::Static, "撮影方向", 0, 3, 0},
    {CExifInfoDlg::IDC_DIRECTION_NAME, CDlgItem::Static, "", 0, 3, 1, 1, 6},
    {IDC_STATIC, CDlgItem::Static, "ﾀｲﾄﾙ", 0, 4, 0},
    {CExifInfoDlg::IDC_TITLE, CDlgItem::Static, "", 0, 4, 1, 1, 6},
    {IDC_STATIC, CDlgItem::Static, "撮影日時", 0, 5, 0},
    {CExifInfoDlg::IDC_DATE, CDlgItem::Static, "", 0, 5, 1, 1, 6},
    {CExifInfoDlg::IDC_COMPASS, CDlgItem::Picture, "", SS_BLACKFRAME, 6, 0, 2, 2, CDlgItem::Center},
    {IDC_STATIC, CDlgItem::Static, "画像プレビュー", 0, 6, 2, 1, 5},
    {CExifInfoDlg::IDC_PREVIEW, CDlgItem::Picture, "", SS_BLACKFRAME, 7, 2, 1, 5, CDlgItem::Center},
    {CExifInfoDlg::IDC_SHOW_PICTURE, CDlgItem::PushButton, "画像表示", WS_GROUP, 8, 0, 1, 2},
    {CExifInfoDlg::IDC_EDIT_DATA, CDlgItem::PushButton, "ﾃﾞｰﾀ編集", 0, 8, 2},
    {CExifInfoDlg::IDC_SHOW_POSITION, CDlgItem::PushButton, "位置表示", 0, 8, 3, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "閉じる", 0, 8, 5, 1, 2},
};
const CDlgTemplate kTemplate{CExifInfoDlg::IDD, "EXIF情報", kItems};

// Outer sizes of the two picture frames in pixels, given to the widgets by OnInitDialog.
// DrawPreview leaves one pixel on each side for the border, so a picture is fitted into 158 x 118.
constexpr int kPreviewFrameWidth = 160;
constexpr int kPreviewFrameHeight = 120;
constexpr int kCompassFrameSize = 80;

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

// The denominator must not be 0. The callers see to it: HasDegreesAndMinutes comes before the
// degrees and minutes, and the seconds are tested where they are used.
double RationalValue(const ExifRational& r) { return double(r.numerator) / r.denominator; }

// Seconds of an axis: the seconds rational, 0 when either axis has no
// seconds denominator.
float SecondsOf(const ExifRational& seconds, const ExifRational& otherSeconds)
{
    if (seconds.denominator == 0 || otherSeconds.denominator == 0)
        return 0;
    return static_cast<float>(seconds.numerator) / seconds.denominator;
}

// A latitude or longitude read from the file is a position only within
// the earth's bounds: anything else is a damaged tag, not a place.
bool IsPlausible(const ExifRational* axis, double maxDegrees)
{
    // The degree bound is inclusive, so a pole written 90/1 0/1 0/1 passes, while minutes and
    // seconds must stay below 60. Seconds without denominator refuse nothing, because SecondsOf
    // counts them as 0.
    return RationalValue(axis[0]) <= maxDegrees && RationalValue(axis[1]) < 60 &&
           (axis[2].denominator == 0 || RationalValue(axis[2]) < 60);
}

LONG AxisMilliseconds(const ExifRational* axis, float seconds)
{
    // Fractions in the degrees or minutes are kept, only what is below a millisecond is cut: 35/1
    // and 4050/100 without seconds give 126000000 + 2430000 = 128430000, which reads 35 40 30.0.
    // The largest longitude, about 648000000, fits a LONG.
    return static_cast<LONG>(RationalValue(axis[0]) * 3600000) + static_cast<LONG>(RationalValue(axis[1]) * 60000) +
           static_cast<LONG>(seconds * 1000);
}

// Whether the degrees and minutes of both axes have their denominators.
bool HasDegreesAndMinutes(const ExifGpsRecord& gps)
{
    return gps.latitude[0].denominator && gps.latitude[1].denominator && gps.longitude[0].denominator &&
           gps.longitude[1].denominator;
}

// The photo's position as its tags write it, on its own datum and without
// its hemispheres: milliseconds of arc of each axis, each term truncated.
// False when the tags give no position: a degree or minute rational
// without denominator, or a value off the earth.
bool WrittenPosition(const ExifGpsRecord& gps, LONG& latitude, LONG& longitude)
{
    // The denominators are tested first, so that IsPlausible divides by none that is 0. On false
    // the outputs keep what the caller put in them; ComputeMapPosition relies on that for its
    // zeros.
    if (!HasDegreesAndMinutes(gps) || !IsPlausible(gps.latitude, 90) || !IsPlausible(gps.longitude, 180))
        return false;
    latitude = AxisMilliseconds(gps.latitude, SecondsOf(gps.latitude[2], gps.longitude[2]));
    longitude = AxisMilliseconds(gps.longitude, SecondsOf(gps.longitude[2], gps.latitude[2]));
    return true;
}

// An axis whose tags give no position: the whole degrees and minutes where
// both axes have their denominators, and the seconds rational.
CAxisParts UnplacedAxis(const ExifRational* axis, bool whole, float seconds)
{
    // whole must come from HasDegreesAndMinutes: these are integer divisions, and a zero
    // denominator would stop the program instead of giving infinity.
    if (!whole)
        return {0, 0, seconds};
    return {axis[0].numerator / axis[0].denominator, axis[1].numerator / axis[1].denominator, seconds};
}

double FoldedLongitude(double degrees)
{
    // Folds by a single turn, so 181.5 becomes -178.5; 180 and -180 themselves stay as they are.
    if (degrees > 180)
        return degrees - 360;
    if (degrees < -180)
        return degrees + 360;
    return degrees;
}

} // namespace

BEGIN_COMMAND_MAP(CExifInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_SHOW_PICTURE, OnShowPicture)
    ON_BN_CLICKED(IDC_EDIT_DATA, OnEditData)
    ON_BN_CLICKED(IDC_SHOW_POSITION, OnShowPosition)
END_COMMAND_MAP()

CExifInfoDlg::CExifInfoDlg() : CDialog(kTemplate) { ClearTexts(); }

CExifInfoDlg::~CExifInfoDlg()
{
    // The base's DestroyWindow is named so that this class's own does not run: that one sends
    // messages to the child windows and works on the document and its map.
    if (GetSafeHwnd())
        CDialog::DestroyWindow();
}

void CExifInfoDlg::TakePhotoFile()
{
    m_strPhotoPath = m_pDocument ? m_pDocument->GetPhotoPath() : CString();
    // The length stays 0 when the file cannot be opened, which is no error here: ReadPhoto tells
    // the user. Without a document the path is empty.
    m_nFileLength = 0;
    CFile file;
    if (file.Open(m_strPhotoPath, CFile::modeRead | CFile::shareDenyNone)) {
        m_nFileLength = static_cast<DWORD>(file.GetLength());
        file.Close();
    }
    m_record.strFileName = platform::files::FileNameOf(m_strPhotoPath);
}

// Leaves the path, the file name and the picture alone, so ReadShownPhoto can call it after
// TakePhotoFile, and ReadJpegOnly in the middle of a read. The labels go back to north and east,
// the state for a photo without GPS tags.
void CExifInfoDlg::ClearTexts()
{
    m_record.strTitle.Empty();
    m_record.strDateTime.Empty();
    m_strLatitudeDegrees = m_strLatitudeMinutes = m_strLatitudeSeconds = "";
    m_strLongitudeDegrees = m_strLongitudeMinutes = m_strLongitudeSeconds = "";
    m_strDirectionName.Empty();
    m_record.strDirectionName.Empty();
    m_record.nLatitudeDegrees = m_record.nLatitudeMinutes = 0;
    m_record.nLongitudeDegrees = m_record.nLongitudeMinutes = 0;
    m_record.fLatitudeSeconds = m_record.fLongitudeSeconds = m_record.fDirection = 0;
    m_record.nFullWidth = m_record.nFullHeight = m_record.nPreviewWidth = m_record.nPreviewHeight = 0;
    m_strLatitudeLabel = m_record.strLatitudeLabel = Text("北緯");
    m_strLongitudeLabel = m_record.strLongitudeLabel = Text("東経");
}

BOOL CExifInfoDlg::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_pRetiredEditDlg.reset();
    m_pEditDlg = std::make_unique<CExifEditDlg>(this);
    m_record.picture.clear();
    m_bMapHasArea = m_pDocument && !m_pDocument->GetAreaCode().IsEmpty();
    TakePhotoFile();
    // The photo is read and its texts made before there is a window, so a photo that cannot be
    // read never shows an empty dialog.
    if (!ReadPhoto())
        return FALSE;
    FormatPosition();
    if (!CDialog::Create(nIDTemplate, pParentWnd))
        return FALSE;
    // Stands after CDialog::Create because m_bHasPosition is computed in OnInitDialog. An axis of
    // 0 whole degrees counts as no place for the button, the same test that ReadShownPhoto makes
    // on the numbers.
    if (m_strLatitudeDegrees == "0" || m_strLongitudeDegrees == "0" || !m_bHasPosition)
        GetDlgItem(IDC_SHOW_POSITION)->EnableWindow(FALSE);
    return TRUE;
}

BOOL CExifInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* frame = GetDlgItem(IDC_PREVIEW))
        frame->GetWidget()->setFixedSize(kPreviewFrameWidth, kPreviewFrameHeight);
    if (CWnd* frame = GetDlgItem(IDC_COMPASS))
        frame->GetWidget()->setFixedSize(kCompassFrameSize, kCompassFrameSize);
    if (!HasCompass(1015))
        return TRUE;
    // The labels come first: ComputeMapPosition takes the signs of the two axes from their texts.
    SetHemisphereLabels();
    ComputeMapPosition();
    if (m_bHasPosition) {
        // MovePhotoMark uses the last picked place, ShowPhotoPosition the photo's own. The photo's
        // place is therefore passed to the map last.
        MovePhotoMark();
        ShowPhotoPosition();
    }
    UpdateButtons();
    return TRUE;
}

void CExifInfoDlg::DoDataExchange(CDataExchange*)
{
    // Stands in for an empty title or date in the controls only. The record stays empty, so the
    // edit dialog does not take this text for the photo's title.
    const CString none = Text("データがありません");
    SetDlgItemText(IDC_FILE_NAME, m_record.strFileName);
    SetDlgItemText(IDC_LATITUDE_LABEL, m_strLatitudeLabel);
    SetDlgItemText(IDC_LONGITUDE_LABEL, m_strLongitudeLabel);
    SetDlgItemText(IDC_LATITUDE_DEGREES, m_strLatitudeDegrees);
    SetDlgItemText(IDC_LATITUDE_MINUTES, m_strLatitudeMinutes);
    SetDlgItemText(IDC_LATITUDE_SECONDS, m_strLatitudeSeconds);
    SetDlgItemText(IDC_LONGITUDE_DEGREES, m_strLongitudeDegrees);
    SetDlgItemText(IDC_LONGITUDE_MINUTES, m_strLongitudeMinutes);
    SetDlgItemText(IDC_LONGITUDE_SECONDS, m_strLongitudeSeconds);
    SetDlgItemText(IDC_DIRECTION_NAME, m_strDirectionName);
    SetDlgItemText(IDC_TITLE, m_record.strTitle.IsEmpty() ? none : m_record.strTitle);
    SetDlgItemText(IDC_DATE, m_record.strDateTime.IsEmpty() ? none : m_record.strDateTime);
}

// Whatever makes this FALSE has already been told to the user, here or by the loader, so the
// callers show no message of their own.
BOOL CExifInfoDlg::ReadPhoto()
{
    m_record.strFullPath = m_strPhotoPath;
    const auto handle = platform::photo::OpenPhoto(platform::files::NativePath(m_strPhotoPath.str()));
    if (!handle) {
        // A file the photo library does not open gets a second chance with the plain JPEG loader,
        // but only under a JPEG name.
        if (!IsJpegFileName(m_record.strFileName)) {
            ShowImageError(platform::photo::kPhotoUnknownFormat);
            return FALSE;
        }
        return ReadJpegOnly();
    }
    m_pGps = std::make_unique<ExifGpsRecord>(handle->exif.gps);
    // The datum field may be filled to its last byte without a terminating zero, hence the bounded
    // length.
    m_strDatum = CString(m_pGps->mapDatum, static_cast<int>(strnlen(m_pGps->mapDatum, sizeof m_pGps->mapDatum)));
    // Degrees without a datum cannot be placed, so the user is asked. Every outcome but the WGS84
    // choice counts as TOKYO, which ComputeMapPosition does not shift. The answer lives in
    // m_strDatum alone, so rereading a file that still names no datum asks again.
    if (m_strDatum.IsEmpty() && m_pGps->latitude[0].denominator != 0 && m_pGps->longitude[0].denominator != 0) {
        CDatumSelectDlg dialog(this);
        dialog.DoModal();
        m_strDatum = dialog.m_nDatum == CDatumSelectDlg::datumWgs84 ? "WGS84" : "TOKYO";
    }
    m_record.strTitle = CString(handle->exif.title);
    m_record.strDateTime = CString(handle->exif.date);

    const auto& full = handle->fullSize;
    // The small preview is preferred because it spares decoding the whole picture. When the full
    // picture has to serve, its size becomes the preview size too, since DrawPreview needs the
    // size of the picture actually held.
    if (platform::photo::ReadPhotoPreview(*handle, m_record.picture) == platform::photo::kPhotoOk) {
        m_record.nPreviewWidth = static_cast<LONG>(handle->previewSize.width);
        m_record.nPreviewHeight = static_cast<LONG>(handle->previewSize.height);
    } else {
        CWaitCursor wait;
        if (const int status = platform::photo::ReadPhotoPicture(*handle, m_record.picture)) {
            wait.Restore();
            ShowImageError(status);
            return FALSE;
        }
        m_record.nPreviewWidth = static_cast<LONG>(full.width);
        m_record.nPreviewHeight = static_cast<LONG>(full.height);
    }
    m_record.nFullWidth = static_cast<LONG>(full.width);
    m_record.nFullHeight = static_cast<LONG>(full.height);
    return TRUE;
}

BOOL CExifInfoDlg::ReadJpegOnly()
{
    ClearTexts();
    m_pGps.reset();
    m_strDatum.Empty();
    JpegDibBits decoded;
    {
        // The inner block ends the wait cursor before a message box can come up.
        CWaitCursor wait;
        decoded = DecodeJpegPicture(m_strPhotoPath);
    }
    if (!decoded.bits) {
        // A file the loader could not open or decode it has told of itself,
        // naming the file; a picture it refuses (CMYK) or had no memory for
        // is told here.
        if (decoded.status != platform::photo::kPhotoFileError)
            ShowImageError(decoded.status == platform::photo::kPhotoUnsupported ? decoded.status
                                                                                : platform::photo::kPhotoNoMemory);
        return FALSE;
    }
    if (decoded.width == 0 || decoded.height == 0) {
        // Status 0 has no text of its own in ShowImageError and gives the general image file
        // error.
        ShowImageError(0);
        return FALSE;
    }
    const std::size_t bits = std::size_t(decoded.rowLength) * decoded.height;
    PhotoDib& dib = m_record.picture;
    // A packed DIB: the 40-byte header, then at once the bits, as 24-bit pixels need no palette.
    // The rows are copied unchanged, so rowLength must already be padded to four bytes as a DIB
    // wants it: 101 pixels take 304 bytes, not 303.
    dib.assign(40 + bits, 0);
    BITMAPINFOHEADER header{40, decoded.width, decoded.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(dib.data(), &header, 40);
    std::memcpy(dib.data() + 40, decoded.bits.get(), bits);
    m_record.nFullWidth = m_record.nPreviewWidth = decoded.width;
    m_record.nFullHeight = m_record.nPreviewHeight = decoded.height;
    return TRUE;
}

void CExifInfoDlg::FormatPosition()
{
    // Without GPS tags only the texts are set; the numbers in the record are the zeros ClearTexts
    // left.
    if (!m_pGps) {
        m_strLatitudeDegrees = m_strLatitudeMinutes = m_strLongitudeDegrees = m_strLongitudeMinutes = "0";
        m_strLatitudeSeconds = m_strLongitudeSeconds = "0.0";
        return;
    }
    const ExifGpsRecord& gps = *m_pGps;
    // Made from the position the mark stands at, as it reads to the tenth:
    // tags in decimal degrees or decimal minutes read as that place, and no
    // seconds read "60.0".
    CAxisParts latitude, longitude;
    LONG latitudeMilliseconds = 0, longitudeMilliseconds = 0;
    if (WrittenPosition(gps, latitudeMilliseconds, longitudeMilliseconds)) {
        latitude = SplitAxis(latitudeMilliseconds);
        longitude = SplitAxis(longitudeMilliseconds);
    } else {
        // Damaged tags are still shown, though they give no mark: a latitude of 95/1 30/1 reads 95
        // and 30 here, while ComputeMapPosition leaves m_bHasPosition FALSE.
        const bool whole = HasDegreesAndMinutes(gps);
        latitude = UnplacedAxis(gps.latitude, whole, SecondsOf(gps.latitude[2], gps.longitude[2]));
        longitude = UnplacedAxis(gps.longitude, whole, SecondsOf(gps.longitude[2], gps.latitude[2]));
    }
    m_record.nLatitudeDegrees = latitude.degrees;
    m_record.nLatitudeMinutes = latitude.minutes;
    m_record.fLatitudeSeconds = static_cast<float>(latitude.seconds);
    m_record.nLongitudeDegrees = longitude.degrees;
    m_record.nLongitudeMinutes = longitude.minutes;
    m_record.fLongitudeSeconds = static_cast<float>(longitude.seconds);
    // The texts from the record, as the edit dialog makes its own.
    FormatAxis({m_record.nLatitudeDegrees, m_record.nLatitudeMinutes, m_record.fLatitudeSeconds}, m_strLatitudeDegrees,
               m_strLatitudeMinutes, m_strLatitudeSeconds);
    FormatAxis({m_record.nLongitudeDegrees, m_record.nLongitudeMinutes, m_record.fLongitudeSeconds},
               m_strLongitudeDegrees, m_strLongitudeMinutes, m_strLongitudeSeconds);

    // 4500/100 gives 45 and the name "北東". Without a denominator the name stays empty, which keeps
    // OnPaint from drawing an arrow to the north for the direction 0.
    if (gps.imgDirection.denominator != 0) {
        m_record.fDirection = static_cast<float>(gps.imgDirection.numerator) / gps.imgDirection.denominator;
        m_record.strDirectionName = m_strDirectionName = DirectionName(m_record.fDirection);
    } else {
        m_record.fDirection = 0;
    }
}

void CExifInfoDlg::SetHemisphereLabels()
{
    // Only the first letter counts, and only 'S' and 'W' change anything: a missing or unknown
    // reference reads as north or east.
    const bool south = m_pGps && m_pGps->latitudeRef[0] == 'S';
    const bool west = m_pGps && m_pGps->longitudeRef[0] == 'W';
    m_strLatitudeLabel = m_record.strLatitudeLabel = Text(south ? "南緯" : "北緯");
    m_strLongitudeLabel = m_record.strLongitudeLabel = Text(west ? "西経" : "東経");
    // In both reading paths the controls were filled before this call, so the labels have to be
    // sent again here. Without a window the strings alone are set.
    if (GetSafeHwnd()) {
        SetDlgItemText(IDC_LATITUDE_LABEL, m_strLatitudeLabel);
        SetDlgItemText(IDC_LONGITUDE_LABEL, m_strLongitudeLabel);
    }
}

void CExifInfoDlg::ComputeMapPosition()
{
    m_bHasPosition = FALSE;
    m_nPhotoLatitude = m_nPhotoLongitude = 0;
    // The datum of the photo shown, also one without a place: the edit
    // writes it, and no earlier photo's.
    m_bPhotoWgs84 = m_pGps && IsWgs84Datum(m_strDatum);
    if (!m_pGps || !WrittenPosition(*m_pGps, m_nPhotoLatitude, m_nPhotoLongitude))
        return;
    m_bHasPosition = TRUE;
    // The tags hold magnitudes only, so the sign comes from the labels: 33 30 0 under "南緯" turns
    // 120600000 into -120600000. It must be in place before the datum shift, which works on the
    // signed position.
    if (m_record.strLatitudeLabel == Text("南緯"))
        m_nPhotoLatitude = -m_nPhotoLatitude;
    if (m_record.strLongitudeLabel == Text("西経"))
        m_nPhotoLongitude = -m_nPhotoLongitude;
    if (m_bPhotoWgs84 && m_nPhotoLatitude != 0 && m_nPhotoLongitude != 0)
        ShiftDatum(wgs84ToTokyo, &m_nPhotoLatitude, &m_nPhotoLongitude, 0);
}

void CExifInfoDlg::ShowPhotoPosition()
{
    if (!m_pDocument)
        return;
    const double latitude = m_nPhotoLatitude / 3600000.0;
    // A datum shift close to the 180th meridian can push the longitude past it, hence the fold.
    const double longitude = FoldedLongitude(m_nPhotoLongitude / 3600000.0);
    m_pDocument->ShowViewMark(latitude, longitude);
    m_pDocument->ShowPoint(latitude, longitude, 3, 0);
    m_pDocument->RefreshMapPosition();
}

BOOL CExifInfoDlg::OpenPhoto(BOOL bKeepEditor)
{
    if (!bKeepEditor && m_pEditDlg && m_pEditDlg->GetSafeHwnd())
        m_pEditDlg->DestroyWindow();
    // SendMessage returns only when the close has been handled, so the old photo's window has had
    // its turn before the record is filled anew.
    if (m_wndPicture.GetSafeHwnd())
        m_wndPicture.SendMessage(WM_CLOSE);
    // The edit dialog that asks for the reopen after its save is still
    // running: its object stays.
    if (!bKeepEditor || !m_pEditDlg)
        m_pEditDlg = std::make_unique<CExifEditDlg>(this);
    if (!ReadShownPhoto())
        return FALSE;
    // Hidden first, so that a photo without a place does not leave the previous photo's mark on
    // the map.
    HidePhotoMark();
    if (m_bHasPosition) {
        MovePhotoMark();
        ShowPhotoPosition();
    }
    return TRUE;
}

BOOL CExifInfoDlg::ReadShownPhoto()
{
    // The old photo's state goes before the read, so a failed or partial read cannot show its
    // place or picture under the new name. A successful read needs the window open, as the
    // position button is set at the end.
    m_nPhotoLatitude = m_nPhotoLongitude = 0;
    m_bHasPosition = FALSE;
    m_record.picture.clear();
    m_pGps.reset();
    m_bMapHasArea = m_pDocument && !m_pDocument->GetAreaCode().IsEmpty();
    TakePhotoFile();
    ClearTexts();
    if (!ReadPhoto()) {
        // A photo that cannot be read closes the dialog; OpenPhoto then returns FALSE without
        // touching the mark again.
        if (GetSafeHwnd())
            DestroyWindow();
        return FALSE;
    }
    FormatPosition();
    UpdateData(FALSE);
    SetHemisphereLabels();
    ComputeMapPosition();
    Invalidate(TRUE);
    GetDlgItem(IDC_SHOW_POSITION)
        ->EnableWindow(m_record.nLatitudeDegrees != 0 && m_record.nLongitudeDegrees != 0 && m_bHasPosition);
    return TRUE;
}

void CExifInfoDlg::OnShowPicture()
{
    // The window starts at the picture's size but no larger than 640 x 480; a picture of 4000 x
    // 300 opens at 640 x 300.
    const int width = std::min<LONG>(m_record.nFullWidth, 640);
    const int height = std::min<LONG>(m_record.nFullHeight, 480);
    if (m_wndPicture.Create(m_wndPicture.GetWndClassName(), m_record.strFileName, WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                            CRect(0, 0, width, height), this, 0))
        m_wndPicture.SetDocument(m_pDocument);
    UpdateButtons();
}

void CExifInfoDlg::OnShowPosition()
{
    if (m_bHasPosition)
        ShowPhotoPosition();
}

void CExifInfoDlg::OnEditData()
{
    // The edit dialog's object was made with the photo, before its window. It gets the document
    // only once the window exists.
    if (m_pEditDlg->Create(CExifEditDlg::IDD, this))
        m_pEditDlg->SetDocument(m_pDocument);
    UpdateButtons();
}

void CExifInfoDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const CRect frame = ItemRect(IDC_PREVIEW);
    // Opens the picture under the same condition as its button: neither the edit dialog nor a
    // picture window may be open. The frame's edges count as inside.
    if (point.x >= frame.left && point.x <= frame.right && point.y >= frame.top && point.y <= frame.bottom &&
        !m_record.picture.empty() && !(m_pEditDlg && m_pEditDlg->GetSafeHwnd()) && !m_wndPicture.GetSafeHwnd())
        OnShowPicture();
    CDialog::OnLButtonDblClk(nFlags, point);
}

void CExifInfoDlg::UpdateButtons()
{
    if (!GetSafeHwnd())
        return;
    // Either window locks both buttons, so editing and viewing exclude each other. OnPaint calls
    // this as well, which puts the buttons right at the next paint after one of those windows has
    // closed.
    const bool busy = m_wndPicture.GetSafeHwnd() || (m_pEditDlg && m_pEditDlg->GetSafeHwnd());
    GetDlgItem(IDC_SHOW_PICTURE)->EnableWindow(!busy);
    GetDlgItem(IDC_EDIT_DATA)->EnableWindow(!busy);
}

CRect CExifInfoDlg::ItemRect(int nID) const
{
    CRect rect;
    if (CWnd* item = GetDlgItem(nID)) {
        // Turned into client coordinates, which both the painting and the mouse points use.
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CExifInfoDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawPreview(dc);
    const CRect compass = ItemRect(IDC_COMPASS);
    DrawCompass(dc, compass, 1015);
    if (!m_strDirectionName.IsEmpty())
        DrawArrowShape(&dc, compass, m_record.fDirection, 18, 3);
    // A direction above 360 in the tag has no name, yet gets its arrow here. With a name and a tag
    // the same shape is simply drawn twice.
    if (m_pGps && m_pGps->imgDirection.denominator != 0)
        DrawArrowShape(&dc, compass, m_record.fDirection, 18, 3);
    UpdateButtons();
}

void CExifInfoDlg::DrawPreview(CDC& dc)
{
    // 40 bytes are the header alone: there are no pixels to draw.
    if (m_record.picture.size() <= 40)
        return;
    CRect frame = ItemRect(IDC_PREVIEW);
    frame.DeflateRect(1, 1);
    // A preview of 160 x 120 in the inner 158 x 118 has the height as its tighter side and is
    // drawn 157 x 118.
    const CFitRect fit = FitRect(frame, m_record.nPreviewWidth, m_record.nPreviewHeight);
    platform::gdi::CDibPixels pixels;
    if (!pixels.OpenPacked(m_record.picture.data(), m_record.picture.size()))
        return;
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchDIBits(fit.x, fit.y, fit.width, fit.height, 0, 0, m_record.nPreviewWidth, m_record.nPreviewHeight,
                     pixels, SRCCOPY);
}

void CExifInfoDlg::SetPickedPosition(LONG latitude, LONG longitude)
{
    // The photo keeps its datum: a picked place is on the maps' datum only
    // for the edit that takes it, which writes it so; a pick no edit takes
    // (none open, or one cancelled later) changes nothing of the photo.
    m_nPickedLatitude = latitude;
    m_nPickedLongitude = longitude;
    if (m_pEditDlg)
        m_pEditDlg->SetPosition(latitude, longitude);
}

void CExifInfoDlg::MovePhotoMark()
{
    // Takes the picked place, not the photo's; without a pick since the dialog last closed, that
    // is 0, 0.
    if (m_pDocument)
        m_pDocument->MoveViewMark(m_nPickedLatitude / 3600000.0, FoldedLongitude(m_nPickedLongitude / 3600000.0));
}

void CExifInfoDlg::RefreshPhotoMark()
{
    HidePhotoMark();
    if (m_bHasPosition) {
        MovePhotoMark();
        ShowPhotoPosition();
    }
}

void CExifInfoDlg::HidePhotoMark()
{
    if (m_pDocument)
        m_pDocument->HideViewMark();
}

// Enter, Esc and the close box all ask about unsaved edits first; none closes the window directly.
void CExifInfoDlg::OnOK() { CloseAsked(); }
void CExifInfoDlg::OnCancel() { CloseAsked(); }
void CExifInfoDlg::OnClose() { CloseAsked(); }

void CExifInfoDlg::CloseAsked()
{
    // The edit dialog's close box would ask too, but its save not made
    // (the file dialog cancelled, a photo not writable) could not stop
    // this dialog taking it and its edits away.
    if (QueryClosePhoto())
        CloseForEnd();
}

void CExifInfoDlg::OnDestroy()
{
    // Also reached when the window goes without this class's DestroyWindow, as from the
    // destructor. After the usual close the picture window is already gone and nothing is sent.
    if (m_wndPicture.GetSafeHwnd())
        m_wndPicture.SendMessage(WM_CLOSE);
    CDialog::OnDestroy();
}

// Both endLeave and endSaved let the photo go. Unlike QueryEnd, this does not reread a saved
// photo, as the caller is about to drop it.
BOOL CExifInfoDlg::QueryClosePhoto() { return !m_pEditDlg || m_pEditDlg->QueryEnd() != CExifEditDlg::endKeep; }

BOOL CExifInfoDlg::QueryEnd()
{
    const CExifEditDlg::EndAnswer answer = m_pEditDlg ? m_pEditDlg->QueryEnd() : CExifEditDlg::endLeave;
    // The photo saved is read as a save's close reads it, but the map stays
    // where the end stores it: the edit dialog stays open, and its close
    // puts the mark on the photo's new place.
    if (answer == CExifEditDlg::endSaved && GetSafeHwnd())
        ReadShownPhoto();
    return answer != CExifEditDlg::endKeep;
}

void CExifInfoDlg::CloseForEnd()
{
    // Closed as its ｷｬﾝｾﾙ closes it: the question was asked before.
    if (m_pEditDlg && m_pEditDlg->GetSafeHwnd())
        m_pEditDlg->DestroyWindow();
    // With the edit window already gone, DestroyWindow sends it no WM_CLOSE, which would put the
    // question a second time.
    DestroyWindow();
}

BOOL CExifInfoDlg::DestroyWindow()
{
    if (GetSafeHwnd()) {
        GetDlgItem(IDC_EDIT_DATA)->EnableWindow(TRUE);
        GetDlgItem(IDC_SHOW_PICTURE)->EnableWindow(TRUE);
    }
    if (m_pEditDlg && m_pEditDlg->GetSafeHwnd())
        m_pEditDlg->SendMessage(WM_CLOSE);
    if (m_wndPicture.GetSafeHwnd())
        m_wndPicture.SendMessage(WM_CLOSE);
    // From here on the state is reset even when there is no window, so the next Create starts
    // without this photo's place, texts or picture.
    if (m_pDocument) {
        m_pDocument->FocusMap();
        m_pDocument->FocusView();
    }
    HidePhotoMark();
    ClearTexts();
    m_bHasPosition = FALSE;
    m_nPhotoLatitude = m_nPhotoLongitude = m_nPickedLatitude = m_nPickedLongitude = 0;
    // The picked place was zeroed just before, so this takes the hidden mark back to 0, 0 rather
    // than leaving it at the old pick.
    MovePhotoMark();
    m_record.picture.clear();
    // Put aside, not freed: when the reread after a save fails, this runs while the edit dialog
    // that asked for it is still executing. The next Create frees it. Until a new one is made
    // m_pEditDlg is null, which is why other methods test it.
    m_pRetiredEditDlg = std::move(m_pEditDlg);
    m_pGps.reset();
    return GetSafeHwnd() ? CDialog::DestroyWindow() : FALSE;
}
