/*
 * Lets the map-server wizard work on the document: its map, its second genre table and object
 * list, its previews and the selection in its view. BeginRangeSelection and EndRangeSelection
 * bracket the picking of an area; most other calls pass straight through.
 */
#include "docwizardhost.h"

#include "kivdoc.h"
#include "kivview.h"
#include "mainframe.h"

#include "foundation/environsettings.h"
#include "foundation/inifile.h"

CKivMap* CDocWizardHost::GetWizardMap() { return &m_doc.m_map; }

CGenreObjectList* CDocWizardHost::GetWizardObjects() { return m_doc.m_pGenreObjects2.get(); }

void CDocWizardHost::ReplaceWizardGenres(std::unique_ptr<CGenreTable> pTable,
                                         std::unique_ptr<CGenreObjectList> pObjects)
{
    // The old list goes before the table it was made on.
    m_doc.m_pGenreObjects2 = std::move(pObjects);
    m_doc.m_pGenreTable2 = std::move(pTable);
}

IGenreHost* CDocWizardHost::GetWizardGenreHost() { return &m_doc.m_genreHost; }

CWizardPreviews* CDocWizardHost::GetWizardPreviews() { return &m_doc.m_wizardPreviews; }

BOOL CDocWizardHost::GetMarkPosition(CLatLong* pPosition) { return m_doc.GetMarkPosition(pPosition); }

void CDocWizardHost::BeginRangeSelection()
{
    if (CKivView* view = m_doc.GetKivView()) {
        // Tracking already under way is ended before the mode is switched on, so the new selection
        // does not carry on from it.
        view->EndTracking();
        view->SetTrackingMode(TRUE);
    }
}

void CDocWizardHost::EndRangeSelection()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->StartMapSelection();
    if (CKivView* view = m_doc.GetKivView()) {
        view->EndTracking();
        view->ClearSelection();
    }
}

void CDocWizardHost::ShowExtent(const CLatLong& corner1, const CLatLong& corner2)
{
    m_doc.ShowPointInRegion(corner1, corner2, lmWideWhenNomatch, FALSE);
}

// A settings file that cannot be read names no template: the writer then
// tells that the template cannot be opened.
CString CDocWizardHost::GetTemplateFile()
{
    const CString iniFile = AppIniFile();
    if (iniFile.IsEmpty())
        return CString();
    try {
        // The settings object lives for this line only, so each call reads the settings anew.
        return CEnvironSettings(iniFile).m_strTemplateFile;
    } catch (const CINIFileException&) {
        // Only CINIFileException becomes an empty name; another exception goes on to the caller.
        return CString();
    }
}
