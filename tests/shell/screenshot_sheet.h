// What the screenshot programs share: a desk to show the windows on, a
// picture of a window as the screen shows it, and the pictures saved each on
// its own and stacked onto one sheet.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace bdtest {

using Shots = std::vector<std::pair<QString, QImage>>;

// A window over the whole screen with a pattern and some text on it, below
// the windows shown later, so that whatever is transparent in them shows it.
class Desk : public QWidget {
public:
    Desk();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The window's rectangle as the screen shows it now (its transparent parts
// show what lies below), after the window has been drawn.
QImage ScreenPicture(QWidget& window);

// Saves each shot beside `output` as "<base>-<name>.png" and all of them, one
// below the other, as `output`. 1 (after saying so) when a shot is empty or
// the sheet cannot be saved, else 0.
int SaveSheet(const QString& program, const QString& output, const Shots& shots);

}  // namespace bdtest
