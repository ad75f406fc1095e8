#pragma once
// The fixture of the map-server object tests: the fake map of the overlay
// tests (fakemapfixture.h; its metre plane is linear, 0.0308842 m to the
// millisecond of latitude) behind a genre host with an empty icon store, a
// genre table without a stock file and an object list on it; GenreBoxTest
// answers message boxes OK and notes them (as UTF-8).

#include "fakemapfixture.h"

#include "support/dialogdriver.h"

#include "app/points/genrehost.h"
#include "app/points/genreobjectlist.h"
#include "foundation/iconcache.h"

#include <string>
#include <vector>

class FakeGenreHost : public IGenreHost {
public:
    explicit FakeGenreHost(CKivMap* pMap) : m_pMap(pMap) {}
    CKivMap* GetGenreMap() override { return m_pMap; }
    CNamedIconCache* GetGenreIcons() override { return m_bIcons ? &m_icons : nullptr; }

    CKivMap* m_pMap;
    CNamedIconCache m_icons{nullptr};
    bool m_bIcons = true;
};

class GenreListTest : public FakeMapTest {
protected:
    // Metres to the millisecond of latitude on the fake's sphere.
    static constexpr double kMetresPerMsec = 6370300.0 * 3.14159265358979323846 / 180.0 / 3600000.0;

    static LONG Ms(double degrees) { return DegreesToMsec(degrees); }
    // The list's objects in order.
    std::vector<const CGenreObject*> Objects() const
    {
        std::vector<const CGenreObject*> objects;
        for (const auto& object : m_list.GetObjects())
            objects.push_back(object.get());
        return objects;
    }

    FakeGenreHost m_host{&m_map};
    CGenreTable m_table{""};
    CGenreObjectList m_list{&m_table, &m_host};
};

class GenreBoxTest : public GenreListTest {
protected:
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};
