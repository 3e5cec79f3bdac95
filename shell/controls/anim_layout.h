// A vertical layout that can play an effect of the animation-effect library
// while it shows or hides: it takes a snapshot of itself, hands it to the
// library and paints the library's frames instead of its children until the
// effect has finished.
#pragma once

#include <QImage>
#include <memory>

#include "platform/effect/ui_effect_abi.h"
#include "platform/skinui/container.h"

class IUiEffectManagerImpl;

class AnimLayout : public bd::skin::CVerticalLayoutUI, public IUIEffectCallBack {
public:
    // The process-wide effect manager unless one is given.
    explicit AnimLayout(IUiEffectManagerImpl* manager = nullptr);
    ~AnimLayout() override;

    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetAttribute(const QString& name, const QString& value) override;

    // False while an effect runs, without a snapshot, or without the library.
    bool StartEffect(int kind, int frames, bool appearing);
    bool IsAnimating() const { return animating_; }
    const EffectRecord& Record() const { return record_; }

    void DoPaint(QPainter& painter, const QRect& paintRect) override;

    void EffectStarted(int kind, int reserved) override;
    void EffectFinished(int finished, int reserved) override;
    void EffectFrame() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SuppressChildren(bool suppress);
    void EndEffect();

    IUiEffectManagerImpl* manager_;
    IUIAnimation* animation_ = nullptr;
    std::unique_ptr<QImage> snapshot_;
    EffectRecord record_{};
    bool animating_ = false;
};
