#include "CalculatorFixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

// Long use of the calculator, as a user's afternoon with it: typing, select-all, pastes
// of texts up to 300,000 characters, Tab and clicks, in an order fixed by the seed. What
// the program holds for that use is bounded: its resident memory ends near where it was
// once the first actions had warmed everything up.
namespace {

constexpr int WarmActions = 500;
constexpr int MiddleActions = 5000;
constexpr int AllActions = 10000;
constexpr long long AllowedGrowth = 16LL * 1024 * 1024;

long long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class Soak : public CalculatorFixture {
protected:
    void SetUp() override
    {
        CalculatorFixture::SetUp();
        Start();
    }

    // A text a user pastes from a document: letters, digits, blanks and punctuation,
    // never a number, so that no error box interrupts the session. Its length is spread
    // evenly over the orders of magnitude up to 300,000.
    std::string PastedText()
    {
        const double digits = std::uniform_real_distribution<double>(0.0, 5.477)(FRandom);
        std::string text(static_cast<std::size_t>(std::pow(10.0, digits)), ' ');
        static constexpr char Characters[] = "abcdefghij 0123456789.,;-x";
        for (char& character : text)
            character = Characters[FRandom() % (sizeof Characters - 1)];
        text.front() = 'q';
        return text;
    }

    std::string TypedText()
    {
        static constexpr char Characters[] = "0123456789.-e";
        std::string text(1 + FRandom() % 6, ' ');
        for (char& character : text)
            character = Characters[FRandom() % (sizeof Characters - 1)];
        return text;
    }

    void Act()
    {
        TEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
        const unsigned choice = FRandom() % 100;
        if (choice < 40)
            Type(TypedText().c_str());
        else if (choice < 52)
            Key('A', KEY_CTRL);
        else if (choice < 64)
            PasteText(PastedText());
        else if (choice < 72)
            Key(VK_BACK);
        else if (choice < 76)
            Key('Z', KEY_CTRL);
        else if (choice < 86)
            Key(VK_TAB, FRandom() % 2 == 0 ? 0 : KEY_SHIFT);
        else if (choice < 96)
            Click(edits[FRandom() % 3]);
        else
            ClickItem(static_cast<int>(FRandom() % 2));
        // The message loop runs between two actions of a user.
        WaitIdle();
        Take();
    }

    std::mt19937 FRandom{20260426};
};

TEST_F(Soak, ResidentMemoryStaysBoundedOverTenThousandActions)
{
    long long warm = 0;
    for (int action = 1; action <= AllActions; ++action) {
        Act();
        if (action != WarmActions && action != MiddleActions && action != AllActions)
            continue;
        const long long resident = ResidentBytes();
        if (action == WarmActions)
            warm = resident;
        std::printf("resident memory after %5d actions: %6.1f MB (texts %zu, %zu, %zu)\n", action,
                    static_cast<double>(resident) / (1024 * 1024), Form1->Edit1->Text().size(),
                    Form1->Edit2->Text().size(), Form1->Edit3->Text().size());
        RecordProperty("resident_after_" + std::to_string(action), std::to_string(resident));
    }
    EXPECT_LE(ResidentBytes() - warm, AllowedGrowth);
}

}
