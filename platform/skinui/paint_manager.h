// Per-window state of the skin library: the DPI, the layout's window
// attributes, fonts and default attributes, the root control, the notifiers
// and message filters, option groups, and the queued relayout.
#pragma once

#include <QHash>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "platform/skinui/font_table.h"
#include "platform/skinui/notify.h"

class QWidget;

namespace bd::skin {

class CControlUI;
class COptionUI;

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    void Init(QWidget* window);
    // The window is going: no more notifies, and the controls go now, while
    // the manager they point to still exists.
    void Shutdown();
    QWidget* GetPaintWindow() const { return window_; }

    // Makes `root` the window's content (it fills the client area).
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return root_; }
    // Hooks a control (and what it holds) into the window: the window's event
    // filter, option groups. Containers call it for added children.
    void InitControls(CControlUI* control);

    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    void AddPreMessageFilter(IMessageFilterUI* filter);
    void RemovePreMessageFilter(IMessageFilterUI* filter);
    // Runs the pre-message filters; true when one handled the message.
    bool PreMessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Delivers at once to every notifier, in the order they were added.
    void SendNotify(CControlUI* sender, const QString& type, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendNotify(TNotifyUI& msg);

    // The first control of this exact name, in layout order; null when none.
    CControlUI* FindControl(const QString& name) const;
    // The topmost visible control at a point of the window's client area.
    CControlUI* FindControl(const QPoint& clientPoint) const;
    static CControlUI* FindSubControlByName(CControlUI* parent, const QString& name);

    int GetDPI() const { return dpi_; }
    void SetDPI(int dpi);
    // Fonts and images are made for the DPI when next used; the layout is redone.
    void ResetDPIAssets();
    int ScaleValue(int n) const;

    // Window attributes of the layout, at 96 DPI; the getters scale.
    void SetInitSize(QSize size);
    QSize GetInitSize() const;  // scaled
    void SetMinInfo(QSize size) { minInfo_ = size; }
    QSize GetMinInfo() const;  // scaled
    void SetMaxInfo(QSize size) { maxInfo_ = size; }
    QSize GetMaxInfo() const;  // scaled; (0,0) when none
    void SetCaptionRect(const QMargins& ltrb) { caption_ = ltrb; }
    // l, t, right inset, b in device pixels (a bottom of 0 means no caption).
    QMargins GetCaptionRect() const;
    void SetSizeBox(const QMargins& box) { sizeBox_ = box; }
    QMargins GetSizeBox() const;  // scaled
    void SetTransparent(bool on) { transparent_ = on; }
    bool IsTransparent() const { return transparent_; }
    // False while the window shows only its pixels at least half opaque (a
    // shaped window without a compositor): a root background fainter than
    // that everywhere is then left out, as it would show nowhere and only
    // darken the soft rims of what is drawn on it.
    void SetShowsFaintPixels(bool on) { showsFaint_ = on; }
    bool ShowsFaintPixels() const { return showsFaint_; }

    void AddFont(int id, const FontSpec& spec, bool isDefault);
    QFont GetFont(int id) const;  // scaled; the default for an unknown id
    QFont GetDefaultFont() const;
    FontTable& Fonts() { return fonts_; }

    void AddDefaultAttributeList(const QString& tag, const QString& list);
    QString GetDefaultAttributeList(const QString& tag) const;

    void AddOptionGroup(const QString& group, COptionUI* option);
    void RemoveOptionGroup(const QString& group, COptionUI* option);
    std::vector<COptionUI*> GetOptionGroup(const QString& group) const;

    // The image for this window's DPI step (with fallback); null when missing.
    QImage GetImage(const QString& name, int* foundStep = nullptr) const;
    int GetDpiStep() const;

    // A new layout of the whole window, queued and coalesced; LayoutNow runs
    // it at once.
    void NeedUpdate();
    void LayoutNow();
    bool IsLayoutPending() const { return layoutPending_; }

private:
    QPointer<QWidget> window_;
    CControlUI* root_ = nullptr;
    std::vector<INotifyUI*> notifiers_;
    std::vector<IMessageFilterUI*> preFilters_;
    QHash<QString, std::vector<COptionUI*>> groups_;
    QHash<QString, QString> defaults_;
    FontTable fonts_;
    int dpi_ = 96;
    QSize initSize_;
    QSize minInfo_;
    QSize maxInfo_;
    QMargins caption_;
    QMargins sizeBox_;
    bool transparent_ = false;
    bool showsFaint_ = true;
    bool layoutPending_ = false;
    bool shutDown_ = false;
};

}  // namespace bd::skin
