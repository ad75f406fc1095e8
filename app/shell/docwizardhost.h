#pragma once
// CDocWizardHost: the document's side of the map-server wizard: its map,
// the wizard's object list and previews, the marked position, the view's
// rubber band, showing an extent, and the template file of the
// environment settings. The document owns it. User-interface thread only.

#include "app/points/wizardhost.h"

class CKivDoc;

class CDocWizardHost : public IWizardHost {
public:
    explicit CDocWizardHost(CKivDoc& doc) : m_doc(doc) {}

    CKivMap* GetWizardMap() override;
    CGenreObjectList* GetWizardObjects() override;
    void ReplaceWizardGenres(std::unique_ptr<CGenreTable> pTable, std::unique_ptr<CGenreObjectList> pObjects) override;
    IGenreHost* GetWizardGenreHost() override;
    CWizardPreviews* GetWizardPreviews() override;
    BOOL GetMarkPosition(CLatLong* pPosition) override;
    void BeginRangeSelection() override;
    void EndRangeSelection() override;
    void ShowExtent(const CLatLong& corner1, const CLatLong& corner2) override;
    CString GetTemplateFile() override;

private:
    CKivDoc& m_doc;
};
