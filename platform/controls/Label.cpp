#include "platform/controls/Label.h"

#include "platform/classes/TypInfo.h"
#include "platform/controls/WinControl.h"

const TClass TLabel::Class{{
    .Name = "TLabel",
    .Parent = &TGraphicControl::Class,
    .Create = Construct<TLabel>,
    .Properties = {
        Published<&TLabel::Left, &TLabel::SetLeft>("Left"),
        Published<&TLabel::Top, &TLabel::SetTop>("Top"),
        Published<&TLabel::Width, &TLabel::SetWidth>("Width"),
        Published<&TLabel::Height, &TLabel::SetHeight>("Height"),
        Published<&TLabel::AutoSize, &TLabel::SetAutoSize>("AutoSize"),
        Published<&TLabel::Caption, &TLabel::SetCaption>("Caption"),
        Published<&TLabel::FocusControl, &TLabel::SetFocusControl>("FocusControl"),
    },
}};

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool autoSize)
{
    if (autoSize == FAutoSize)
        return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetFocusControl(TWinControl* control)
{
    if (control == FFocusControl)
        return;
    FFocusControl = control;
    if (control != nullptr)
        control->FreeNotification(this);
    UpdateNamedControl();
}

TWinControl* TLabel::NamedControl() const
{
    if (Caption().empty())
        return nullptr;
    if (FFocusControl != nullptr || Parent() == nullptr)
        return FFocusControl;
    TWinControl* nearest = nullptr;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(Parent()->Controls(i));
        const bool sameRow = control != nullptr && control->Top() < Top() + Height() && Top() < control->Top() + control->Height();
        // Measured from the caption's start, not its end: the caption's width depends on
        // the font this desktop has, and may reach into the control it stands before.
        if (sameRow && control->Left() > Left() && (nearest == nullptr || control->Left() < nearest->Left()))
            nearest = control;
    }
    return nearest;
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
    UpdateNamedControl();
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FFocusControl)
        SetFocusControl(nullptr);
}

void TLabel::TextChanged()
{
    TGraphicControl::TextChanged();
    AdjustBounds();
    UpdateNamedControl();
}

void TLabel::BoundsChanged()
{
    TGraphicControl::BoundsChanged();
    UpdateNamedControl();
}

void TLabel::PresentationCreated()
{
    AdjustBounds();
    UpdateNamedControl();
}

void TLabel::SiblingsCreated()
{
    UpdateNamedControl();
}

// Only a control with a system window can be named; one that gets its window later is
// named when it does (SiblingsCreated).
void TLabel::UpdateNamedControl()
{
    if (Presentation() == nullptr || ComponentState().Contains(TComponentStateItem::csDestroying))
        return;
    TWinControl* control = NamedControl();
    WindowSystem().SetLabelFor(Presentation(), control != nullptr && control->HandleAllocated() ? control->Handle() : nullptr);
}

// An empty caption is measured as one blank, so that the label keeps a line's height.
void TLabel::AdjustBounds()
{
    if (!FAutoSize || Presentation() == nullptr || ComponentState().Contains(TComponentStateItem::csReading))
        return;
    TSize size = WindowSystem().TextExtent(Presentation(), Caption().empty() ? std::string_view(" ") : std::string_view(Caption()));
    SetBounds(Left(), Top(), size.cx, size.cy);
}
