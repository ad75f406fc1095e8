/*
 * Keeps the received traffic records in four lists, draws three of them as figures on map layers,
 * and stores all four in one file. Loading reads the update time and the lists, then draws,
 * switches the map's palette if the settings ask for it and redraws the map. Each list holds a
 * table from its figures to record indices, through which a click finds the record whose popup is
 * to open. The figures therefore have to go before the records do. Scale limits, icon size, line
 * width and file path come from the session, and most steps do nothing or use defaults without
 * one.
 */
#include "atisoverlay.h"

#include "atisdocument.h"
#include "atispopupdlgs.h"
#include "atissession.h"

#include "app/overlays/overlaystyles.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/win/cursor.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

using platform::text::Cp932Literal;

namespace {

constexpr int kLayerOrder = 50;
constexpr int kPaletteCommandBase = 40980;
constexpr LONG kDefaultMinScale = 10000, kDefaultMaxScale = 250000;
// Labels longer than this are cut on a character boundary.
constexpr size_t kLabelBytes = 64;

// Stored sizes: the item's 32 bytes, then each class's own numbers and
// strings (an empty string takes its length byte).
constexpr ULONGLONG kItemBytes = 5 * 4 + 6 * 2;

CString CutLabel(const CString& label)
{
    return CString(std::string(label.view().substr(0, platform::text::CharBoundaryLength(label.view(), kLabelBytes)))
                       .c_str());
}

class CParkingList final : public CAtisRecordList<CAtisParking> {
public:
    CParkingList(CAtisOverlay& overlay, CAtisDocument* pDoc) : CAtisRecordList(overlay, pDoc)
    {
        // The popup table points into this list's own dialog member, so it holds just as long as
        // the list.
        m_popups.pParkingDlg = &m_dialog;
    }

    void Draw() override
    {
        IOverlayLayer* layer = BeginDraw();
        if (!layer)
            return;
        for (size_t i = 0; i < m_records.size(); ++i) {
            CAtisParking& parking = m_records[i];
            IOverlayText* mark = layer->GetFactory()->CreateText(
                parking.GetPosition(), static_cast<int>(parking.m_nIconId), parking.m_strName, nullptr, nullptr);
            layer->Add(mark);
            Tag(mark, i);
        }
        EndDraw();
        CTextStyle* style = layer->GetStyleSet()->GetTextStyle();
        style->BeginBatch();
        style->SetIconSize(MarkSize());
        style->NotifyListener();
    }

protected:
    // 32 + 24 + 1 = 57 bytes. This has to stay a lower bound of what a record stores: set too
    // high, it makes Serialize refuse good files.
    ULONGLONG MinimumStoredSize() const override { return kItemBytes + 6 * 4 + 1; }

private:
    CAtisParkingDlg m_dialog;
};

class CNoticeList final : public CAtisRecordList<CAtisNotice> {
public:
    using CAtisRecordList::CAtisRecordList;
    // Notices have no place on the map, so a click never leads to one.
    BOOL OnFigureClicked(IOverlayObject*) override { return FALSE; }

protected:
    ULONGLONG MinimumStoredSize() const override { return kItemBytes + 2 * 4 + 2; }
};

// Congestion and regulations: a line along the stretch of the link.
template <class Record>
class CLineList : public CAtisRecordList<Record> {
public:
    CLineList(CAtisOverlay& overlay, CAtisDocument* pDoc) : CAtisRecordList<Record>(overlay, pDoc)
    {
        // The base depends on the template parameter, so its members are found only through
        // this->; a plain m_popups would not compile.
        this->m_popups.pJamDlg = &m_jamDialog;
    }

    void Draw() override
    {
        IOverlayLayer* layer = this->BeginDraw();
        if (!layer)
            return;
        const CAtisSession* session = this->m_overlay.GetSession();
        const int width = session ? session->m_settings.m_nLineWidth : 1;
        for (size_t i = 0; i < this->m_records.size(); ++i) {
            Record& record = this->m_records[i];
            const std::vector<CLatLong>& shape = record.GetShape(this->m_overlay.GetDatabase(), this->m_pDoc);
            if (shape.empty())
                continue;
            // The mark needs just one point, so it comes before the length check: a shape of a
            // single point gets its mark but no line.
            DrawMark(*layer, record, shape.front(), i);
            if (shape.size() < 2)
                continue;
            auto* style = new CLineStyle;
            style->SetLineColor(record.m_color);
            style->SetWidth(width);
            IOverlayPolyline* line = layer->GetFactory()->CreatePolyline(
                false, shape.data(), static_cast<int>(shape.size()), style);
            line->SetTipText(CutLabel(Label(record)));
            layer->Add(line);
            this->Tag(line, i);
        }
        this->EndDraw();
    }

protected:
    virtual CString Label(const Record& record) const = 0;
    // The mark at the start of the record's line, if any.
    virtual void DrawMark(IOverlayLayer&, const Record&, const CLatLong&, size_t) {}

private:
    CAtisJamDlg m_jamDialog;
};

class CJamList final : public CLineList<CAtisJam> {
public:
    using CLineList::CLineList;

protected:
    CString Label(const CAtisJam& jam) const override { return CAtisJam::GetLevelText(jam.m_nLevel); }
    ULONGLONG MinimumStoredSize() const override { return kItemBytes + 6 * 4; }
};

class CRegulationList final : public CLineList<CAtisRegulation> {
public:
    CRegulationList(CAtisOverlay& overlay, CAtisDocument* pDoc) : CLineList(overlay, pDoc)
    {
        m_popups.pRegulationDlg = &m_regulationDialog;
        m_popups.pRegulation2Dlg = &m_regulation2Dialog;
    }

protected:
    CString Label(const CAtisRegulation& regulation) const override
    {
        // Regulation and cause are joined by a full-width colon; the caller cuts the result to the
        // label length, so a long cause loses its end.
        return CAtisRegulation::GetRegulationText(regulation.m_nRegulation) + Cp932Literal("：").c_str() +
               CAtisRegulation::GetCauseText(regulation.m_nCause);
    }
    // Runs between BeginDraw and EndDraw, once for each regulation with a shape. The icon carries
    // the same index as the line, so a click on either opens the same record.
    void DrawMark(IOverlayLayer& layer, const CAtisRegulation& regulation, const CLatLong& start,
                  size_t index) override
    {
        if (regulation.m_nIconCode == 0)
            return;
        IOverlayIcon* icon =
            layer.GetFactory()->CreateIcon(start, static_cast<int>(regulation.m_nIconCode), nullptr, nullptr);
        layer.Add(icon);
        Tag(icon, index);
        CTextStyle* style = layer.GetStyleSet()->GetTextStyle();
        style->SetIconSize(MarkSize());
    }
    // 32 + 44 + 4 = 80 bytes, the last four being the length bytes of empty strings.
    ULONGLONG MinimumStoredSize() const override { return kItemBytes + 11 * 4 + 4; }

private:
    CAtisRegulationDlg m_regulationDialog;
    CAtisRegulation2Dlg m_regulation2Dialog;
};

} // namespace

// ---------------------------------------------------------------------------

CAtisMarkList::CAtisMarkList(CAtisOverlay& overlay, CAtisDocument* pDoc) : m_overlay(overlay), m_pDoc(pDoc)
{
    m_popups.pDoc = pDoc;
}

// The records went with the derived list.
CAtisMarkList::~CAtisMarkList()
{
    // The figures are taken off while the layer still exists; the layer itself is removed after
    // them.
    RemoveFigures();
    if (IOverlayContainer* container = m_pDoc ? m_pDoc->GetOverlayContainer() : nullptr; container && m_pLayer)
        container->RemoveLayer(m_pLayer);
}

void CAtisMarkList::Clear()
{
    // Figures first: m_figures holds indices into the records, and a figure outliving them would
    // lead a click to a record that is gone.
    RemoveFigures();
    ClearRecords();
}

// Without a layer or a container there is nothing to take the figures from, and just the table is
// emptied.
void CAtisMarkList::RemoveFigures()
{
    if (m_pLayer && m_pDoc && m_pDoc->GetOverlayContainer()) {
        for (const auto& [figure, record] : m_figures)
            m_pLayer->Remove(figure);
    }
    m_figures.clear();
}

BOOL CAtisMarkList::OnFigureClicked(IOverlayObject* figure)
{
    const auto found = m_figures.find(figure);
    if (found == m_figures.end())
        return FALSE;
    GetItem(found->second).ShowPopup(m_popups);
    return TRUE;
}

// Being asked about an object already acts as the click on it: the popup opens here, and the
// answer is true only if the object belongs to a record of this list.
bool CAtisMarkList::CanSelect(IOverlayObject* object) { return OnFigureClicked(object) != FALSE; }

// The count is stored ahead of the records. fileSize matters only when loading, so Save passes 0.
void CAtisMarkList::Serialize(CArchive& ar, ULONGLONG fileSize)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(GetCount());
        for (size_t i = 0; i < GetCount(); ++i)
            GetItem(i).Serialize(ar);
        return;
    }
    DWORD count = 0;
    ar >> count;
    // Bounds a damaged count before any record is read. With 57 bytes a record, a file of 1000
    // bytes can hold 17 at most, so a count of 18 throws.
    if (count > fileSize / MinimumStoredSize())
        throw CArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < count; ++i)
        LoadRecord(ar);
}

// Makes the layer at the first draw and reuses it later, emptied of its old figures. A null result
// means no map and no update begun; after any other result the caller must call EndDraw to close
// the update.
IOverlayLayer* CAtisMarkList::BeginDraw()
{
    IOverlayContainer* container = m_pDoc ? m_pDoc->GetOverlayContainer() : nullptr;
    if (!container)
        return nullptr;
    if (!m_pLayer) {
        m_pLayer = container->CreateLayer(this, true);
        container->SetOrder(m_pLayer, kLayerOrder);
        m_pLayer->SetSelectable(true, true);
    }
    m_pLayer->BeginUpdate();
    RemoveFigures();
    return m_pLayer;
}

void CAtisMarkList::EndDraw()
{
    // Visibility is decided afresh from the scale at each draw, and kept in m_bVisible so that
    // SetVisible can skip calls that change nothing.
    m_bVisible = m_overlay.CheckScale();
    m_pLayer->SetVisible(m_bVisible != FALSE);
    m_pLayer->EndUpdate();
}

void CAtisMarkList::SetVisible(BOOL bVisible)
{
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    if (m_pLayer)
        m_pLayer->SetVisible(bVisible != FALSE);
}

CSize CAtisMarkList::MarkSize() const
{
    const bool large = m_overlay.GetSession() && m_overlay.GetSession()->m_settings.m_nIconSize == 1;
    return large ? CSize(32, 32) : CSize(16, 16);
}

// ---------------------------------------------------------------------------

CAtisOverlay::CAtisOverlay(CAtisDocument* pDoc)
    : m_pParking(std::make_unique<CParkingList>(*this, pDoc)),
      m_pNotices(std::make_unique<CNoticeList>(*this, pDoc)),
      m_pJams(std::make_unique<CJamList>(*this, pDoc)),
      m_pRegulations(std::make_unique<CRegulationList>(*this, pDoc)),
      m_pDoc(pDoc)
{
}

CAtisOverlay::~CAtisOverlay()
{
    // The lists go first, while the document and this overlay, which they refer to, are still
    // there. The redraw comes last so that the map is shown without the figures and in its former
    // palette.
    m_pParking.reset();
    m_pNotices.reset();
    m_pJams.reset();
    m_pRegulations.reset();
    RestorePalette();
    Redraw();
}

// Does not redraw the map; that is left to the caller.
void CAtisOverlay::Clear()
{
    for (CAtisMarkList* list : Lists())
        list->Clear();
    RestorePalette();
}

// This order is the file's layout, as Save and Load both walk it: changing it would make files
// already stored unreadable. Drawing has its own order.
std::vector<CAtisMarkList*> CAtisOverlay::Lists() const
{
    return {m_pParking.get(), m_pJams.get(), m_pRegulations.get(), m_pNotices.get()};
}

void CAtisOverlay::Load()
{
    if (!m_pSession)
        return;
    CWaitCursor wait;
    const CString& path = m_pSession->m_settings.m_strCmpFile;
    std::string bytes;
    if (const int error = platform::files::ReadWholeFile(platform::files::NativePath(path.view()), bytes))
        throw CFileException(CFileException::ErrnoToCause(error), error, path);
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString updateTime;
    ar >> updateTime;
    // Goes back into the same setting that Save writes out, so the time of the update survives
    // with its records.
    m_pSession->m_settings.m_strUpdateTime = updateTime;
    for (CAtisMarkList* list : Lists())
        list->Serialize(ar, bytes.size());
    Draw();
    ApplyPaletteSetting();
    Redraw();
}

void CAtisOverlay::Save() const
{
    if (!m_pSession)
        return;
    // Everything is gathered in memory first, so an exception while the records are stored leaves
    // the file on disk untouched.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << m_pSession->m_settings.m_strUpdateTime;
    for (CAtisMarkList* list : Lists())
        list->Serialize(ar, 0);
    // The archive buffers its output; closing it before the bytes are taken makes sure that the
    // end of the data is among them.
    ar.Close();
    const std::vector<BYTE> bytes = file.GetBytes();
    const CString& path = m_pSession->m_settings.m_strCmpFile;
    if (const int error = platform::files::WriteFileAtomically(
            platform::files::NativePath(path.view()),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        throw CFileException(CFileException::ErrnoToCause(error), error, path);
}

void CAtisOverlay::Draw()
{
    m_pParking->Draw();
    m_pRegulations->Draw();
    m_pJams->Draw();
}

void CAtisOverlay::Refresh()
{
    // The former palette is put back before the setting is applied again. Otherwise ChangePalette
    // would note the traffic palette as the one to return to, and the user's own would be lost.
    // Outside the scale limits the restored palette simply stays.
    RestorePalette();
    ApplyPaletteSetting();
    const BOOL shown = CheckScale();
    for (CAtisMarkList* list : {m_pParking.get(), m_pJams.get(), m_pRegulations.get()})
        list->SetVisible(shown);
}

void CAtisOverlay::Redraw() const
{
    if (m_pDoc)
        m_pDoc->RedrawMap();
}

// Both limits are inclusive, and each falls back to its own default when zero: a minimum of 0 and
// a maximum of 50000 give 10000 to 50000. Every call with a document also sets or clears the
// status text, so this is more than a query.
BOOL CAtisOverlay::CheckScale() const
{
    if (!m_pDoc)
        return FALSE;
    LONG minimum = m_pSession ? m_pSession->m_settings.m_nDispMinScale : 0;
    LONG maximum = m_pSession ? m_pSession->m_settings.m_nDispMaxScale : 0;
    if (minimum == 0)
        minimum = kDefaultMinScale;
    if (maximum == 0)
        maximum = kDefaultMaxScale;
    const LONG scale = m_pDoc->GetLayerScale();
    const BOOL inside = scale >= minimum && scale <= maximum;
    m_pDoc->SetAtisStatusText(inside ? "" : Cp932Literal("この縮尺では表示できません。").c_str());
    return inside;
}

void CAtisOverlay::ApplyPaletteSetting()
{
    if (m_pSession && m_pSession->m_settings.m_nPaletteChange)
        ChangePalette(m_pSession->m_settings.m_nPalette);
}

// Settings written without a map hold plain palette indices: they are
// commands once raised by the base.
void CAtisOverlay::ChangePalette(int command)
{
    if (!m_pDoc || !CheckScale())
        return;
    const int current = m_pDoc->GetPaletteID();
    if (current < 0)
        return;
    // An index of 3 becomes command 40983, while a stored 40983 passes unchanged.
    if (command < kPaletteCommandBase)
        command += kPaletteCommandBase;
    // Kept as a command, not an index, so that palette 0 is noted as 40980 and zero can mean that
    // nothing is to be restored.
    m_nPreviousPalette = current + kPaletteCommandBase;
    if (m_nPreviousPalette != command)
        m_pDoc->SendMainCommand(static_cast<UINT>(command));
}

void CAtisOverlay::RestorePalette()
{
    if (m_nPreviousPalette != 0 && m_pDoc)
        m_pDoc->SendMainCommand(static_cast<UINT>(m_nPreviousPalette));
    // Zeroed after use, so a second call, as when the destructor follows Clear, sends nothing.
    m_nPreviousPalette = 0;
}
