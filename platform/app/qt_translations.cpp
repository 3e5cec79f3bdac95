/*
 * Installs the two catalogues on the application one by one, so a missing one does not keep the
 * other out.
 */
#include "platform/app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/sys/debug_output.h"

namespace bd::app {

void LoadQtTranslations() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" holds Qt's base texts, "qtwebengine" those of the browser's own
    // dialogs.
    for (const char* catalogue : {"qt_zh_CN", "qtwebengine_zh_CN"}) {
        // The application owns each translator that loads, because an installed translator must
        // stay alive while texts are looked up in it; one that fails to load is deleted below.
        auto* translator = new QTranslator(application);
        if (translator->load(QLatin1String(catalogue), folder)) {
            QCoreApplication::installTranslator(translator);
        } else {
            bd::sys::DebugPrintf("LoadQtTranslations() | %s not found in %s\r\n", catalogue,
                                 folder.toUtf8().constData());
            delete translator;
        }
    }
}

}  // namespace bd::app
