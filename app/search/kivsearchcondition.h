#pragma once
// CKivSearchCondition: what a search depends on: its kind, the lookup lists
// of the current area, the keyword and its history, and one setting per
// search kind. Owned by the search database; the condition dialog works on
// a copy and writes it back with CopyTo. A value type: the settings own
// their lists. User-interface thread only.

#include "searchtypes.h"

#include "platform/core/object.h"

class CKivSearchCondition : public CObject {
public:
    // One setting per category, each empty; kind 1 with the flag; keyword
    // and history emptied. The lookup lists stay.
    void Reset(bool setTownKind);
    void FreeSettings() { m_settings.clear(); }
    // Everything into target, each setting's centre longitude folded into
    // -180..180; copying onto itself changes nothing.
    void CopyTo(CKivSearchCondition& target) const;
    // The setting of the kind: the first of that kind, else the first one;
    // none when there are no settings at all.
    const SearchSettingInfo* FindSetting(LONG kind) const;

    LONG m_nKind = 0;
    std::vector<SearchCodeItem> m_categories;
    // Set to 1 by every reset and copied; nothing here reads it.
    LONG m_nSecond = 0;
    std::vector<SearchCodeItem> m_genres;
    std::vector<SearchCodeItem> m_prefectures;
    std::vector<SearchSettingInfo> m_settings;
    CString m_strKeyword;
    std::vector<CString> m_keywordHistory;
};
