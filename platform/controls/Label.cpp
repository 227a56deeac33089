#include "platform/controls/Label.h"

#include "platform/classes/TypInfo.h"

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

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::TextChanged()
{
    TGraphicControl::TextChanged();
    AdjustBounds();
}

void TLabel::PresentationCreated()
{
    AdjustBounds();
}

// An empty caption is measured as one blank, so that the label keeps a line's height.
void TLabel::AdjustBounds()
{
    if (!FAutoSize || Presentation() == nullptr || ComponentState().Contains(TComponentStateItem::csReading))
        return;
    TSize size = WindowSystem().TextExtent(Presentation(), Caption().empty() ? std::string_view(" ") : std::string_view(Caption()));
    SetBounds(Left(), Top(), size.cx, size.cy);
}
