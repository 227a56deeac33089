/*
 * Sets three texts in the watched edits and compares the sum, average and product that the
 * component works out from them. The fixture's form lists Edit1 to Edit3 from the start; tests
 * that need another list clear it and add their own entries.
 */
#include "tests/watch/WatchedForm.h"

#include "tests/support/LocaleEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

class Aggregates : public ::testing::Test {
protected:

    void Type(std::array<std::string_view, 3> texts)
    {
        W.Edit1->SetText(std::string(texts[0]));
        W.Edit2->SetText(std::string(texts[1]));
        W.Edit3->SetText(std::string(texts[2]));
    }

    // The texts are written with ".".
    TLocaleEnvironment FLocale{"C.UTF-8"};
    // Declared after the locale, so the form is built and destroyed while that locale is in force.
    TWatchedForm W;
};

TEST_F(Aggregates, WorkedExamples)
{
    struct TCase {
        std::array<std::string_view, 3> Texts;
        double Sum;
        double Average;
        double Product;
    };
    // A text that is no number adds 0, multiplies by 1 and still counts: "4", "abc", "2" give 6, 6
    // / 3 = 2 and 8. A step that would overflow leaves the running value as it was: 1e200 * 1e200
    // is passed over, then 1e200 * 5 gives 5e200.
    for (const TCase& c : {
             TCase{{"0", "0", "0"}, 0, 0, 0},
             TCase{{"1", "2", "6"}, 9, 3, 12},
             TCase{{"4", "abc", "2"}, 6, 2, 8},
             TCase{{"abc", "x", "y"}, 0, 0, 1},
             TCase{{"2.5", "-1", "4"}, 5.5, 5.5 / 3, -10},
             TCase{{"1e200", "1e200", "5"}, 2e200, 2e200 / 3, 5e200},
             TCase{{"1e308", "1e308", "1"}, 1e308, 1e308 / 3, 1e308},
         }) {
        Type(c.Texts);
        const std::string texts = std::string(c.Texts[0]) + ", " + std::string(c.Texts[1]) + ", " + std::string(c.Texts[2]);
        EXPECT_DOUBLE_EQ(W.Tallywatch1->Sum(), c.Sum) << texts;
        EXPECT_DOUBLE_EQ(W.Tallywatch1->Average(), c.Average) << texts;
        EXPECT_DOUBLE_EQ(W.Tallywatch1->Product(), c.Product) << texts;
        EXPECT_TRUE(std::isfinite(W.Tallywatch1->Product())) << texts;
    }
}

TEST_F(Aggregates, AnEmptyListGivesZeroFromAllThree)
{
    W.Tallywatch1->Controls()->Clear();
    EXPECT_EQ(W.Tallywatch1->Sum(), 0);
    EXPECT_EQ(W.Tallywatch1->Average(), 0);
    EXPECT_EQ(W.Tallywatch1->Product(), 0);
}

TEST_F(Aggregates, EntriesWithoutAControlOrATextAreSkippedAndNotCounted)
{
    W.Tallywatch1->Controls()->Clear();
    Watch(*W.Tallywatch1, {W.RadioGroup1});
    W.Tallywatch1->Controls()->Add();
    EXPECT_EQ(W.Tallywatch1->Sum(), 0);
    EXPECT_EQ(W.Tallywatch1->Average(), 0);
    // Entries that yield no text leave the product at its starting 1, unlike the empty list, which
    // gives 0.
    EXPECT_EQ(W.Tallywatch1->Product(), 1);

    Watch(*W.Tallywatch1, {W.Edit1, W.Edit3});
    Type({"4", "unused", "2"});
    // Two of the four entries have a text, so the divisor is 2: (4 + 2) / 2 = 3.
    EXPECT_EQ(W.Tallywatch1->Average(), 3);
    EXPECT_EQ(W.Tallywatch1->Product(), 8);
}

TEST_F(Aggregates, ReadTheTextsAsTheyStandAndChangeNothing)
{
    Type({"1", "2", "3"});
    EXPECT_EQ(W.Tallywatch1->Sum(), 6);
    EXPECT_EQ(W.Tallywatch1->Sum(), 6);
    W.Edit2->SetText("20");
    EXPECT_EQ(W.Tallywatch1->Sum(), 24);
    EXPECT_EQ(W.Tallywatch1->Controls()->Count(), 3);
    EXPECT_EQ(W.Edit2->Text(), "20");
}

}
