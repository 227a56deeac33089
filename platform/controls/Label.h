#pragma once

#include "platform/controls/Controls.h"

// A caption on its parent's window, sized to its text; it never takes the focus.
class TLabel : public TGraphicControl {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TLabel(TComponent* owner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

    void Loaded() override;

protected:
    void TextChanged() override;
    void PresentationCreated() override;

private:
    void AdjustBounds();

    bool FAutoSize = true;
};
