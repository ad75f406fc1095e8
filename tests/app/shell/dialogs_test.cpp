// The application's own dialogs and commands: About, opening a photograph,
// and the search's wait window.

#include "startedprogram.h"

#include "app/shell/aboutdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/searchwaitdlg.h"
#include "platform/win/commandids.h"
#include "platform/win/document.h"
#include "platform/win/filedialog.h"
#include "platform/win/keyboard.h"

#include "support/photofixtures.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Closes each modal dialog as it shows, noting its title, while it lives.
class CModalCloser {
public:
    // A modal dialog runs an event loop of its own, and the timer goes on firing inside it.
    // Without a closer alive, a SendMessage that opens a dialog would not return.
    CModalCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_titles.push_back(modal->windowTitle().toStdString());
                // The slot is called by name because the widget is known only as a QWidget; the
                // dialog ends as if cancelled.
                QMetaObject::invokeMethod(modal, "reject");
            }
        });
        m_timer.start();
    }

    std::vector<std::string> m_titles;

private:
    QTimer m_timer;
};

TEST(KivAppCommands, AboutShowsTheAboutBox)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CModalCloser closer;
    // Returns only when the box has been closed, so the titles can be compared right away.
    program.Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_EQ(closer.m_titles, std::vector<std::string>{"ﾊﾞｰｼﾞｮﾝ情報"});
}

TEST(KivAppCommands, OpenTakesThePhotographChosen)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    CFileDialogRequest seen{};
    const CString answer = (program.m_machine.Native("C:\\PHOTO\\photo.jpg")).c_str();
    program.m_machine.Write("C:\\PHOTO\\photo.jpg", photofixtures::SolidJpeg(8, 8, 10, 20, 30));
    int result = IDOK;
    // The answerer holds the locals by reference: setting result before a command changes the next
    // answer without installing it anew.
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& path) {
        seen = request;
        path = answer;
        return result;
    });
    CDocument* doc = program.Frame()->GetActiveDocument();
    // The dialog is cancelled although the answerer fills in a path, so the document's name
    // staying empty shows that the program goes by the result and not by the path.
    result = IDCANCEL;
    program.Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_EQ(doc->GetPathName(), CString());
    result = IDOK;
    program.Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    // Removed while the locals it refers to still exist.
    SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(doc->GetPathName(), answer);
    EXPECT_NE(dynamic_cast<CMainFrame*>(program.Frame())->m_dlgExifInfo.GetSafeHwnd(), 0u) << "the photo shown";
    EXPECT_TRUE(seen.bOpenFileDialog);
    EXPECT_TRUE(seen.dwFlags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(seen.filter, "JPEG画像ﾌｧｲﾙ (*.jpg *.jpe *.jpeg);;Exif-TIFF画像ﾌｧｲﾙ (*.tif *.tiff);;すべてのﾌｧｲﾙ (*)");
}

// The About box modeless, so that the test can click it.
class CClickedAbout : public CAboutDlg {
public:
    using CAboutDlg::CAboutDlg;
    // DoModal would hold the test until the box closed; Create returns with the window open.
    BOOL Open() { return Create(IDD); }
};

TEST(AboutDlg, ADoubleClickOnTheIconWithCtrlShiftAndBackspaceThanksTheUser)
{
    CClickedAbout about;
    ASSERT_TRUE(about.Open());
    CRect icon;
    about.GetDlgItem(CAboutDlg::IDC_ICON)->GetWindowRect(&icon);
    // GetWindowRect gives screen coordinates, while a mouse message carries client ones, x in the
    // low word and y in the high.
    about.ScreenToClient(&icon);
    const LPARAM onIcon = MAKELPARAM(static_cast<WORD>(icon.left + 2), static_cast<WORD>(icon.top + 2));
    // Five pixels right of the icon at the same height as the other point, so the two differ only
    // in x.
    const LPARAM offIcon = MAKELPARAM(static_cast<WORD>(icon.right + 5), static_cast<WORD>(icon.top + 2));
    // The first case has everything; each of the others lacks one thing: Backspace, Shift, Ctrl or
    // the place on the icon.
    struct Case { WPARAM flags; bool backspace; LPARAM point; bool thanks; };
    const Case cases[] = {
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, true, onIcon, true},
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, false, onIcon, false},
        {MK_LBUTTON | MK_CONTROL, true, onIcon, false},
        {MK_LBUTTON | MK_SHIFT, true, onIcon, false},
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, true, offIcon, false},
    };
    for (const Case& c : cases) {
        // A closer for each case starts with no titles, so its count is that of this double-click
        // alone.
        CModalCloser closer;
        // The message's flags tell of Ctrl and Shift but not of Backspace, which is looked up in
        // the key state. It is released straight after, so that it does not stay down for the next
        // case.
        SetKeyDown(VK_BACK, c.backspace);
        about.SendMessage(WM_LBUTTONDBLCLK, c.flags, c.point);
        SetKeyDown(VK_BACK, false);
        EXPECT_EQ(closer.m_titles.size(), c.thanks ? 1u : 0u) << c.flags;
    }
    about.DestroyWindow();
}

TEST(SearchWaitDlg, CancelDoesNothingAndTheWindowTakesItsObjectAlong)
{
    // Made with new and never deleted here, because destroying the window deletes the object. The
    // pointer must not be used after DestroyWindow.
    auto* wait = new CSearchWaitDlg;
    ASSERT_TRUE(wait->Create());
    // A dialog's usual answer to IDCANCEL is to close; this one has to stay visible.
    wait->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(wait->IsWindowVisible());
    wait->DestroyWindow();  // and the object with it
}

} // namespace
