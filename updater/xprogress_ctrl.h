// CXProgressCtrl: the updater's progress bar. It draws its text twice, in the
// text colour and, clipped to the filled part, in the over-bar colour, so the
// text stays readable across the bar's edge.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace bd::updater {

class CXProgressCtrl : public QWidget {
public:
    enum Alignment { Left = 0, Centre = 1, Right = 2 };  // vertical: bottom, centre, top

    explicit CXProgressCtrl(QWidget* parent = nullptr);

    void SetRange(int32_t low, int32_t high);
    void SetPos(int32_t position);
    void SetText(const QString& text);
    void SetBarColour(const QColor& c) {
        barColour_ = c;
        update();
    }
    void SetBackgroundColour(const QColor& c) {
        backgroundColour_ = c;
        update();
    }
    void SetTextColour(const QColor& c) {
        textColour_ = c;
        update();
    }
    void SetTextOverBarColour(const QColor& c) {
        textOverBarColour_ = c;
        update();
    }
    void SetAlignment(Alignment a) {
        alignment_ = a;
        update();
    }
    void SetShowPercent(bool on) {
        showPercent_ = on;
        update();
    }
    void SetVertical(bool on) {
        vertical_ = on;
        update();
    }

    int32_t low() const { return low_; }
    int32_t high() const { return high_; }
    int32_t position() const { return position_; }
    const QString& text() const { return text_; }
    // What the bar shows: the percentage or the text.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t low_ = 0;
    int32_t high_ = 100;
    int32_t position_ = 0;
    QString text_;
    QColor barColour_{128, 128, 255};
    QColor backgroundColour_{235, 235, 235};
    QColor textColour_{0, 0, 0};
    QColor textOverBarColour_{255, 255, 255};
    Alignment alignment_ = Centre;
    bool showPercent_ = true;
    bool vertical_ = false;
};

}  // namespace bd::updater
