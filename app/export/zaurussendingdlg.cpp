#include "zaurussendingdlg.h"

#include "platform/files/wholefile.h"
#include "platform/pclink/pclink.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messagebox.h"

#include <QtWidgets/QProgressBar>

#include <cstring>

namespace {

using platform::text::Cp932Literal;

QWidget* NewAnimation(CWnd*, QWidget* pParent)
{
    // A busy bar stands for the old animation of files flying over.
    auto* bar = new QProgressBar(pParent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

const CDlgItem kItems[] = {
    {CZaurusSendingDlg::IDC_SENDING, CDlgItem::Static, "地図データを送信中・・・", 0, 0, 0, 1, 2},
    {CZaurusSendingDlg::IDC_ANIMATE, CDlgItem::Custom, "", 0, 1, 0, 1, 2, CDlgItem::Fill, {}, NewAnimation},
    {IDC_STATIC, CDlgItem::Static, "地図データ名：", 0, 2, 0},
    {CZaurusSendingDlg::IDC_NAME, CDlgItem::Static, "", 0, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "送信済みデータ数：", 0, 3, 0},
    {CZaurusSendingDlg::IDC_COUNT, CDlgItem::Static, "", 0, 3, 1},
    {CZaurusSendingDlg::IDC_STATUS, CDlgItem::Static, "", 0, 4, 0, 1, 2},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 5, 1, 1, 1, CDlgItem::Right},
};
const CDlgTemplate kTemplate{CZaurusSendingDlg::IDD, "送信中・・・", kItems, {280, 0}};

const char* const kCannotLink = "通信できない状態です。\n通信設定を確認し、再度送信を行ってください。";
const char* const kLinkError = "通信エラー。\n再度、送信を行ってください。";

constexpr size_t kRecordSize = platform::pclink::CHandheldDevice::kRecordSize;

} // namespace

CZaurusSendingDlg::CZaurusSendingDlg(IPcLinkClock* pClock) : CDialog(kTemplate), m_pClock(pClock) {}

CZaurusSendingDlg::~CZaurusSendingDlg()
{
    m_pCommand.reset();
    if (m_link)
        platform::pclink::CloseLink(m_link);
    DestroyWindow();
}

BOOL CZaurusSendingDlg::Create(CWnd* pOwner)
{
    m_pParentWnd = pOwner;
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : 0;
    return CreateDialogWindow(pOwner, false);
}

BOOL CZaurusSendingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CZaurusSendingDlg::SetParams(const char* port, LONG speed, BOOL bCard, BOOL bInfrared)
{
    m_strPort = port;
    m_bInfrared = bInfrared;
    m_nSpeed = bInfrared ? 64 : speed;
    m_strPrefix = bCard ? "F1:" : "F0:";
}

void CZaurusSendingDlg::SetTotal(LONG nTotal) { m_nTotal = nTotal; }

void CZaurusSendingDlg::SetStatus(const char* utf8Text) { SetDlgItemText(IDC_STATUS, Cp932Literal(utf8Text).c_str()); }

void CZaurusSendingDlg::Animate(bool bRunning)
{
    if (CWnd* item = GetDlgItem(IDC_ANIMATE))
        item->ShowWindow(bRunning ? SW_SHOW : SW_HIDE);
}

void CZaurusSendingDlg::ShowCount()
{
    CString count;
    if (m_nTotal)
        count.Format("%ld / %ld", static_cast<long>(m_nSent), static_cast<long>(m_nTotal));
    else
        count.Format("%ld", static_cast<long>(m_nSent));
    SetDlgItemText(IDC_COUNT, count);
}

void CZaurusSendingDlg::Start(const char* directory)
{
    m_strDirectory = directory;
    m_nState = kStarting;
    m_bCancelled = FALSE;
    m_bStopAfterPair = FALSE;
    SetStatus("初期化中・・・お待ちください。");
    m_link = m_bInfrared ? platform::pclink::OpenInfraredLink(m_strPort, m_nSpeed)
                         : platform::pclink::OpenCableLink(m_strPort, m_nSpeed);
    if (m_link < 1) {
        m_link = 0;
        AfxMessageBox(Cp932Literal(kCannotLink).c_str());
        ::PostMessage(m_hOwner, WM_START_RESULT, 0, 0);
        m_nState = kEnded;
        ShowWindow(SW_HIDE);
        return;
    }
    RunCommand(CPcLinkCmd::cmdList, std::string(m_strPrefix.view()));
}

void CZaurusSendingDlg::RunCommand(int command, std::string data)
{
    m_pCommand = std::make_unique<CPcLinkCmd>(m_pClock);
    if (!m_pCommand->Open(m_link, this, WM_COMMAND_REPORT, command, std::move(data)))
        ShowFailure(4);
    else
        m_pCommand->SendOpenCommand();  // a failure comes back as its report
}

void CZaurusSendingDlg::SendPiece(const char* baseName, const char* title, BOOL bLast)
{
    m_strBaseName = baseName;
    m_strTitle = title;
    m_bLast = bLast;
    m_nState = kSending;
    m_bPairBegun = FALSE;
    SetDlgItemText(IDC_NAME, m_strTitle);
    ShowCount();
    Animate(true);
    m_files = {m_strBaseName + ".TXT", m_strBaseName + ".PNG"};
    SendNextFile();
}

void CZaurusSendingDlg::SendNextFile()
{
    const CString name = m_files.back();
    m_files.pop_back();
    // The files were written under the lower-case extensions.
    CString localName = name;
    localName.MakeLower();
    std::string bytes;
    const std::string path = platform::text::Cp932ToUtf8((m_strDirectory + localName).view());
    if (platform::files::ReadWholeFile(path, bytes) != 0) {
        ShowFailure(4);
        return;
    }
    std::string data(m_strPrefix.view());
    data += name.view();
    if (m_bInfrared)
        data += "|" + std::to_string(bytes.size());
    data += bytes;
    RunCommand(m_bInfrared ? CPcLinkCmd::cmdInfraredFile : CPcLinkCmd::cmdCableFile, std::move(data));
}

void CZaurusSendingDlg::Finish(BOOL bSuccess)
{
    Animate(false);
    if (!bSuccess) {
        EndSession(WM_SESSION_FAILED);
        return;
    }
    m_nSent = m_nTotal;
    ShowCount();
    SetStatus("地図データの送信が正常に終了しました。");
    if (m_bInfrared) {
        EndSession(WM_SESSION_ENDED);
        return;
    }
    m_nState = kEnding;
    SetStatus("後処理中・・・お待ちください。");
    RunCommand(CPcLinkCmd::cmdEnd, std::string());
}

void CZaurusSendingDlg::EndSession(UINT message)
{
    m_pCommand.reset();
    if (m_link)
        platform::pclink::CloseLink(m_link);
    m_link = 0;
    m_nState = kEnded;
    ::PostMessage(m_hOwner, message, 0, 0);
    ShowWindow(SW_HIDE);
}

void CZaurusSendingDlg::OnCancel()
{
    if (m_nState == kSending)
        Stop();
}

void CZaurusSendingDlg::Stop()
{
    const bool bStopping = m_bStopAfterPair || (m_bCancelled && m_nState == kIdle);
    if (bStopping || (m_nState != kSending && m_nState != kIdle && m_nState != kStarting))
        return;
    SetStatus("処理中・・・お待ちください。");
    // The handheld has the picture already: its index goes too
    // before the stop, since the handheld has no command to take a file
    // back and its viewer cannot show a picture without an index.
    if (m_nState == kSending && (m_bPairBegun || (m_pCommand && m_pCommand->HasSentData()))) {
        m_bStopAfterPair = TRUE;
        return;
    }
    m_bCancelled = TRUE;
    if (m_nState == kSending) {
        m_nState = kIdle;
        if (m_pCommand && m_pCommand->Cancel())
            return;
    }
    // Nothing is awaited that could report the stop: between two commands,
    // between two pieces, or while the handheld's list is being read.
    ShowFailure(7);
}

LRESULT CZaurusSendingDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND_REPORT) {
        OnReport(wParam, lParam);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CZaurusSendingDlg::OnFileList(HGLOBAL block, size_t size)
{
    m_found.clear();
    const char* records = static_cast<const char*>(GlobalLock(block));
    size = std::min(size, GlobalSize(block));
    // Whole records only: a cut last one is no name.
    for (size_t at = 0; records && at + kRecordSize <= size; at += kRecordSize) {
        std::string name(records + at, 8);
        std::string ext(records + at + 8, 3);
        platform::text::MbsMakeLower(name);
        platform::text::MbsMakeUpper(ext);
        if (name.find("zmap") != std::string::npos && ext == "PNG")
            m_found.emplace_back(name.c_str());
    }
    if (records)
        GlobalUnlock(block);
}

void CZaurusSendingDlg::OnReport(WPARAM wParam, LPARAM lParam)
{
    if (wParam) {
        const HGLOBAL block = static_cast<HGLOBAL>(wParam);
        OnFileList(block, static_cast<size_t>(lParam));
        GlobalFree(block);
        m_pCommand.reset();
        m_nState = kIdle;
        ::PostMessage(m_hOwner, WM_START_RESULT, reinterpret_cast<WPARAM>(&m_found), 1);
        return;
    }
    if ((lParam & 0xFF) >= 128 && (lParam & 0xFF) <= 132) {
        // Progress of a data frame; once the frame has gone whole, the
        // handheld holds its file.
        if ((lParam & 0xFF) == platform::pclink::kEventSent) {
            m_bPairBegun = TRUE;
            // The stop came too late for this file: the picture and its
            // index go first, as for a cancel that comes after it arrived.
            if (m_bCancelled && m_nState == kIdle) {
                m_bCancelled = FALSE;
                m_bStopAfterPair = TRUE;
                m_nState = kSending;
            }
        }
        return;
    }
    if (lParam != CPcLinkCmd::kCommandDone) {
        ShowFailure(static_cast<int>(lParam));
        return;
    }
    if (m_bCancelled)
        return;  // finished before the stop took hold; the stop's report follows
    m_pCommand.reset();
    if (m_nState == kEnding) {
        EndSession(WM_SESSION_ENDED);
        return;
    }
    if (m_nState != kSending)
        return;
    if (!m_files.empty()) {
        SendNextFile();
        return;
    }
    ++m_nSent;
    ShowCount();
    m_nState = kIdle;
    if (m_bStopAfterPair) {
        m_bCancelled = TRUE;
        ShowFailure(7);
        return;
    }
    ::PostMessage(m_hOwner, WM_PIECE_RESULT, 0, 0);
}

void CZaurusSendingDlg::ShowFailure(int error)
{
    const int state = m_nState;
    const char* text = kLinkError;
    switch (error) {
    case 1:
    case 6:
        text = state == kStarting ? kCannotLink : kLinkError;
        break;
    case 7:
        if (m_bCancelled)
            text = "通信を中断しました。\nザウルス側のＰＣリンクが実行中の場合は中断してください。";
        else
            text = state == kStarting ? kCannotLink : kLinkError;
        break;
    case 8:
        text = "認識できないメッセージです。\n再度、送信を行ってください。";
        break;
    case 11:
        text = "このコマンドはサポートされていません。\n再度、送信を行ってください。";
        break;
    case 12:
        text = "認識不能なコマンドです。\n再度、送信を行ってください。";
        break;
    case 13:
        text = "ザウルスの電源が切れています。\n再度、送信を行ってください。";
        break;
    case 15:
        text = "メモリがいっぱいです。\n再度、送信を行ってください。";
        break;
    default:
        break;
    }
    m_pCommand.reset();
    Animate(false);
    AfxMessageBox(Cp932Literal(text).c_str());
    if (m_link)
        platform::pclink::CloseLink(m_link);
    m_link = 0;
    m_nState = kEnded;
    if (state == kStarting)
        ::PostMessage(m_hOwner, WM_START_RESULT, 0, 0);
    else if (state == kEnding)
        ::PostMessage(m_hOwner, WM_SESSION_FAILED, 0, 0);
    else
        ::PostMessage(m_hOwner, WM_PIECE_RESULT, 0, m_bCancelled ? 2 : 1);
    ShowWindow(SW_HIDE);
}
