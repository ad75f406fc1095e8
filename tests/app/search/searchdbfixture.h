#pragma once
// A search database the test builds with tools/kivdb from the sample
// atlas's search schema.

#include "support/kivdbfixture.h"

class SearchDbFixture : public KivDbFixture {
public:
    SearchDbFixture() : KivDbFixture("search/schema.txt", "Search.mdb") {}
};
