/*
 * Rebuilds, copies and looks up the per-kind settings of a search condition; Reset makes them from
 * the categories, so those must be loaded first.
 */
#include "kivsearchcondition.h"

void CKivSearchCondition::Reset(bool setTownKind)
{
    FreeSettings();
    if (setTownKind)
        m_nKind = kSearchTown;
    m_nSecond = 1;
    // Categories 1 and 5 give settings of kinds 1 and 5, in that order, and the first serves as
    // FindSetting's fallback.
    for (const SearchCodeItem& category : m_categories) {
        SearchSettingInfo setting;
        setting.kind = category.code;
        m_settings.push_back(setting);
    }
    m_strKeyword.Empty();
    m_keywordHistory.clear();
}

void CKivSearchCondition::CopyTo(CKivSearchCondition& target) const
{
    if (&target == this)
        return;
    target.m_nKind = m_nKind;
    target.m_categories = m_categories;
    target.m_genres = m_genres;
    target.m_prefectures = m_prefectures;
    target.m_nSecond = m_nSecond;
    target.m_strKeyword = m_strKeyword;
    target.m_keywordHistory = m_keywordHistory;
    target.m_settings = m_settings;
    // Only the copies are folded; this condition is const here and keeps its longitudes.
    for (SearchSettingInfo& setting : target.m_settings)
        NormalizeLongitude(setting.centre.latitude, setting.centre.longitude);
}

// The pointer leads into m_settings, so Reset or FreeSettings makes it dangle.
const SearchSettingInfo* CKivSearchCondition::FindSetting(LONG kind) const
{
    if (m_settings.empty())
        return nullptr;
    for (const SearchSettingInfo& setting : m_settings)
        if (setting.kind == kind)
            return &setting;
    return &m_settings.front();
}
