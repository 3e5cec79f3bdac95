#include "shell/app/open_boxes.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <vector>

#include "shell/hint_box/hint_box.h"

void EndOpenBoxes() {
    CHintBox::RefuseAll(true);
    // Message boxes and other dialogs run their own loops too; a reject is
    // their cancel.
    std::vector<QPointer<QDialog>> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) {
            dialogs.emplace_back(dialog);
        }
    }
    for (const QPointer<QDialog>& dialog : dialogs) {
        if (dialog) {
            dialog->reject();
        }
    }
}

void AllowBoxesAgain() {
    CHintBox::RefuseAll(false);
}
