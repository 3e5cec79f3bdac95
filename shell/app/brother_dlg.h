// The hidden companion window: it owns the secondary page windows, so that
// they have no taskbar button of their own. It is never shown.
#pragma once

#include <QWidget>

class CKestrelroomBrotherDlg : public QWidget {
public:
    CKestrelroomBrotherDlg() {
        setWindowTitle(QStringLiteral("Dialog"));
        resize(309, 177);
        hide();
    }
};
