#include "qttranslations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QIdentityProxyModel>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QFileDialog>

namespace {

// The columns of the file system model: name, size, type, date.
enum { kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };

// The file system model's list as the file dialog shows it, with the size,
// the type of a folder and the date written in the default locale.
class CJapaneseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            if (!files->isDir(file))
                return QLocale().formattedDataSize(files->size(file));
            break;
        case kTypeColumn:
            if (files->isDir(file))
                return QString::fromUtf8("フォルダー");
            break;
        case kDateColumn:
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

BOOL InstallQtTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return FALSE;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // One catalogue for the process, however often a program starts in it.
    static QTranslator* installed = nullptr;
    if (installed)
        return TRUE;
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return FALSE;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return TRUE;
}

void ShowFileListInJapanese(QFileDialog& dialog) { dialog.setProxyModel(new CJapaneseFileList(&dialog)); }
