#pragma once
// The search on the fake map, for the tests of its windows and marks: the
// test's rows (SetRows before OpenSearch) built into a search database on
// drive C:, the search open on it, the application's overlay container on
// the fake map, and the document's side recorded by FakeResultHost.

#include "fakemapfixture.h"
#include "fakeresulthost.h"
#include "fakesearchhost.h"
#include "searchdbfixture.h"

#include "support/testmachine.h"

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaycontainer.h"
#include "app/search/kivsearchdb.h"

#include <memory>

class SearchMapTest : public FakeMapTest {
protected:
    void OpenSearch()
    {
        m_db.Build();
        m_machine.Write("C:\\Book\\Search.mdb", m_db.Folder().Read("Search.mdb"));
        m_search = std::make_unique<CKivSearchDB>(&m_document, "");
        m_search->Initialize("C:\\Book\\Search.mdb");
        m_container = std::make_unique<COverlayContainer>(&m_map, &m_adapter);
        m_host.place.mapWindow = &m_map;
        m_host.place.container = m_container.get();
        m_host.db = m_search.get();
    }
    void TearDown() override
    {
        m_host.set.reset();
        m_container.reset();
        m_search.reset();
        FakeMapTest::TearDown();
    }

    TestMachine m_machine;
    SearchDbFixture m_db;
    FakeSearchDocument m_document;
    std::unique_ptr<CKivSearchDB> m_search;
    CMapCoordAdapter m_adapter{&m_map};
    std::unique_ptr<COverlayContainer> m_container;
    FakeResultHost m_host;
};
