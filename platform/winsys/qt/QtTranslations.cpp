/*
 * Loads Qt's own base translations for a locale and installs them in the application, giving null
 * when none load.
 */
#include "platform/winsys/qt/QtWindowSystem.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

QTranslator* InstallToolkitTranslations(const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    // The application, its parent, deletes it from here on.
    return translator.release();
}
