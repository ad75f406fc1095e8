// The document's GPS operation: starting and stopping the link to the
// driver, its two display options, choosing the driver, the display
// settings, the map following the positions, and the input handler.

#include "kivdoc.h"

#include "gpslink.h"
#include "inputhandler.h"
#include "kivview.h"
#include "mainframe.h"
#include "navigationdlgs.h"

#include "foundation/environsettings.h"
#include "foundation/inifile.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

using platform::text::Cp932Literal;

// Feeds GPS records to the station table and, while following is on, moves the map to the current
// unit. OnGpsRecord and SetGpsOnMove both look the position up in the table and hand it to
// MoveToGpsPosition, which tests the following option itself. A session lasts from OnGpsStart to
// OnGpsStop, and the table's running flag marks it for the menu items and the answer check.
// SetInputMode stands apart: it swaps the one active input handler.
void CKivDoc::SetGpsOnMove(BOOL bOn)
{
    m_bGpsOnMove = bOn;
    double latitude = 0, longitude = 0;
    if (bOn && m_pGpsStations->Lookup(latitude, longitude))
        MoveToGpsPosition(CLatLong(latitude, longitude));
}

void CKivDoc::OnGpsRecord(const GpsRecord& record)
{
    if (!m_pGpsStations->Update(&m_map, record))
        return;
    double latitude = 0, longitude = 0;
    // A unit selection counts whatever unit it names, a position only for the current unit. With
    // unit 3 current, a position of unit 5 updates the table but leaves the map still.
    const bool current = record.kind == GpsRecord::kSelectUnit ||
                         (record.kind == GpsRecord::kPosition &&
                          CGpsStationTable::UnitIdOf(record) == m_pGpsStations->GetCurrentUnit());
    if (current && m_pGpsStations->Lookup(latitude, longitude))
        MoveToGpsPosition(CLatLong(latitude, longitude));
}

BOOL CKivDoc::MoveToGpsPosition(const CLatLong& pos)
{
    if (!m_bGpsOnMove)
        return FALSE;
    // With the detail option on, the move also asks for lmMostNarrow. A refused move returns here,
    // so its position is not recorded as a shown place.
    if (!MoveMapTo(pos, m_bGpsDetail ? lmMostNarrow : lmNoChange, 0))
        return FALSE;
    RecordShownPlace();
    return TRUE;
}

void CKivDoc::SetInputMode(BOOL bOn, CInputHandler* pHandler)
{
    m_bInputMode = bOn;
    CKivView* view = GetKivView();
    auto attach = [&](CInputHandler* handler, BOOL bActive) {
        handler->Activate(bActive);
        handler->Attach(view, &m_map);
    };
    // The handler already active falls through both branches and is not attached twice. The
    // document holds a plain pointer, so the caller keeps the handler alive until it is replaced
    // or switched off.
    if (bOn && pHandler != m_pInputHandler) {
        if (m_pInputHandler)
            attach(m_pInputHandler, FALSE);
        m_pInputHandler = pHandler;
        if (pHandler)
            attach(pHandler, TRUE);
    } else if (!bOn && m_pInputHandler) {
        attach(m_pInputHandler, FALSE);
        m_pInputHandler = nullptr;
    }
}

void CKivDoc::OnGpsStart()
{
    if (!m_pGpsLink)
        m_pGpsLink = std::make_unique<CGpsLink>(AfxGetMainWnd());
    try {
        // The path is read at each start, so a driver chosen in OnGpsDriver counts from the next
        // one.
        m_pGpsLink->SetDriverPath(CEnvironSettings(AppIniFile()).m_strGpsCommandPath);
    } catch (const CINIFileException&) {
        // No environment file: the driver is looked for by its name.
    }
    // A negative result is a failed start: the table, title and timer stay untouched.
    if (m_pGpsLink->Start() < 0)
        return;
    m_pGpsStations->Reset();
    m_pGpsStations->SetRunning(TRUE);
    UpdateTitle();
    if (CMainFrame* frame = GetMainFrame())
        frame->SetTimer(kGpsAnswerTimerID, kGpsAnswerBoundMs);
}

void CKivDoc::OnGpsAnswerDue()
{
    // A stopped session or a driver that has answered needs no warning. The message itself stops
    // nothing; the session runs on until OnGpsStop.
    if (!m_pGpsStations->IsRunning() || !m_pGpsLink || m_pGpsLink->HasAnswered())
        return;
    AfxMessageBox(Cp932Literal("GPS受信機から応答がありません。\n受信機がつながっているか、gpsd が動いているかを確かめてください。\n"
                               "GPSを止めるには、「ツール」の「GPS」にある「ＧＰＳ終了」を選んでください。")
                      .c_str(),
                  MB_ICONEXCLAMATION);
}

void CKivDoc::OnUpdateGpsStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_map.GetAreaCode().IsEmpty() && !m_pGpsStations->IsRunning());
}

void CKivDoc::OnGpsStop()
{
    if (CMainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd())
        frame->KillTimer(kGpsAnswerTimerID);
    if (m_pGpsLink)
        m_pGpsLink->Stop();
    // The stations' places on the map are invalidated before the table is reset.
    m_pGpsStations->InvalidateAll(&m_map);
    m_pGpsStations->Reset();
    m_pGpsStations->SetRunning(FALSE);
    UpdateTitle();
}

void CKivDoc::OnUpdateGpsStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pGpsStations->IsRunning()); }

// Going through SetGpsOnMove rather than flipping the flag moves the map at once to a position
// already known.
void CKivDoc::OnGpsOnMove() { SetGpsOnMove(!m_bGpsOnMove); }

void CKivDoc::OnUpdateGpsOnMove(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bGpsOnMove); }

void CKivDoc::OnGpsDetail() { m_bGpsDetail = !m_bGpsDetail; }

void CKivDoc::OnUpdateGpsDetail(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bGpsDetail); }

void CKivDoc::OnGpsDriver()
{
    try {
        CEnvironSettings settings(AppIniFile());
        CFileDialog dialog(TRUE, nullptr, settings.m_strGpsCommandPath, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NONETWORKBUTTON,
                           Cp932Literal("実行ファイル|*|すべて (*.*)|*.*||").c_str(), AfxGetMainWnd());
        dialog.SetTitle(Cp932Literal("ＧＰＳドライバの選択").c_str());
        dialog.OfferExecutables();
        if (dialog.DoModal() == IDOK)
            settings.SetGpsCommandPath(dialog.GetPathName());
    } catch (const CINIFileException&) {
        // Without an environment file there is nowhere to keep the choice.
    }
}

void CKivDoc::OnUpdateGpsDriver(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_pGpsStations->IsRunning()); }

void CKivDoc::OnGpsDisplay()
{
    CGpsDispSettingDlg dialog(AfxGetMainWnd());
    dialog.m_bMostDetailed = m_bGpsDetail;
    dialog.m_bCentre = m_bGpsOnMove;
    dialog.m_bShowTrack = m_pGpsStations->GetDispLocus();
    dialog.m_nTrackPoints = static_cast<UINT>(m_pGpsStations->GetLocusNum());
    if (dialog.DoModal() != IDOK)
        return;
    // The move that following turned on makes takes the layer option
    // chosen with it.
    m_bGpsDetail = dialog.m_bMostDetailed;
    // OK with following ticked moves the map even when following was already on.
    SetGpsOnMove(dialog.m_bCentre);
    m_pGpsStations->SetDispLocus(dialog.m_bShowTrack);
    m_pGpsStations->SetLocusNum(static_cast<int>(dialog.m_nTrackPoints));
    m_map.InvalidateRect(nullptr, FALSE);
}
