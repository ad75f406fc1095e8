#pragma once
// The fixture of the map-server wizard tests: the genre fixture's fake map,
// table and object list behind a wizard host that keeps the previews and
// notes what the wizard asks of the document; message and file dialogs
// answered by the test.

#include "genrefixture.h"

#include "support/dialogdriver.h"
#include "support/filedialoganswers.h"

#include "app/points/mpswizard.h"
#include "app/points/wizardhost.h"
#include "app/points/wizardpreviews.h"
#include "app/points/wizpage.h"
#include "platform/win/filedialog.h"

#include <string>
#include <vector>

class FakeWizardHost : public IWizardHost {
public:
    FakeWizardHost(CKivMap* pMap, CGenreObjectList* pObjects, IGenreHost* pGenreHost)
        : m_pMap(pMap), m_pObjects(pObjects), m_pGenreHost(pGenreHost)
    {
    }
    CKivMap* GetWizardMap() override { return m_pMap; }
    CGenreObjectList* GetWizardObjects() override { return m_pObjects; }
    void ReplaceWizardGenres(std::unique_ptr<CGenreTable> pTable, std::unique_ptr<CGenreObjectList> pObjects) override
    {
        m_pObjects = pObjects.get();
        m_pEditedObjects = std::move(pObjects);
        m_pEditedTable = std::move(pTable);
    }
    IGenreHost* GetWizardGenreHost() override { return m_pGenreHost; }
    CWizardPreviews* GetWizardPreviews() override { return &m_previews; }
    BOOL GetMarkPosition(CLatLong* pPosition) override
    {
        *pPosition = m_mark;
        return m_bMarked;
    }
    void BeginRangeSelection() override { ++m_nRangesBegun; }
    void EndRangeSelection() override { ++m_nRangesEnded; }
    void ShowExtent(const CLatLong& corner1, const CLatLong& corner2) override
    {
        m_extents.push_back({corner1, corner2});
    }
    CString GetTemplateFile() override { return m_strTemplate; }

    CKivMap* m_pMap;
    // The fixture's list, until edited genres replace it.
    CGenreObjectList* m_pObjects;
    std::unique_ptr<CGenreTable> m_pEditedTable;
    std::unique_ptr<CGenreObjectList> m_pEditedObjects;
    IGenreHost* m_pGenreHost;
    CWizardPreviews m_previews;
    CLatLong m_mark;
    BOOL m_bMarked = FALSE;
    int m_nRangesBegun = 0;
    int m_nRangesEnded = 0;
    std::vector<std::pair<CLatLong, CLatLong>> m_extents;
    CString m_strTemplate;
};

class WizardTest : public GenreBoxTest {
protected:
    void TearDown() override
    {
        SetFileDialogAnswerer(nullptr);
        GenreBoxTest::TearDown();
    }
    FakeWizardHost m_wizardHost{&m_map, &m_list, &m_host};
};
