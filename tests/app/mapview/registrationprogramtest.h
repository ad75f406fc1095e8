#pragma once
// The program on the sample atlas over Tokyo with its registration dialogs
// as a person works them: points added where the map was double-clicked
// and edited in the detail dialog, figures drawn by Ctrl + clicks in the
// figure list's sheet, the boxes answered and the file dialogs given a
// path; the program closed as the person closes it when the test ends.

#include "sampleprogramtest.h"

#include "support/dialogdriver.h"
#include "support/filedialoganswers.h"
#include "support/listchoice.h"
#include "support/messageboxrecorder.h"
#include "support/sampleatlas.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"

#include "app/menuuser.h"
#include "app/points/figlistdlg.h"
#include "app/points/figmaindlg.h"
#include "app/points/pointdetaildlg.h"
#include "app/points/pointregisterdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"

#include <QtWidgets/QListWidget>

#include <string>
#include <vector>

namespace programtest {

using wintest::AnswerFileDialogs;

class RegistrationProgramTest : public SampleProgramTest {
protected:
    void TearDown() override
    {
        m_run.Close();
        SetFileDialogAnswerer(nullptr);
    }
    void StartOnTokyo()
    {
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
        CRect client;
        Map().GetClientRect(&client);
        m_clicked = POINT{client.Width() / 2 - 60, client.Height() / 2};
        m_view = dynamic_cast<CKivView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
    }
    CPointRegisterDialog& PointDialog() const { return *m_frame->m_pPointRegisterDlg; }
    CKivCustomPointFile& Points() const { return *m_doc->m_pUserPoints; }
    void DoubleClick(POINT at) const
    {
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(at.x, at.y));
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(at.x, at.y));
    }
    // Opens the dialog on a new file and adds a point where the map was
    // double-clicked, its title left as proposed.
    void AddPoint()
    {
        m_frame->SendMessage(WM_COMMAND, ID_POINTS_NEW);
        ASSERT_NE(PointDialog().GetSafeHwnd(), 0u);
        DoubleClick(m_clicked);
        wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_ADD);
        if (CEdit* edit = PointDialog().GetList().GetEditControl())
            wintest::SendKey(edit->GetWidget(), Qt::Key_Escape);
        ASSERT_EQ(Points().GetCount(), 1);
    }
    // The detail dialog of the row alone chosen, opened by its button.
    CPointDetailDialog* OpenDetail(int row)
    {
        PointDialog().GetList().SetItemState(-1, 0, LVIS_SELECTED);
        PointDialog().GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        wintest::Click(PointDialog().GetWidget(), CPointRegisterDialog::IDC_DETAIL);
        return PointDialog().GetDetailDialog();
    }

    CKivFigListDlg& List() const { return *m_frame->m_pFigListDlg; }
    QListWidget* ListLines() const { return wintest::Find<QListWidget>(List().GetWidget(), CKivFigListDlg::IDC_LIST); }
    // A new figure of two points drawn in the open list and registered.
    void DrawFigure(POINT from, POINT to)
    {
        wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_ADD);
        ClickWith(Qt::ControlModifier, from);
        ClickWith(Qt::ControlModifier, to);
        wintest::Click(List().GetSheet()->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
    }
    // A figure of two points registered in a new list and under edit
    // again, a third point added by the edit and not yet registered.
    void EditARegisteredFigure()
    {
        ASSERT_NO_FATAL_FAILURE(StartOnTokyo());
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FIGURES_NEW));
        DrawFigure(POINT{100, 100}, POINT{250, 100});
        wintest::ChooseLine(ListLines(), QStringLiteral("登録図形1"));
        wintest::Click(List().GetWidget(), CKivFigListDlg::IDC_EDIT);
        ClickWith(Qt::ControlModifier, POINT{250, 200});
    }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    POINT m_clicked{0, 0};
    CKivView* m_view = nullptr;
    TempFolder m_folder;
};

} // namespace programtest
