#pragma once

#include "platform/classes/Strings.h"
#include "platform/controls/GroupBox.h"

#include <memory>
#include <vector>

class TRadioButton;

// A group box whose items are radio buttons in one column, created by the group; ItemIndex
// names the selected item.
class TCustomRadioGroup : public TCustomGroupBox {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TCustomRadioGroup(TComponent* owner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return FItems.get(); }
    // -1 for none. Selecting an item announces the item's change, then the group's, then
    // runs OnClick; not while the group builds its buttons.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int itemIndex);
    // The item buttons, in the order of Items.
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TRadioButton* Buttons(int index) const;

    // Builds the buttons when the group's own reading ends.
    void ReadState(TReader& reader) override;
    void Loaded() override;

protected:
    void BoundsChanged() override;

private:
    void ItemsChange(TObject* sender);
    void ButtonClick(TObject* sender);
    void UpdateButtons();
    void ArrangeButtons();

    std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    bool FReading = false;
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TRadioGroup(TComponent* owner);
};
