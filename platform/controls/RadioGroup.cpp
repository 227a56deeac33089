/*
 * Shows a list of items as a column of radio buttons and keeps the index of the checked one. A
 * change to the list leads through ItemsChange to UpdateButtons, which matches the buttons to the
 * items and lays them out. A click, or a new index set from code, checks a button, whose OnClick
 * comes back to ButtonClick to announce the group's change. FReading postpones this work while a
 * stored form is read, and FUpdating silences ButtonClick during a rebuild.
 */
#include "platform/controls/RadioGroup.h"

#include "platform/classes/Format.h"
#include "platform/classes/ScopeExit.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"
#include "platform/controls/RadioButton.h"

#include <algorithm>

const TClass TCustomRadioGroup::Class{{
    .Name = "TCustomRadioGroup",
    .Parent = &TCustomGroupBox::Class,
}};

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomGroupBox(owner)
{
    FItems->OnChange = Method<&TCustomRadioGroup::ItemsChange>(this);
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // Unhooked first, so that the item list cannot start a rebuild during destruction.
    FItems->OnChange = TNotifyEvent();
    // Only forgets the pointers; the buttons themselves are children of the group and go with
    // DestroyControls.
    FButtons.clear();
    DestroyHandle();
    DestroyControls();
}

TRadioButton* TCustomRadioGroup::Buttons(int index) const
{
    if (index < 0 || index >= ButtonCount())
        throw EListError(Format(ErrorTexts::ListIndexError, {index}));
    return FButtons[static_cast<std::size_t>(index)];
}

void TCustomRadioGroup::SetItemIndex(int itemIndex)
{
    // The buttons may not exist yet while reading, so the index is kept unclamped until
    // UpdateButtons compares it with the item count.
    if (FReading) {
        FItemIndex = itemIndex;
        return;
    }
    // With three buttons, 7 becomes 2 and -5 becomes -1; with none, the result is -1, meaning
    // nothing is checked.
    itemIndex = std::clamp(itemIndex, -1, ButtonCount() - 1);
    if (itemIndex == FItemIndex)
        return;
    if (FItemIndex >= 0)
        FButtons[static_cast<std::size_t>(FItemIndex)]->SetChecked(false);
    FItemIndex = itemIndex;
    // The button's click handler then runs ButtonClick, so setting an index from code also
    // triggers the group's OnClick; setting -1 does not.
    if (FItemIndex >= 0)
        FButtons[static_cast<std::size_t>(FItemIndex)]->SetChecked(true);
}

void TCustomRadioGroup::ReadState(TReader& reader)
{
    {
        FReading = true;
        const TScopeExit readingDone([this] { FReading = false; });
        TCustomGroupBox::ReadState(reader);
    }
    // ItemsChange did nothing during reading, so the buttons are built here once, from the
    // complete list.
    UpdateButtons();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    ArrangeButtons();
}

void TCustomRadioGroup::BoundsChanged()
{
    TCustomGroupBox::BoundsChanged();
    ArrangeButtons();
}

void TCustomRadioGroup::ItemsChange(TObject*)
{
    if (!FReading)
        UpdateButtons();
}

// The item's own notice has gone out already: record the item, announce the group's
// change, then run OnClick.
void TCustomRadioGroup::ButtonClick(TObject* sender)
{
    // Checking a button in UpdateButtons also raises its click; that one is not a change of the
    // group.
    if (FUpdating)
        return;
    auto found = std::find(FButtons.begin(), FButtons.end(), sender);
    // A button's position in FButtons is its item's index. After a user's click this is where the
    // group learns it.
    FItemIndex = static_cast<int>(found - FButtons.begin());
    Changed();
    Click();
}

// Makes one button per item, in order, checks the one at ItemIndex without telling
// anybody, and arranges them. The group's system window (and so its form's) is needed.
void TCustomRadioGroup::UpdateButtons()
{
    FUpdating = true;
    const TScopeExit updatingDone([this] { FUpdating = false; });
    if (Parent() != nullptr)
        HandleNeeded();
    const auto count = static_cast<std::size_t>(FItems->Count());
    while (FButtons.size() > count) {
        TRadioButton* button = FButtons.back();
        // Taken off the list before the deletion, so code running meanwhile finds no dangling
        // pointer.
        FButtons.pop_back();
        delete button;
    }
    while (FButtons.size() < count) {
        auto* button = new TRadioButton(this);
        button->SetOnClick(Method<&TCustomRadioGroup::ButtonClick>(this));
        button->SetParent(this);
        FButtons.push_back(button);
    }
    // Buttons are reused by position: removing the first of three items deletes the last button
    // and moves the captions up, while the checked position stays if it still exists.
    for (std::size_t i = 0; i < count; ++i)
        FButtons[i]->SetCaption(FItems->Strings(static_cast<int>(i)));
    // With index 2 and only two items left, nothing remains selected.
    if (FItemIndex >= static_cast<int>(count))
        FItemIndex = -1;
    if (FItemIndex >= 0)
        FButtons[static_cast<std::size_t>(FItemIndex)]->SetChecked(true);
    ArrangeButtons();
}

// One column under the caption line: the height left below it shared evenly, the odd
// pixels split above and below.
void TCustomRadioGroup::ArrangeButtons()
{
    // Also keeps the divisions by count below from dividing by zero.
    if (FButtons.empty())
        return;
    const TCustomForm* form = GetParentForm(this);
    const int textHeight = form != nullptr ? form->TextHeight() : 13;
    const int count = ButtonCount();
    const int buttonWidth = Width() - 10;
    const int space = Height() - textHeight - 5;
    const int buttonHeight = space / count;
    const int topMargin = textHeight + 1 + (space % count) / 2;
    // At 185 by 105 with text height 13 and four buttons, space is 87, each button is 21 high and
    // 175 wide, and the remainder 3 puts the first top at 14 + 1 = 15. The tops are 15, 36, 57 and
    // 78, and the column ends at 99.
    for (int i = 0; i < count; ++i)
        FButtons[static_cast<std::size_t>(i)]->SetBounds(8, topMargin + i * buttonHeight, buttonWidth, buttonHeight);
}

// Adds what the base class entry leaves out: the creation function and the published properties,
// with Items listed by its getter alone.
const TClass TRadioGroup::Class{{
    .Name = "TRadioGroup",
    .Parent = &TCustomRadioGroup::Class,
    .Create = Construct<TRadioGroup>,
    .Properties = {
        Published<&TRadioGroup::Left, &TRadioGroup::SetLeft>("Left"),
        Published<&TRadioGroup::Top, &TRadioGroup::SetTop>("Top"),
        Published<&TRadioGroup::Width, &TRadioGroup::SetWidth>("Width"),
        Published<&TRadioGroup::Height, &TRadioGroup::SetHeight>("Height"),
        Published<&TRadioGroup::Caption, &TRadioGroup::SetCaption>("Caption"),
        Published<&TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex>("ItemIndex"),
        Published<&TRadioGroup::Items>("Items"),
        Published<&TRadioGroup::TabOrder, &TRadioGroup::SetTabOrder>("TabOrder"),
        Published<&TRadioGroup::OnClick, &TRadioGroup::SetOnClick>("OnClick"),
    },
}};

TRadioGroup::TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
