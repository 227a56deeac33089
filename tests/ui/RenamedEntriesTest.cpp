/*
 * Runs the calculator with a watched list in which one name matches no control, and checks that
 * the entry stays empty while the others keep working.
 */
#include "CalculatorFixture.h"

namespace {

// The form text names the watched controls edit1, Edit9 and Edit3.
using RenamedEntries = CalculatorFixture;

TEST_F(RenamedEntries, NamesResolveIgnoringCaseAndAMissingOneStaysEmpty)
{
    TControls* list = Form1->Tallywatch1->Controls();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(0)->Control(), Form1->Edit1);
    EXPECT_EQ(list->Items(1)->Control(), nullptr);
    EXPECT_EQ(list->Items(2)->Control(), Form1->Edit3);
}

TEST_F(RenamedEntries, TheWindowWorksWithTheEntriesItHas)
{
    Start();
    EXPECT_EQ(Take(), (std::vector<std::string>{"focus Edit1", "event"}));
    Type("4");
    Key(VK_TAB);
    EXPECT_EQ(Take(), (std::vector<std::string>{"changed Edit1", "focus Edit2", "event", "changed Edit4"}))
        << "Edit2 is not watched: leaving Edit1 for it leaves the watched set";
    Type("5");
    Key(VK_TAB);
    // Entering Edit3 raises an event, but the sum is still 4 + 0, without Edit2's 5, so Edit4 does
    // not change.
    EXPECT_EQ(Take(), (std::vector<std::string>{"changed Edit2", "focus Edit3", "event"}));
    EXPECT_EQ(Result(), "4") << "Edit2 counts in no aggregate";
}

}
