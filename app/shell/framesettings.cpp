#include "framesettings.h"

CFrameSettings::CFrameSettings(const char* file, const char* section, const char* childSection)
    : m_strFile(file), m_strSection(section), m_strChildSection(childSection)
{
}

void CFrameSettings::SetTarget(CWnd* pTargetWnd, CDocTemplate*) { m_bNoTarget = pTargetWnd == nullptr; }

int CFrameSettings::ReadWindowRect(CRect& rect) const
{
    rect.SetRectEmpty();
    return 3;
}

int CFrameSettings::Load() { return 0; }

int CFrameSettings::Save() { return 0; }

void CFrameSettings::LoadMapInfo(CFrameWnd*, CDocument*) {}
