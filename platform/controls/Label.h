#pragma once

#include "platform/controls/Controls.h"

// A caption on its parent's window, sized to its text; it never takes the focus. For
// assistive tools it names the control it stands for.
class TLabel : public TGraphicControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TLabel(TComponent* owner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

    // The control the caption stands for; when none is set, the window-control of the
    // same parent that starts nearest to the right of the caption on the same row.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);
    // The window-control whose name for assistive tools is the caption; nullptr for a
    // label without a caption.
    TWinControl* NamedControl() const;

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void TextChanged() override;
    void BoundsChanged() override;
    std::optional<TWindowKind> PresentationKind() const override { return TWindowKind::Label; }
    void PresentationCreated() override;
    void SiblingsCreated() override;

private:
    void AdjustBounds();
    void UpdateNamedControl();

    bool FAutoSize = true;
    TWinControl* FFocusControl = nullptr;
};
