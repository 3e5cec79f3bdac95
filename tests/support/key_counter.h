// Counts the key events of one key that reach the program's windows, each
// event once, as the window system delivered it (before any widget sees it):
// what real input brought, to wait on.
#pragma once

#include <QObject>

namespace bdtest {

class KeyCounter : public QObject {
public:
    explicit KeyCounter(int qtKey);
    ~KeyCounter() override;

    int presses() const { return presses_; }
    int repeatedPresses() const { return repeatedPresses_; }
    int releases() const { return releases_; }  // real releases, not repeats

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int key_;
    int presses_ = 0;
    int repeatedPresses_ = 0;
    int releases_ = 0;
};

}  // namespace bdtest
