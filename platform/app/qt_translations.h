// Qt's own texts (the standard dialogs and their buttons) in Chinese, as all
// the other texts of the programs, whatever the locale: Qt's Simplified
// Chinese catalogues from its translations folder, installed on the
// application.
#pragma once

namespace bd::app {

// Right after the QApplication. A catalogue that cannot be loaded is told in
// the debug output; Qt's texts then stay English.
void LoadQtTranslations();

}  // namespace bd::app
