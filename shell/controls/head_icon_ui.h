// shell/controls: the skin controls the windows share (head icon, animated
// layout, effect manager, shadow class) and what the dialog hands its
// windows (the page record, the window hand-off).
//
// A button that draws its picture clipped to an ellipse, with an outline whose
// colour is fixed ("pencolor", honouring alpha) or taken from what lies
// beneath the control ("autopencolor"). The picture is a file read on every
// paint.
#pragma once

#include <cstdint>

#include "platform/skinui/buttons.h"

class CHeadIconUI : public bd::skin::CButtonUI {
public:
    CHeadIconUI();
    ~CHeadIconUI() override;

    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void SetAttribute(const QString& name, const QString& value) override;

    // The file as given when it exists; else <program folder>Skin/<n>/<name>;
    // else the skin resources' image of that name; else the name itself
    // (which then draws nothing).
    void SetHeadImage(const QString& fileName);
    void PaintBkImage(QPainter& painter) override;
    // The outline colour as ARGB.
    std::uint32_t GetPenColor() const;

    QString GetDefaultImage() const { return defaultImage_; }
    bool IsAutoPenColor() const { return autoPenColor_; }
    std::uint32_t PenColorValue() const { return penColor_; }
    int PenWidth() const { return penWidth_; }
    int SkinFolderNumber() const { return skinFolder_; }
    void SetSkinFolderNumber(int number) { skinFolder_ = number; }

private:
    QString defaultImage_ = QStringLiteral("Head\\100_1.png");
    bool autoPenColor_ = false;
    std::uint32_t penColor_ = 0xFFFFFFFFu;
    int penWidth_ = 2;
    int skinFolder_;
};
