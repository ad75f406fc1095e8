/*
 * Lists the layers of the held book with the pieces the selected area cuts from each, and sends
 * the ticked ones to the handheld. OnSend turns the ticks into m_jobs and starts the sending
 * window; from then on messages drive the work. RenderNext writes one piece as a .png and a .txt,
 * HandOver passes it on, and OnPieceResult deletes it and hands over the next. Permits keep
 * rendering at most one piece ahead of the transfer. EndSend closes every started send, and while
 * m_bBusy is set the list is not rebuilt, since the jobs index into it.
 */
#include "zaurussenddlg.h"

#include "cutoutstate.h"
#include "pngfile.h"
#include "zauruscommsettingsdlg.h"
#include "zaurusnoticedlgs.h"
#include "zaurussendingdlg.h"
#include "zmaplayout.h"

#include "foundation/mapcaption.h"
#include "foundation/memorybitmap.h"
#include "foundation/arcmsec.h"
#include "foundation/geodesic.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "foundation/kivpage.h"
#include "foundation/projection.h"
#include "platform/files/atomicfile.h"
#include "platform/files/drives.h"
#include "platform/files/privatetempfolder.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/controltext.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messagebox.h"
#include "platform/win/windowdc.h"

#include <QtCore/QDir>

#include <cmath>
#include <ctime>
#include <filesystem>

namespace {

using platform::text::Cp932Literal;

// The send button starts disabled; ShowSize enables it once a ticked scale has pieces.
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "送信エリア一覧：", 0, 0, 0, 1, 3},
    {CZaurusSendDlg::IDC_AREAS, CDlgItem::ListBox, "", 0, 1, 0, 4, 2},
    {CZaurusSendDlg::IDC_SEND, CDlgItem::PushButton, "送 信(&S)", WS_DISABLED, 1, 2},
    {CZaurusSendDlg::IDC_AREA, CDlgItem::PushButton, "領域指定(&A)", 0, 2, 2},
    {CZaurusSendDlg::IDC_SETTINGS, CDlgItem::PushButton, "通信設定(&T)...", 0, 3, 2},
    {IDC_STATIC, CDlgItem::Static, "送信容量 ：  約", 0, 5, 0},
    {CZaurusSendDlg::IDC_SIZE, CDlgItem::Static, "0", SS_RIGHT, 5, 1},
    {IDC_STATIC, CDlgItem::Static, "KB", 0, 5, 2},
    {IDCANCEL, CDlgItem::PushButton, "終 了(&Q)", WS_GROUP, 6, 2},
};
const CDlgTemplate kTemplate{CZaurusSendDlg::IDD, "ｻﾞｳﾙｽへの送信", kItems, {300, 0}};

const char* const kAfterLinkHint = "\nザウルス側のＰＣリンクが実行中の場合は中断してください。";

CDblPoint PlaneOf(const CKivLayerBlock& block, LONG latitude, LONG longitude)
{
    return block.m_pProjection->LatLongToPlane(MsecToLatLong(latitude, longitude));
}

// The band (two corners, milliseconds of arc) on the block's plane: the
// bounds of its four corners.
CDblRect BandOnPlane(const CKivLayerBlock& block, const LONG (&corners)[4])
{
    // Elements 0 and 2 are latitudes, 1 and 3 longitudes. The last two points pair the latitude of
    // one corner with the longitude of the other, because a projected band need not be an upright
    // rectangle and two corners would not bound it.
    const CDblPoint points[] = {PlaneOf(block, corners[0], corners[1]), PlaneOf(block, corners[2], corners[3]),
                                PlaneOf(block, corners[0], corners[3]), PlaneOf(block, corners[2], corners[1])};
    CDblRect band(points[0], points[0]);
    for (const CDblPoint& point : points)
        band.SetNormalized(std::min(band.left, point.x), std::min(band.top, point.y), std::max(band.right, point.x),
                           std::max(band.bottom, point.y));
    return band;
}

// Tests the bounds of the single pages, so a band falling in a gap between them does not count. A
// block without pages is never reached.
bool PagesReach(const CKivLayerBlock& block, const CDblRect& band)
{
    for (POSITION pos = block.m_pages.GetHeadPosition(); pos;) {
        CDblRect overlap;
        if (block.m_pages.GetNext(pos)->m_rcBounds.Intersect(overlap, band))
            return true;
    }
    return false;
}

// The pixel rectangle (y down) of a plane rectangle.
CRect PixelsOf(const CDblRect& plane, double pixelsPerMetre)
{
    // Plane y grows upwards and bottom is its larger value, so the negated bottom becomes the top
    // pixel row. Rounding goes outwards to lose no edge: at 0.5 pixels a metre, left 10.5 gives
    // 5.25 and then 5, right 20.5 gives 10.25 and then 11.
    return CRect(static_cast<LONG>(std::floor(plane.left * pixelsPerMetre)),
                 static_cast<LONG>(std::floor(-plane.bottom * pixelsPerMetre)),
                 static_cast<LONG>(std::ceil(plane.right * pixelsPerMetre)),
                 static_cast<LONG>(std::ceil(-plane.top * pixelsPerMetre)));
}

// Undoes the scaling and the y flip of PixelsOf, without its rounding; x and y may be fractions,
// as the centres of pieces are.
CDblPoint PlaneOfPixel(double x, double y, double pixelsPerMetre)
{
    return CDblPoint(x / pixelsPerMetre, -y / pixelsPerMetre);
}

CLatLong PositionOfPixel(const CZaurusSendDlg::AreaEntry& entry, double x, double y)
{
    return entry.pBlock->m_pProjection->PlaneToLatLong(PlaneOfPixel(x, y, entry.dPixelsPerMetre));
}

// Metres between two positions, each first rounded to whole milliseconds.
double GroundDistance(const CLatLong& a, const CLatLong& b)
{
    const auto radians = [](double degrees) { return MsecToDegrees(DegreesToMsec(degrees)) * M_PI / 180.0; };
    double distance = 0;
    double azimuth = 0;
    double back = 0;
    GeodesicDistance(radians(a.latitude), radians(a.longitude), radians(b.latitude), radians(b.longitude), &distance,
                     &azimuth, &back, 1);
    return distance;
}

CString LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CString text;
    // tm_year counts from 1900 and tm_mon from 0. Month to second are padded to two digits, so
    // 9:07:02 reads 090702.
    text.Format("%d%02d%02d %02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec);
    return text;
}

} // namespace

BEGIN_COMMAND_MAP(CZaurusSendDlg, CDialog)
    ON_BN_CLICKED(IDC_SEND, OnSend)
    ON_BN_CLICKED(IDC_AREA, OnStartArea)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
    ON_CLBN_CHKCHANGE(IDC_AREAS, OnCheckChange)
END_COMMAND_MAP()

CZaurusSendDlg::CZaurusSendDlg(IZaurusSendHost& host, IPcLinkClock* pClock)
    : CDialog(kTemplate), m_host(host), m_pClock(pClock)
{
    // Paths are kept in code page 932 like the other CString text, and turned back to UTF-8 where
    // files are written or removed.
    m_strTempDir = platform::text::Utf8ToCp932((QDir::tempPath() + "/").toStdString()).c_str();
}

CZaurusSendDlg::~CZaurusSendDlg()
{
    // The sending window goes before the book is given back. The host is held by reference and has
    // to outlive this dialog.
    m_pSending.reset();
    if (m_pBook)
        m_host.ReleaseBook();
}

BOOL CZaurusSendDlg::Create(CWnd* pOwner)
{
    m_pParentWnd = pOwner;
    if (!CreateDialogWindow(pOwner, false))
        return FALSE;
    // The host learns of the dialog only once its window exists; Close takes the registration
    // back.
    m_host.SetSendDialog(this);
    // The template's dialog is a visible one: made, it shows.
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CZaurusSendDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AREAS, m_list);
}

BOOL CZaurusSendDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_settings = UnpackZaurusConnect(m_host.GetLinkSettings());
    // The book has to be held first, as the list is built from its layers.
    HoldShownBook();
    BuildAreaList();
    return TRUE;
}

// Swaps the hold on the old book for one on the book now shown, keeping one release for each hold.
// The entries still point into the old book's layers afterwards, so callers must run BuildAreaList
// before using those pointers.
void CZaurusSendDlg::HoldShownBook()
{
    if (m_pBook)
        m_host.ReleaseBook();
    m_pBook = m_host.HoldBook();
}

void CZaurusSendDlg::OnAreaChanged()
{
    // A running send still reads m_entries and the held book, so the change is only noted here and
    // EndSend acts on it.
    if (m_bBusy) {
        m_bBookChanged = TRUE;
        return;
    }
    HoldShownBook();
    BuildAreaList();
}

void CZaurusSendDlg::Message(const char* utf8Text) { AfxMessageBox(Cp932Literal(utf8Text).c_str()); }

// Fills m_list and m_entries in step, so that row i belongs to entry i; ShowSize and OnSend rely
// on this when they read the ticks.
void CZaurusSendDlg::BuildAreaList()
{
    m_entries.clear();
    m_list.ResetContent();
    LONG corners[4] = {};
    m_host.GetSelection(corners);
    // Without a book, or with two equal corners meaning no selection, the list stays empty and
    // ShowSize shows 0 and disables sending.
    if (!m_pBook || (corners[0] == corners[2] && corners[1] == corners[3])) {
        ShowSize();
        return;
    }
    const double unitPixels = m_host.GetPixelsPerMetreAtUnitScale();
    const LONG shownScale = m_host.GetLayerScale();
    std::vector<CString> names;
    for (POSITION pos = m_pBook->m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = m_pBook->m_layers.GetNext(pos);
        // The scale is a divisor below, so zero or less cannot be used.
        if (layer->m_dScale <= 0)
            continue;
        // The band may lie in any block of the layer (central Yokohama is
        // the second block of the sample's 1:30,000): the first block whose
        // pages it reaches, else the first block.
        CKivLayerBlock* block = nullptr;
        CDblRect area;
        BOOL bOverlaps = FALSE;
        for (POSITION blockPos = layer->m_blocks.GetHeadPosition(); blockPos && !bOverlaps;) {
            CKivLayerBlock* candidate = layer->m_blocks.GetNext(blockPos);
            if (!candidate->m_pProjection)
                continue;
            const CDblRect band = BandOnPlane(*candidate, corners);
            bOverlaps = PagesReach(*candidate, band);
            // The first block with a projection is kept as a fallback, which gives the layer a row
            // even where the band misses it; an overlapping block replaces it and ends the loop.
            if (!block || bOverlaps) {
                block = candidate;
                area = band;
            }
        }
        if (!block)
            continue;
        // Pixels a metre shrink with the scale number: 3000 at 1:1 would be 0.1 at 1:30,000.
        AreaEntry entry{layer, block, unitPixels / layer->m_dScale, {}};
        if (bOverlaps)
            entry.pieces = zmap::CutPieces(PixelsOf(area, entry.dPixelsPerMetre),
                                           PixelsOf(block->m_rcPlane, entry.dPixelsPerMetre));
        // An estimate at a fixed size for each piece, since nothing has been rendered yet.
        const LONG kBytes = static_cast<LONG>(entry.pieces.size()) * kPieceKBytes;
        CString text;
        // 1024 is still shown in KB. Above it the division drops the fraction, so 1025 to 2047 all
        // read 1 MB.
        if (kBytes <= 1024)
            text.Format(Cp932Literal("%s\n約%6d \nKB").c_str(), static_cast<const char*>(layer->m_strName), kBytes);
        else
            text.Format(Cp932Literal("%s\n約%6d \nMB").c_str(), static_cast<const char*>(layer->m_strName),
                        kBytes / 1024);
        names.push_back(layer->m_strName);
        const int index = m_list.AddString(text);
        const BOOL bEnabled = bOverlaps && !entry.pieces.empty();
        m_list.Enable(index, bEnabled);
        // Only the scale now shown on the map starts ticked. It is rounded because the host gives
        // a whole number.
        if (bEnabled && std::lround(layer->m_dScale) == shownScale)
            m_list.SetCheck(index, BST_CHECKED);
        // Layers skipped above have added neither a row nor an entry, so the two stay in step.
        m_entries.push_back(std::move(entry));
    }
    PlaceColumns(names);
    ShowSize();
}

// Each row has three parts split by line breaks: name, size and unit. The size column begins after
// the widest name and is as wide as a six-digit sample, matching the %6d of the rows; measuring
// needs the list's own font, which is deselected again before the DC goes.
void CZaurusSendDlg::PlaceColumns(const std::vector<CString>& names)
{
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(m_list.GetFont());
    LONG widest = 0;
    for (const CString& name : names)
        widest = std::max(widest, dc.GetTextExtent(name).cx);
    const LONG gap = dc.GetTextExtent("  ", 2).cx;
    const LONG size = dc.GetTextExtent(CString(Cp932Literal("約999999 ").c_str())).cx;
    dc.SelectObject(old);
    const int positions[] = {static_cast<int>(widest + gap), static_cast<int>(widest + gap + size)};
    m_list.SetColumnPositions(static_cast<int>(std::size(positions)), positions);
}

// Adds up the ticked rows and lets the send button follow the sum. It also checks m_bBusy, so a
// refresh during a send cannot enable the button.
void CZaurusSendDlg::ShowSize()
{
    ULONGLONG kBytes = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_list.GetCheck(static_cast<int>(i)) == BST_CHECKED)
            kBytes += m_entries[i].pieces.size() * kPieceKBytes;
    SetDlgItemText(IDC_SIZE, FormatGrouped(kBytes));
    if (CWnd* send = GetDlgItem(IDC_SEND))
        send->EnableWindow(kBytes != 0 && !m_bBusy);
}

void CZaurusSendDlg::OnCheckChange() { ShowSize(); }

void CZaurusSendDlg::OnStartArea() { m_host.StartSelection(); }

void CZaurusSendDlg::OnSettings()
{
    CZaurusCommSettingsDlg dialog(m_settings, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Reached only after OK, so a cancelled dialog leaves both the working settings and the host's
    // stored value alone.
    m_settings = dialog.m_settings;
    m_host.SetLinkSettings(PackZaurusConnect(m_settings));
}

// The quit button is left out on purpose of the list below, as it is what stops a running send
// from this window. When enabling, the send button is left to ShowSize, because it depends on the
// ticks.
void CZaurusSendDlg::EnableControls(BOOL bEnable)
{
    for (int id : {IDC_AREAS, IDC_AREA, IDC_SETTINGS})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(bEnable);
    if (bEnable)
        ShowSize();
    else if (CWnd* send = GetDlgItem(IDC_SEND))
        send->EnableWindow(FALSE);
}

BOOL CZaurusSendDlg::RefuseTooMany(const std::vector<Job>& jobs)
{
    // Numbers run from 0 to kMaxNumber, which makes kMaxNumber + 1 names. Names already in use are
    // not known yet, so TakeNumber can still run out later.
    BOOL bTooMany = jobs.size() > static_cast<size_t>(zmap::kMaxNumber) + 1;
    // Only the scales ticked for this send count: one left unticked is
    // never cut into pieces.
    for (const Job& job : jobs)
        bTooMany = bTooMany || m_entries[job.nEntry].pieces.size() >= static_cast<size_t>(zmap::kMaxPiecesPerArea);
    if (bTooMany)
        Message("送信する地図データが多すぎます。\n領域を狭くするか、縮尺を減らしてから、やり直してください。");
    return bTooMany;
}

// Every check and question comes before any member changes, so an early return leaves the dialog
// as it was and drops the new folder with its local pointer.
void CZaurusSendDlg::OnSend()
{
    ULONGLONG freeBytes = 0;
    // A failed query counts as no room.
    const bool bRoom = GetDiskFreeSpaceEx(m_strTempDir, &freeBytes, nullptr, nullptr) && freeBytes > kMinFreeBytes;
    // The pieces' names are fixed, and every user may write into the
    // temporary folder: they go into a folder of the send's own inside it.
    // One that cannot be made leaves no room for them either.
    auto folder = bRoom ? std::make_unique<platform::files::CPrivateTempFolder>() : nullptr;
    if (!folder || !folder->Made()) {
        CZaurusNoSpaceDlg(this).DoModal();
        return;
    }
    // Jobs are pairs of indexes into m_entries and its pieces, in list order; they hold only while
    // the list is not rebuilt.
    std::vector<Job> jobs;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_list.GetCheck(static_cast<int>(i)) == BST_CHECKED)
            for (size_t n = 0; n < m_entries[i].pieces.size(); ++n)
                jobs.push_back({static_cast<int>(i), static_cast<int>(n)});
    if (jobs.empty() || RefuseTooMany(jobs))
        return;
    if (CZaurusConnectDlg(this).DoModal() != IDOK)
        return;
    BOOL bOnCdRom = FALSE;
    if (!m_host.CheckMapData(&bOnCdRom)) {
        Message(bOnCdRom ? "ＣＤ－ＲＯＭが装着されていません。終了します。\nザウルス側のＰＣリンクが実行中の場合は中断してください。"
                         : "地図データがありません。終了します。\nザウルス側のＰＣリンクが実行中の場合は中断してください。");
        return;
    }
    m_pSendFolder = std::move(folder);
    m_strSendDir = platform::text::Utf8ToCp932(m_pSendFolder->Path() + "/").c_str();
    m_jobs = std::move(jobs);
    m_nNextJob = 0;
    m_nTotal = m_nRemaining = static_cast<LONG>(m_jobs.size());
    m_nNextNumber = 0;
    // Nothing may be rendered until OnStartResult grants the first permit.
    m_nPermits = 0;
    m_ready.clear();
    m_strInTransfer.Empty();
    m_bCancel = false;
    m_bDataMissing = FALSE;
    m_bBusy = TRUE;
    EnableControls(FALSE);
    m_pSending = std::make_unique<CZaurusSendingDlg>(m_pClock);
    if (!m_pSending->Create(this)) {
        m_pSending.reset();
        // The dialog is already busy with its controls disabled, so even this early failure goes
        // through EndSend to restore them.
        EndSend(FALSE, nullptr);
        return;
    }
    CString port;
    port.Format("COM%d", m_settings.nPort);
    // Port, speed and total are set before Start, which sets the link going.
    m_pSending->SetParams(port, m_settings.nSpeedCode, m_settings.bCard, m_settings.bInfrared);
    m_pSending->SetTotal(m_nTotal);
    m_pSending->ShowWindow(SW_SHOW);
    m_pSending->Start(m_strSendDir);
}

LRESULT CZaurusSendDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SELECTION_NONE:
    case WM_SELECTION_AREA:
        // A new selection during a send is noted for EndSend, as rebuilding now would invalidate
        // the jobs.
        if (m_bBusy)
            m_bAreaChanged = TRUE;
        else
            BuildAreaList();
        return 0;
    case WM_RENDER_NEXT:
        RenderNext();
        return 0;
    case 0x0478:
        OnStartResult(wParam, lParam);
        return 0;
    case 0x0479:
        OnPieceResult(lParam);
        return 0;
    case 0x047A:
    case 0x047B:
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CZaurusSendDlg::OnStartResult(WPARAM wParam, LPARAM lParam)
{
    // A result that arrives after the send has ended is dropped.
    if (!m_bBusy)
        return;
    BOOL bOnCdRom = FALSE;
    // Zero means the link did not start. The send ends without a message from this window.
    if (lParam == 0) {
        m_bCancel = true;
        EndSend(FALSE, nullptr);
        return;
    }
    if (!m_host.CheckMapData(&bOnCdRom)) {
        m_bCancel = true;
        EndSend(FALSE, nullptr);
        return;
    }
    // The list stays the link dialog's.
    m_inUse = *reinterpret_cast<const std::vector<CString>*>(wParam);
    // This single permit starts the chain; HandOver and left-out pieces supply the later ones.
    ++m_nPermits;
    PostMessage(WM_RENDER_NEXT);
}

// Gives the next number whose name is not in m_inUse, ignoring case, or -1 when none is left. With
// zmap0000 and ZMAP0001 in use it returns 2, and the next search starts at 3. A number taken for a
// piece that then fails is not given out again.
int CZaurusSendDlg::TakeNumber()
{
    for (; m_nNextNumber <= zmap::kMaxNumber; ++m_nNextNumber) {
        CString name;
        name.Format("zmap%04d", m_nNextNumber);
        BOOL bUsed = FALSE;
        for (const CString& used : m_inUse)
            bUsed = bUsed || used.CompareNoCase(name) == 0;
        if (!bUsed)
            return m_nNextNumber++;
    }
    return -1;
}

CString CZaurusSendDlg::TitleOf(const AreaEntry& entry, const CRect& piece) const
{
    const CDblPoint centre =
        PlaneOfPixel((piece.left + piece.right) / 2.0, (piece.top + piece.bottom) / 2.0, entry.dPixelsPerMetre);
    // The page under the centre of the piece names it. Where no page lies there, null is passed
    // and the book's title serves as the default.
    const CKivPage* page = entry.pBlock->FindPage(centre);
    const CString defaultName = m_pBook ? m_pBook->m_strTitle : CString();
    return zmap::MakeTitle(zmap::ScaleText(std::lround(entry.pLayer->m_dScale)), page ? &page->m_strName : nullptr,
                           defaultName);
}

void CZaurusSendDlg::RenderNext()
{
    // Posted messages can outlive their reason: the send may have ended, been cancelled, or have
    // no permit or job left.
    if (!m_bBusy || m_bCancel || m_nPermits == 0 || m_nNextJob >= m_jobs.size())
        return;
    --m_nPermits;
    const Job job = m_jobs[m_nNextJob++];
    // These references stay valid because m_entries is not rebuilt while the send is busy.
    const AreaEntry& entry = m_entries[job.nEntry];
    const CRect& piece = entry.pieces[job.nPiece];
    const int number = TakeNumber();
    if (number < 0) {
        m_bCancel = true;
        EndSend(FALSE, "送信する地図データが多すぎます。\n領域を狭くするか、縮尺を減らしてから、やり直してください。");
        return;
    }
    CString name;
    name.Format("zmap%04d", number);
    const CString baseName = m_strSendDir + name;
    const CString title = zmap::PieceTitle(TitleOf(entry, piece), job.nPiece);
    BOOL bMissing = FALSE;
    // The index is written only after the picture succeeded, so a failure leaves at most a picture
    // behind, which DeleteFiles removes below.
    if (WriteMapImage(entry, piece, baseName, &bMissing) && WriteZmapIndex(entry, piece, baseName, title)) {
        const ReadyPiece ready{baseName, title};
        // With nothing travelling the piece goes out at once; otherwise it waits for
        // OnPieceResult. The spent permit is renewed only by a hand-over, so no second piece can
        // join it in m_ready.
        if (m_strInTransfer.IsEmpty())
            HandOver(ready);
        else
            m_ready.push_back(ready);
        return;
    }
    // A piece that cannot be sent is left out and the send goes on.
    m_bDataMissing = m_bDataMissing || bMissing;
    DeleteFiles(baseName);
    --m_nTotal;
    --m_nRemaining;
    m_pSending->SetTotal(m_nTotal);
    // The piece will never be handed over, so its permit is returned here; without that the chain
    // would stop.
    ++m_nPermits;
    if (m_nRemaining > 0) {
        PostMessage(WM_RENDER_NEXT);
        return;
    }
    if (!m_strInTransfer.IsEmpty())
        return;  // the delivery of the last piece ends the send
    // A total of 0 means every piece was left out. Otherwise the earlier ones have arrived, and
    // the send counts as a success unless map data was missing.
    if (m_nTotal == 0)
        EndSend(FALSE, "正しく送信できるデータがありませんでした。\nザウルス側のＰＣリンクが実行中の場合は中断してください。");
    else
        EndSend(!m_bDataMissing, m_bDataMissing ? "ＣＤ－ＲＯＭが装着されていません。終了します。\nザウルス側のＰＣリンクが実行中の場合は中断してください。" : nullptr);
}

void CZaurusSendDlg::HandOver(const ReadyPiece& piece)
{
    m_strInTransfer = piece.baseName;
    // m_nRemaining counts pieces not yet handed over and drops before the call, so that the last
    // piece is marked as such: three jobs give 2, 1 and 0.
    m_nRemaining = std::max<LONG>(0, m_nRemaining - 1);
    const CString name = piece.baseName.Mid(m_strSendDir.GetLength());
    m_pSending->SendPiece(name, piece.title, m_nRemaining == 0);
    // One piece may be rendered while this one travels.
    ++m_nPermits;
    PostMessage(WM_RENDER_NEXT);
}

void CZaurusSendDlg::OnPieceResult(LPARAM lParam)
{
    if (!m_bBusy)
        return;
    if (lParam != 0) {
        m_bCancel = true;
        EndSend(FALSE, nullptr);
        return;
    }
    // The delivered name, without its folder, joins the names in use, and its files are deleted at
    // once to free the disk during a long send.
    m_inUse.push_back(m_strInTransfer.Mid(m_strSendDir.GetLength()));
    DeleteFiles(m_strInTransfer);
    m_strInTransfer.Empty();
    if (m_bCancel)
        return;  // stopped between two pieces: the stop's report follows
    if (!m_ready.empty()) {
        // Copied, because clearing m_ready destroys the element before HandOver uses it.
        const ReadyPiece next = m_ready.front();
        m_ready.clear();
        HandOver(next);
        return;
    }
    // If pieces remain but none is ready, the pending RenderNext finds nothing in transfer and
    // hands its piece over itself.
    if (m_nRemaining == 0)
        EndSend(!m_bDataMissing, m_bDataMissing ? "ＣＤ－ＲＯＭが装着されていません。終了します。\nザウルス側のＰＣリンクが実行中の場合は中断してください。" : nullptr);
}

// Ends a send on success, failure or stop, and brings the window back to idle. The message is
// shown while m_bBusy is still set, so a change of selection or book arriving meanwhile is only
// noted, then taken up at the end.
void CZaurusSendDlg::EndSend(BOOL bSuccess, const char* utf8Message)
{
    if (utf8Message)
        Message(utf8Message);
    // The pieces not sent go with the send's folder.
    m_ready.clear();
    m_strInTransfer.Empty();
    m_pSendFolder.reset();
    m_strSendDir.Empty();
    // A sending window that has already ended is not finished a second time; there is none when
    // its creation failed.
    if (m_pSending && m_pSending->GetState() != CZaurusSendingDlg::kEnded)
        m_pSending->Finish(bSuccess);
    // Cleared before EnableControls, as ShowSize keeps the send button disabled while busy.
    m_bBusy = FALSE;
    if (m_bCloseAfterSend) {
        Close();
        return;
    }
    EnableControls(TRUE);
    // The new book is held before the rebuild, which replaces the entries still pointing into the
    // old one.
    if (m_bBookChanged)
        HoldShownBook();
    if (m_bAreaChanged || m_bBookChanged) {
        m_bAreaChanged = m_bBookChanged = FALSE;
        BuildAreaList();
    }
}

void CZaurusSendDlg::DeleteFiles(const CString& baseName) const
{
    const std::string base = platform::text::Cp932ToUtf8(baseName.view());
    std::error_code ignored;
    // Either file may be absent, for instance when rendering failed; the error is ignored.
    for (const char* extension : {".png", ".txt"})
        std::filesystem::remove(base + extension, ignored);
}

void CZaurusSendDlg::OnCancel()
{
    // Set even before the stop is answered, so that RenderNext starts no further piece.
    m_bCancel = true;
    if (!m_bBusy) {
        Close();
        return;
    }
    // Closed in the middle of a send (終 了, Escape, the close box), the
    // window stops the send as the sending window's ｷｬﾝｾﾙ does and waits
    // for its end: dropping the link at once could leave a picture on the
    // handheld without its index. The sending window tells the person.
    m_bCloseAfterSend = TRUE;
    // Keeps the button from being pressed again while the stop is under way. It is not enabled
    // again, since EndSend then closes the window.
    if (CWnd* quit = GetDlgItem(IDCANCEL))
        quit->EnableWindow(FALSE);
    m_pSending->Stop();
}

void CZaurusSendDlg::Close()
{
    m_bCloseAfterSend = FALSE;
    // The sending window goes before its owner is destroyed, and the host drops its pointer to
    // this dialog before DestroyWindow.
    m_pSending.reset();
    // The rectangle marked for this window goes with it.
    m_host.EndSelection();
    m_host.SetSendDialog(nullptr);
    DestroyWindow();
}

// Renders the piece into a memory bitmap, draws the caption over it and saves it as an indexed
// PNG. Returns FALSE if any step fails, and sets pMissing only when the renderer reports missing
// map data.
BOOL CZaurusSendDlg::WriteMapImage(const AreaEntry& entry, const CRect& piece, const CString& baseName,
                                   BOOL* pMissing)
{
    CPalette* palette = m_host.GetMapPalette();
    const CRect rect(0, 0, piece.Width(), piece.Height());
    CDC memDC;
    CMemoryBitmap tool;
    std::unique_ptr<CBitmap> bitmap(tool.CreateDIB(nullptr, &memDC, rect, palette));
    if (!bitmap)
        return FALSE;
    // The host draws around a centre in whole milliseconds of arc, so the middle of the piece is
    // turned back from pixels to a position.
    const CLatLong centre = PositionOfPixel(entry, (piece.left + piece.right) / 2.0, (piece.top + piece.bottom) / 2.0);
    LONG latitude = 0;
    LONG longitude = 0;
    LatLongToMsec(centre, &latitude, &longitude);
    const LONG status = m_host.RenderMap(&memDC, rect.Width(), rect.Height(), latitude, longitude,
                                         std::lround(entry.pLayer->m_dScale));
    // 101 is not among the accepted results below either, so it both marks the data as missing and
    // fails the piece.
    if (status == 101)
        *pMissing = TRUE;
    if (status != 2 && status != 3 && status != 5 && status != 6) {
        tool.Release(&memDC);
        return FALSE;
    }
    // Keeps the caption inside the picture.
    memDC.IntersectClipRect(&rect);
    DrawMapCaption(&memDC, rect, FALSE, 4, FALSE);
    const HGLOBAL dib = tool.BitmapToDib(&memDC, bitmap.get(), rect, palette, 0, FALSE);
    if (!dib)
        return FALSE;
    const std::string path = platform::text::Cp932ToUtf8(baseName.view()) + ".png";
    const BOOL bWritten = WriteDibAsPng(GlobalLock(dib), path);
    GlobalUnlock(dib);
    GlobalFree(dib);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A picture over the size limit counts as failed: the caller deletes it and leaves the piece
    // out, but does not mark map data as missing.
    return bWritten && !error && size <= m_nMaxPngBytes;
}

// Writes the text file that goes with the picture: title, time, corner positions, projection, and
// size in pixels and on the ground.
BOOL CZaurusSendDlg::WriteZmapIndex(const AreaEntry& entry, const CRect& piece, const CString& baseName,
                                    const CString& title)
{
    const auto position = [&entry](double x, double y) { return PositionOfPixel(entry, x, y); };
    const auto text = [](const CLatLong& p) { return zmap::FormatPosition(p.latitude, p.longitude); };
    // The right and bottom edges lie one past the last pixel, so a piece from 0 to 480 has its
    // last column at 479.
    const double right = piece.right - 1;
    const double bottom = piece.bottom - 1;
    const double middleX = (piece.left + piece.right) / 2.0;
    const double middleY = (piece.top + piece.bottom) / 2.0;
    zmap::IndexFields fields;
    fields.title = title;
    fields.date = LocalTimeText();
    fields.leftTop = text(position(piece.left, piece.top));
    fields.rightBottom = text(position(right, bottom));
    fields.rightTop = text(position(right, piece.top));
    fields.leftBottom = text(position(piece.left, bottom));
    fields.bMercator = m_pBook && m_pBook->m_nProjType == 1;
    // Only a book that is not Mercator gets the option: its origin longitude and its factor to
    // four decimals, joined by a comma.
    if (!fields.bMercator && m_pBook) {
        fields.projOption.Format("%s,%.4f",
                                 static_cast<const char*>(zmap::FormatLongitude(m_pBook->m_origin.longitude)),
                                 m_pBook->m_dFactor);
    }
    fields.width = piece.Width();
    fields.height = piece.Height();
    // Measured along the middle row and the middle column, from the first pixel to the last, so
    // 480 columns span 479 steps.
    fields.groundWidth = GroundDistance(position(piece.left, middleY), position(right, middleY));
    fields.groundHeight = GroundDistance(position(middleX, piece.top), position(middleX, bottom));
    fields.scale = entry.pLayer->m_dScale;
    const CString index = zmap::FormatIndex(fields);
    return platform::files::WriteFileAtomically(platform::text::Cp932ToUtf8(baseName.view()) + ".txt",
                                                index.view()) == 0;
}
