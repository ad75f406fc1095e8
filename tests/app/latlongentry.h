#pragma once
// Types a place into the latitude/longitude dialog as a person does: the
// degrees, minutes and seconds of the latitude, then of the longitude.

#include "app/shell/navigationdlgs.h"
#include "support/dialogdriver.h"

#include <QtWidgets/QLineEdit>

#include <array>
#include <cstddef>

namespace programtest {

inline void TypeLatLong(QWidget* dialog, const std::array<const char*, 6>& values)
{
    constexpr int kFields[] = {CLatLongDlg::IDC_LAT_DEGREES, CLatLongDlg::IDC_LAT_MINUTES,
                               CLatLongDlg::IDC_LAT_SECONDS, CLatLongDlg::IDC_LON_DEGREES,
                               CLatLongDlg::IDC_LON_MINUTES, CLatLongDlg::IDC_LON_SECONDS};
    for (std::size_t i = 0; i < values.size(); ++i)
        wintest::Find<QLineEdit>(dialog, kFields[i])->setText(QString::fromUtf8(values[i]));
}

} // namespace programtest
