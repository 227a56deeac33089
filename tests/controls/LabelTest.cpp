/*
 * Pins the rules by which a label picks the control it names: its caption, its place on the form
 * and its focus control.
 */
#include "ShownFormFixture.h"

// Which control a label stands for, which assistive tools read as that control's name.
class LabelTest : public ShownFormFixture {};

TEST_F(LabelTest, TheCaptionedLabelNamesTheFieldBesideItAndTheEmptyOneNothing)
{
    EXPECT_EQ(Label4->NamedControl(), Edit4);
    EXPECT_EQ(Label1->NamedControl(), nullptr);
}

TEST_F(LabelTest, WhatALabelNamesFollowsItsCaptionItsPlaceAndItsFocusControl)
{
    // The steps build on each other: each changes one property and keeps the earlier ones, so
    // their order matters.
    Label1->SetCaption("Primero");
    EXPECT_EQ(Label1->NamedControl(), Edit1) << "the field right of its caption, on its row";
    Label1->SetTop(36);
    EXPECT_EQ(Label1->NamedControl(), Edit2) << "moved to the next row";
    Label1->SetLeft(100);
    EXPECT_EQ(Label1->NamedControl(), RadioGroup1) << "a field left of the caption's start is not the one";
    Label1->SetFocusControl(Edit3);
    EXPECT_EQ(Label1->NamedControl(), Edit3) << "FocusControl wins over the place";
    Label1->SetCaption("");
    EXPECT_EQ(Label1->NamedControl(), nullptr) << "a label without a caption names nothing";
}

TEST_F(LabelTest, AFocusControlThatGoesIsForgotten)
{
    TEdit* extra = NewEdit(Form1, Form1, "Extra", 200);
    Label1->SetFocusControl(extra);
    Label1->SetCaption("Extra field");
    EXPECT_EQ(Label1->NamedControl(), extra);
    delete extra;
    EXPECT_EQ(Label1->FocusControl(), nullptr);
    // The caption is still set, so once the focus control is gone the choice falls back to the
    // label's place.
    EXPECT_EQ(Label1->NamedControl(), Edit1);
}
