/*
 * Runs the update dialog: a button press creates the link that makes the call, the link reports
 * back through window messages, and the finished blocks are decoded into the overlay, saved and
 * drawn. Stored data and the replay files reach an overlay by shorter ways. The overlay is given
 * plain pointers to the session and the database, so whoever replaces the database must hand over
 * the new one or drop the overlay. The busy flag decides whether a press starts or breaks off an
 * update.
 */
#include "atisinfodlg.h"

#include "atisdecoder.h"
#include "atisdocument.h"
#include "atisinfosheet.h"
#include "atispopupdlgs.h"

#include "atisnoticedlg.h"

#include "platform/core/exceptions.h"
#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "platform/win/dlgtemplate.h"

#include <QDir>

#include <ctime>
#include <sys/stat.h>

using platform::text::Cp932Literal;

namespace {

const CDlgItem kItems[] = {
    {CAtisInfoDlg::IDC_STATUS, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "更新日時:", 0, 1, 0},
    {CAtisInfoDlg::IDC_UPDATE_TIME, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 1, 1, 1, 2},
    {CAtisInfoDlg::IDC_UPDATE, CDlgItem::DefPushButton, "情報更新(&U)", WS_GROUP, 2, 0},
    {CAtisInfoDlg::IDC_NOTICE, CDlgItem::PushButton, "お知らせ(&I)...", WS_GROUP, 2, 1},
    {CAtisInfoDlg::IDC_SETTINGS, CDlgItem::PushButton, "設定(&S)...", WS_GROUP, 2, 2},
    {IDCANCEL, CDlgItem::PushButton, "閉じる(&C)", WS_GROUP, 3, 2},
};
const CDlgTemplate kTemplate{CAtisInfoDlg::IDD, "ＡＴＩＳ交通情報", kItems, {360, 0}};

} // namespace

BEGIN_COMMAND_MAP(CAtisInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_NOTICE, OnNotice)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
    ON_COMMAND(ID_ATIS_REPLAY, OnReplay)
END_COMMAND_MAP()

CAtisInfoDlg::CAtisInfoDlg(CAtisDocument* pDoc, CWnd* pParent) : CDialog(kTemplate, pParent), m_pDoc(pDoc) {}

CAtisInfoDlg::~CAtisInfoDlg()
{
    // The link reports to this window and so goes first; the window is destroyed here, while the
    // members its handlers use still exist.
    m_pLink.reset();
    DestroyWindow();
}

BOOL CAtisInfoDlg::Create(CWnd* pParent)
{
    // Remembered for OnCancel, which has to close a modeless window in another way.
    m_bModal = FALSE;
    return CDialog::Create(IDD, pParent);
}

void CAtisInfoDlg::SetSettings(const AtisSettings& settings)
{
    // The session is made once and then kept, since the link and the overlay are given its
    // address; new settings replace only its contents.
    if (!m_pSession)
        m_pSession = std::make_unique<CAtisSession>();
    m_pSession->m_settings = settings;
}

void CAtisInfoDlg::StartUp()
{
    const bool modem = m_pDoc && m_pDoc->RunDialer() > 0;
    // Stored data can be shown without a modem, so they are loaded before the modem test. Without
    // one, its message replaces what the loading left in the status line.
    if (m_pSession && m_pSession->m_settings.m_bDataLoad)
        LoadStoredData();
    if (modem)
        return;
    for (int nID : {int{IDC_UPDATE}, int{IDC_SETTINGS}, int{IDC_NOTICE}})
        if (CWnd* button = GetDlgItem(nID))
            button->EnableWindow(FALSE);
    SetStatus(Cp932Literal("モデムがインストールされていません。").c_str());
}

BOOL CAtisInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pLink.reset();
    m_bBusy = FALSE;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CString time;
    time.Format(Cp932Literal("%d年%02d月%02d日 %02d時%02d分").c_str(), local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
    SetDlgItemText(IDC_UPDATE_TIME, time);
    m_trafficBlock.clear();
    m_congestionBlock.clear();
    SetStatus(Cp932Literal("ＡＴＩＳ交通情報を表示します。").c_str());
    return TRUE;
}

LRESULT CAtisInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_ATIS_DONE:
        OnAtisDone();
        return 0;
    case UM_ATIS_ERROR:
        OnAtisError(wParam, lParam);
        return 0;
    case UM_ATIS_PROGRESS:
        OnAtisProgress(wParam, lParam);
        return 0;
    case UM_ATIS_STATUSTEXT:
        // The text is read during the call, so its sender must keep it alive until then; null
        // clears the line.
        SetStatus(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CAtisInfoDlg::SetStatus(const char* text) { SetDlgItemText(IDC_STATUS, text); }

void CAtisInfoDlg::EnableControls(BOOL bEnable)
{
    // The update button is left out: during a call it is the way to break off.
    for (int nID : {int{IDC_SETTINGS}, int{IDC_NOTICE}, int{IDCANCEL}})
        if (CWnd* button = GetDlgItem(nID))
            button->EnableWindow(bEnable);
}

// The inherited OnOK would close the dialog; here the default action starts or breaks off an
// update.
void CAtisInfoDlg::OnOK() { OnUpdate(); }

void CAtisInfoDlg::OnUpdate()
{
    if (!m_pSession)
        return;
    const int type = m_pSession->GetConnectionType();
    // m_bBusy still tells the state before the press, as it is flipped at the very end. The login
    // dialogs come first, so a refusal leaves link and blocks as they were.
    if (!m_bBusy) {
        if (type == CAtisSession::kDialQ2 && CAtisDialQ2Dlg(this).DoModal() != IDOK)
            return;
        if (type == CAtisSession::kGateway && CAtisNiftyDlg(this).DoModal() != IDOK)
            return;
    }
    EnableControls(FALSE);
    m_pLink.reset();  // hangs up
    m_trafficBlock.clear();
    m_congestionBlock.clear();
    if (!m_bBusy) {
        SetDlgItemText(IDC_UPDATE, Cp932Literal("通信中断").c_str());
        SetStatus(Cp932Literal(type == CAtisSession::kGateway ? "ニフティサーブに接続中です。"
                                                               : "ＡＴＩＳセンターに接続中です。")
                      .c_str());
        m_pLink = std::make_unique<CAtisLinkWnd>(m_pSession.get());
        m_pLink->Connect(this);
    } else {
        SetStatus(Cp932Literal("中断しました。").c_str());
        SetDlgItemText(IDC_UPDATE, Cp932Literal("情報更新").c_str());
        EnableControls(TRUE);
    }
    m_bBusy = !m_bBusy;
}

// Leaves the link in place, since OnAtisDone reads the blocks from it afterwards.
void CAtisInfoDlg::EndUpdate()
{
    m_bBusy = FALSE;
    SetDlgItemText(IDC_UPDATE, Cp932Literal("情報更新").c_str());
}

// A link deleted by a cancel may have told something before it went: what
// arrives without a link is dropped.
void CAtisInfoDlg::OnAtisProgress(WPARAM state, LPARAM dropped)
{
    if (!m_pLink)
        return;
    if (dropped == 1) {
        // A connection lost after the update has ended is no news: the result in the status line
        // must not be wiped.
        if (!m_bBusy)
            return;
        EndUpdate();
        SetStatus("");
        EnableControls(TRUE);
        return;
    }
    const CString text = CAtisLinkWnd::GetStepMessage(static_cast<int>(state));
    if (!text.IsEmpty())
        SetStatus(text);
}

void CAtisInfoDlg::OnAtisError(WPARAM kind, LPARAM code)
{
    if (!m_pLink)
        return;
    EndUpdate();
    SetStatus(CAtisLinkWnd::GetErrorText(kind, code));
    EnableControls(TRUE);
}

// A damaged block adds nothing, the other one is still shown; a file that
// cannot be written leaves the marks on the map. Either is told last.
void CAtisInfoDlg::OnAtisDone()
{
    EndUpdate();
    if (!m_pLink)
        return;
    m_trafficBlock = m_pLink->GetTrafficBlock();
    m_congestionBlock = m_pLink->GetCongestionBlock();
    if (PrepareDecoding()) {
        const BOOL valid =
            DecodeBlocks(m_trafficBlock, m_congestionBlock, "交通情報解析中です。", "渋滞・駐車場情報解析中です。");
        BOOL saved = TRUE;
        try {
            m_pOverlay->Save();
        } catch (const CException&) {
            saved = FALSE;
        }
        ShowDecoded();
        // With both a damaged block and a failed save, only the damaged block is told.
        if (!valid)
            SetStatus(Cp932Literal("取得したデータが不正です。").c_str());
        else if (!saved)
            SetStatus(Cp932Literal("データを保存できませんでした。").c_str());
    }
    EnableControls(TRUE);
}

// The old database goes before the new one opens: it holds the file
// exclusively. The overlay stays, emptied, so that each update decodes into
// the storage of the one before.
BOOL CAtisInfoDlg::PrepareDecoding()
{
    if (m_pOverlay)
        m_pOverlay->Clear();
    m_pDatabase.reset();
    m_pDatabase = std::make_unique<CAtisDatabase>(m_pSession->m_settings.m_strDbFile, m_pSession->m_shapeAlphabets);
    if (m_pDatabase->GetErrorCode() != 0) {
        SetStatus(CAtisDatabase::GetErrorText(m_pDatabase->GetErrorCode()));
        // The overlay was given the address of a database that is now deleted, so it must not stay
        // after this failure.
        m_pOverlay.reset();
        m_pDatabase.reset();
        return FALSE;
    }
    if (!m_pOverlay)
        m_pOverlay = std::make_unique<CAtisOverlay>(m_pDoc);
    m_pOverlay->SetSettings(m_pSession.get());
    m_pOverlay->SetDatabase(m_pDatabase.get());
    return TRUE;
}

BOOL CAtisInfoDlg::DecodeBlocks(const std::string& traffic, const std::string& congestion, const char* trafficText,
                                const char* congestionText)
{
    CAtisDecoder decoder(*m_pOverlay, m_pSession.get());
    SetStatus(Cp932Literal(trafficText).c_str());
    const BOOL trafficValid = decoder.DecodeBlock(traffic);
    SetStatus(Cp932Literal(congestionText).c_str());
    // The call stands left of && so that the second block is decoded even when the first was
    // damaged.
    return decoder.DecodeBlock(congestion) && trafficValid;
}

// The marks drawn, the palette of the settings, the time of the update.
void CAtisInfoDlg::ShowDecoded()
{
    m_pOverlay->Draw();
    SetStatus(Cp932Literal("終了しました").c_str());
    m_pOverlay->ApplyPaletteSetting();
    // The decoder puts this time into the session; when the blocks hold no time record, the
    // earlier text stays.
    SetDlgItemText(IDC_UPDATE_TIME, m_pSession->m_settings.m_strUpdateTime);
    m_pOverlay->Redraw();
}

// Both files whole, each only when present and not empty.
void CAtisInfoDlg::OnReplay()
{
    // PrepareDecoding is tested last because it empties the overlay and reopens the database,
    // which must not happen during a call. Nothing is saved after a replay.
    if (!m_pSession || m_bBusy || !PrepareDecoding())
        return;
    const std::string folder = QDir::tempPath().toStdString() + "/";
    std::string traffic, congestion;
    platform::files::ReadWholeFile(folder + "koutuu.bin", traffic);
    platform::files::ReadWholeFile(folder + "jyuutai.bin", congestion);
    // An empty block has no frames, so it counts as valid and adds nothing.
    const BOOL valid = DecodeBlocks(traffic, congestion, "交通情報解析中です", "渋滞・駐車場情報解析中です");
    m_pOverlay->Draw();
    m_pOverlay->Redraw();
    SetStatus(Cp932Literal(valid ? "終了しました" : "取得したデータが不正です。").c_str());
}

// TRUE tells that a stored file was there, even when the database or the loading failed and the
// status line says so; OnSettings then does no drawing of its own. FALSE leaves overlay and status
// untouched.
BOOL CAtisInfoDlg::LoadStoredData()
{
    if (!m_pSession)
        return FALSE;
    struct stat info{};
    const std::string path = platform::files::NativePath(m_pSession->m_settings.m_strCmpFile.view());
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return FALSE;
    m_pOverlay.reset();
    // A database already open is used again, since it holds its file exclusively.
    if (!m_pDatabase) {
        m_pDatabase =
            std::make_unique<CAtisDatabase>(m_pSession->m_settings.m_strDbFile, m_pSession->m_shapeAlphabets);
        if (m_pDatabase->GetErrorCode() != 0) {
            SetStatus(CAtisDatabase::GetErrorText(m_pDatabase->GetErrorCode()));
            m_pDatabase.reset();
            return TRUE;
        }
    }
    m_pOverlay = std::make_unique<CAtisOverlay>(m_pDoc);
    m_pOverlay->SetSettings(m_pSession.get());
    m_pOverlay->SetDatabase(m_pDatabase.get());
    SetStatus(Cp932Literal("データ読み込み中").c_str());
    // Keeps input away while loading; a CException is caught below, so the window is enabled again
    // after such a failure as well.
    EnableWindow(FALSE);
    try {
        m_pOverlay->Load();
        SetDlgItemText(IDC_UPDATE_TIME, m_pSession->m_settings.m_strUpdateTime);
        SetStatus("");
    } catch (const CException&) {
        m_pOverlay.reset();
        SetStatus(Cp932Literal("保存データを読み込めませんでした。").c_str());
    }
    EnableWindow(TRUE);
    return TRUE;
}

void CAtisInfoDlg::OnNotice()
{
    if (!m_pOverlay) {
        SetStatus(Cp932Literal("データがありません。").c_str());
        return;
    }
    CAtisNoticeDlg dialog(this);
    dialog.m_strUpdateTime = m_pSession->m_settings.m_strUpdateTime;
    CAtisMarkList& notices = m_pOverlay->GetNoticeList();
    // The dialog gets pointers to the overlay's own notices, so the overlay must not be cleared or
    // replaced while the dialog is open.
    for (size_t i = 0; i < notices.GetCount(); ++i)
        dialog.m_notices.push_back(static_cast<const CAtisNotice*>(&notices.GetItem(i)));
    dialog.DoModal();
}

void CAtisInfoDlg::OnSettings()
{
    if (!m_pSession)
        return;
    // The sheet works on a copy, so cancelling changes nothing in the session.
    AtisSettings settings = m_pSession->m_settings;
    std::vector<CString> palettes;
    const BOOL hasMap = m_pDoc && m_pDoc->GetPaletteTitles(palettes);
    CAtisInfoSheet sheet(this);
    sheet.m_pSettings = &settings;
    sheet.m_pPaletteTitles = hasMap ? &palettes : nullptr;
    sheet.LoadFromSettings();
    if (sheet.DoModal() != IDOK)
        return;
    if (!sheet.SaveToSettings())
        AfxMessageBox(Cp932Literal("アクセスポイントの一覧を保存できませんでした。").c_str());
    const AtisSettings before = m_pSession->m_settings;
    m_pSession->m_settings = settings;
    // A reload is due when loading is on, or was on before and the icon size or line width
    // changed: switching it off while the size goes from 16 to 24 still reloads. Without a stored
    // file the call gives FALSE and the marks are redrawn below.
    if ((settings.m_bDataLoad || (before.m_bDataLoad && (before.m_nIconSize != settings.m_nIconSize ||
                                                         before.m_nLineWidth != settings.m_nLineWidth))) &&
        LoadStoredData())
        return;
    // The marks shown take the display settings just chosen, also where no
    // stored data are read.
    if (m_pOverlay) {
        m_pOverlay->Draw();
        m_pOverlay->Refresh();
        m_pOverlay->Redraw();
    }
}

void CAtisInfoDlg::OnCancel()
{
    // The base method ends a modal loop, which a modeless window does not have.
    if (m_bModal)
        CDialog::OnCancel();
    else
        DestroyWindow();
}

void CAtisInfoDlg::OnDestroy()
{
    // The window goes before the object: the call goes with the window.
    m_pLink.reset();
    m_bBusy = FALSE;
    CDialog::OnDestroy();
}
