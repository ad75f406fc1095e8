// The two small dialogs of the book catalogue: the wait window shown while
// the shelf is built, and the message asking for the CD-ROM.

#include "foundation/initwaitdlg.h"
#include "foundation/insertmediadlg.h"
#include "platform/text/cp932.h"
#include "platform/win/controltext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using platform::text::Cp932Literal;

// Drives two dialogs through their CWnd-style calls and checks the outcome on the Qt widgets
// beneath them. A control is found by its object name, which is its control ID in decimal.
// Destroying a window leaves deferred deletes in Qt's queue, and no event loop runs between the
// steps of a test to deliver them. The tests therefore flush that queue by hand after a window
// closes, one of them before it looks at the handle again.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

CString Caption(const CWnd& window)
{
    CString caption;
    window.GetWindowText(caption);
    return caption;
}

TEST(CatalogDialogs, TheWaitWindowShowsItsTextModeless)
{
    CInitWaitDlg dialog;
    ASSERT_TRUE(dialog.Create());
    QWidget* widget = dialog.GetWidget();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(Caption(dialog), "Vistrano98");
    const QLabel* text = widget->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QString::fromUtf8("ただいま [ ｳﾞｨｽﾄﾗｰﾉ98 ] 初期化をしています。\n"
                                              "数分かかる場合もありますので、\n"
                                              "そのまましばらくお待ちください。"));
    EXPECT_TRUE(dialog.DestroyWindow());
    FlushDeletes();
}

TEST(CatalogDialogs, AModelessMediaPromptClosesItselfAndHasItsParentRepainted)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, 120, 90, 0, 0));
    parent.UpdateWindow();
    // Painting and validating empties the update region first, so what GetUpdateRect reports
    // further down, the whole client area, can only stem from the dialog's closing.
    parent.ValidateRect(nullptr);

    CInsertMediaDlg dialog;
    dialog.m_strCaption = "Atlas";
    dialog.m_strMessage = Cp932Literal("関東の CD-ROM を挿入してください。").c_str();
    ASSERT_TRUE(dialog.Create(&parent));
    CString message;
    dialog.GetDlgItemText(CInsertMediaDlg::IDC_MESSAGE, message);
    EXPECT_EQ(message, dialog.m_strMessage);
    EXPECT_EQ(Caption(dialog), "Atlas");
    EXPECT_NE(dialog.GetDlgItem(CInsertMediaDlg::IDI_MEDIA), nullptr);

    dialog.GetWidget()->findChild<QPushButton*>(QString::number(IDOK))->click();
    FlushDeletes();
    EXPECT_EQ(dialog.GetSafeHwnd(), 0u) << "closing destroys the window";
    RECT invalid{};
    ASSERT_TRUE(parent.GetUpdateRect(&invalid));
    RECT client{};
    parent.GetClientRect(&client);
    EXPECT_EQ(CRect(invalid), CRect(client));
    EXPECT_TRUE(parent.DestroyWindow());
    FlushDeletes();
}

TEST(CatalogDialogs, AModalMediaPromptShowsItsOwnTextsUntilOK)
{
    CInsertMediaDlg dialog;
    CString caption;
    CString message;
    // DoModal blocks until the dialog ends, so the check is queued beforehand and runs once the
    // modal loop turns. It copies the texts out while the widgets exist; its click on OK then ends
    // the loop.
    QTimer::singleShot(0, [&] {
        QWidget* widget = QApplication::activeModalWidget();
        ASSERT_NE(widget, nullptr);
        caption = GetControlText(widget);
        message = GetControlText(widget->findChild<QLabel*>(QString::number(CInsertMediaDlg::IDC_MESSAGE)));
        widget->findChild<QPushButton*>(QString::number(IDOK))->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, Cp932Literal("ﾒｯｾｰｼﾞ").c_str());
    EXPECT_EQ(message, Cp932Literal("ｳﾞｨｽﾄﾗｰﾉの CD-ROM を\n挿入してください。").c_str());
    FlushDeletes();
}

} // namespace
