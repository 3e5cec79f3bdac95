// A single-line edit: a frameless QLineEdit over the control's state image.
// Enter raises "return", every change of the text raises "textchanged", and a
// read-only edit still takes the focus and hands its keys to the window.
#pragma once

#include "platform/skinui/buttons.h"

class QLineEdit;

namespace bd::skin {

class CEditUI : public CLabelUI {
public:
    CEditUI();
    ~CEditUI() override;
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetAttribute(const QString& name, const QString& value) override;

    QString GetText() const override;
    void SetText(const QString& text) override;
    void SetFocus() override;
    bool IsFocused() const override;
    void SetEnabled(bool enable = true) override;

    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    void SetPasswordMode(bool password);
    bool IsPasswordMode() const;
    void SetMaxChar(int maxChar);
    int GetMaxChar() const;
    void SetPromptText(const QString& text);
    QString GetPromptText() const;
    void SetPromptColor(std::uint32_t argb);
    // Enter gives "return" unless the edit wants it itself (it never does as a
    // single-line edit; kept so callers can say so).
    void SetWantReturn(bool want) { wantReturn_ = want; }
    // The inner margin of the text (96 DPI); the same as "textpadding".
    void SetInset(const QMargins& inset) { SetTextPadding(inset); }

    void SetNormalImage(const QString& image);
    void SetHotImage(const QString& image);
    void SetFocusedImage(const QString& image);
    void SetDisabledImage(const QString& image);

    QLineEdit* LineEdit() const { return line_; }
    void DpiChanged() override;

    void PaintStatusImage(QPainter& painter) override;
    void PaintText(QPainter& painter) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyLook();

    QLineEdit* line_;
    QString normalImage_;
    QString hotImage_;
    QString focusedImage_;
    QString disabledImage_;
    std::uint32_t promptColor_ = 0xFFA0A0A0;
    bool hot_ = false;
    bool wantReturn_ = false;
};

class CGifAnimUI : public CControlUI {
public:
    CGifAnimUI();
    ~CGifAnimUI() override;
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void SetBkImage(const QString& image) override;
    void PlayGif();
    void PauseGif();
    void StopGif();
    bool IsPlaying() const;
    int FrameCount() const;

    void PaintBkImage(QPainter& painter) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Load();
    class QMovie* movie_ = nullptr;
    bool autoPlay_ = true;
    bool loaded_ = false;
};

}  // namespace bd::skin
