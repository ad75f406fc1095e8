/*
 * Fills a dialog widget with a title, a picture beside a text, and a default OK button, naming
 * controls by their decimal identifiers: nIDText 1001 gives "1001".
 */
#include "messagetemplate.h"

#include "winmsg.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kPictureSize = 32;

} // namespace

void BuildMessageTemplate(QWidget* pDialog, const char* lpszCaption, const char* lpszText, int nIDText,
                          int nIDPicture)
{
    pDialog->setWindowTitle(QString::fromUtf8(lpszCaption));
    auto* picture = new QLabel;
    if (nIDPicture != 0)
        picture->setObjectName(QString::number(nIDPicture));
    picture->setPixmap(pDialog->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kPictureSize));
    auto* text = new QLabel(QString::fromUtf8(lpszText));
    text->setObjectName(QString::number(nIDText));
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(text, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    // The controls were made without a parent; this layout, installed on pDialog, makes them its
    // children, so they are deleted with it. pDialog must not have a layout yet.
    auto* layout = new QVBoxLayout(pDialog);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
