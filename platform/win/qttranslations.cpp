#include "qttranslations.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QTranslator>

BOOL InstallQtTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return FALSE;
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
