#include "aboutdlg.h"

#include "resourceids.h"

#include "platform/win/keyboard.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

void AddOkButton(QWidget* pDialog, QBoxLayout* layout, Qt::Alignment alignment)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), pDialog);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    layout->addWidget(ok, 0, alignment);
}

// The thank-you dialog: its caption, a picture and OK.
class CThanksDlg : public CDialog {
public:
    explicit CThanksDlg(CWnd* pParent) : CDialog(IDD_THANKS, pParent) {}

protected:
    BOOL BuildTemplate(UINT, QWidget* pDialog) override
    {
        pDialog->setWindowTitle(QString::fromUtf8("ｳﾞｨｽﾄﾗｰﾉ御買い上げありがとうございます。"));
        auto* layout = new QVBoxLayout(pDialog);
        auto* picture = new QLabel(pDialog);
        picture->setPixmap(QPixmap(QStringLiteral(":/vstrn98/bitmaps/%1").arg(IDB_SPLASH)));
        layout->addWidget(picture);
        AddOkButton(pDialog, layout, Qt::AlignHCenter);
        return TRUE;
    }
};

} // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CAboutDlg::BuildTemplate(UINT, QWidget* pDialog)
{
    pDialog->setWindowTitle(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* layout = new QVBoxLayout(pDialog);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(pDialog);
    icon->setObjectName(QString::number(IDC_ICON));
    icon->setPixmap(QPixmap(QStringLiteral(":/vstrn98/icons/%1").arg(IDR_MAINFRAME)));
    // The icon's double click is the dialog's.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(new QLabel(QString::fromUtf8("ｳﾞｨｽﾄﾗｰﾉ98 for Linux\nVersion 1.0"), pDialog));
    layout->addLayout(row);
    AddOkButton(pDialog, layout, Qt::AlignRight);
    return TRUE;
}

void CAboutDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CRect icon;
    if (CWnd* item = GetDlgItem(IDC_ICON)) {
        item->GetWindowRect(&icon);
        ScreenToClient(&icon);
    }
    if ((nFlags & MK_CONTROL) && (nFlags & MK_SHIFT) && (GetKeyState(VK_BACK) & 0x8000) && icon.PtInRect(point))
        CThanksDlg(this).DoModal();
    CDialog::OnLButtonDblClk(nFlags, point);
}
