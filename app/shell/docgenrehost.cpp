/*
 * Hands out the document's own map and icon cache, which the document keeps.
 */
#include "docgenrehost.h"

#include "kivdoc.h"

CKivMap* CDocGenreHost::GetGenreMap() { return &m_doc.m_map; }

CNamedIconCache* CDocGenreHost::GetGenreIcons() { return m_doc.m_pIconCache.get(); }
