#pragma once
// Answers the wizard's genre style dialog: thin dashed lines, a hatched
// area of horizontal lines, every colour button pressed (the colour dialog
// answers as the test set it up), then OK.

#include "support/dialogdriver.h"
#include "support/listchoice.h"

#include "app/points/wizstylepage.h"

#include <QtWidgets/QComboBox>

namespace wintest {

inline void AnswerStyleThinDashedHatched(QWidget* style)
{
    auto choose = [style](int nID, const char* utf8) {
        ChooseLine(Find<QComboBox>(style, nID), QString::fromUtf8(utf8));
    };
    choose(CWizStylePage::IDC_LINE_WIDTH, "細");
    choose(CWizStylePage::IDC_LINE_TYPE, "破線");
    choose(CWizStylePage::IDC_AREA_STYLE, "ハッチ");
    choose(CWizStylePage::IDC_HATCH, "水平線");
    for (const int nID : {CWizStylePage::IDC_LINE_COLOR, CWizStylePage::IDC_AREA_COLOR, CWizStylePage::IDC_TEXT_COLOR,
                          CWizStylePage::IDC_BORDER_COLOR})
        Click(style, nID);
    Click(style, IDOK);
}

} // namespace wintest
