#include "gpsstationtable.h"

void CGpsStationTable::SetLocusNum(int nNum)
{
    if (nNum >= 0 && nNum <= kMaxLocusNum)
        m_nLocusNum = nNum;
}
