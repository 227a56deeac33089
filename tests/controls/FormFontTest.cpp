#include "FormFixture.h"

#include <QFontInfo>

namespace {

// What a reader sees of a widget's font.
struct TSeenFont {
    QString Family;
    int PixelSize = 0;
    bool operator==(const TSeenFont&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TSeenFont& font)
{
    return out << font.Family.toStdString() << " " << font.PixelSize << "px";
}

TSeenFont SeenFont(QWidget* widget)
{
    const QFontInfo info(widget->font());
    return {info.family(), info.pixelSize()};
}

}

// The form is built under a desktop whose default font is far bigger than the form's.
class FormFontTest : public FormFixture {
protected:
    void SetUp() override
    {
        FDesktopFont = QApplication::font();
        QFont big = FDesktopFont;
        big.setPointSize(18);
        QApplication::setFont(big);
        FormFixture::SetUp();
    }
    void TearDown() override
    {
        FormFixture::TearDown();
        QApplication::setFont(FDesktopFont);
    }

    // Every child that shows text, against the first edit's font.
    void ExpectEveryChildInTheFontOf(TWinControl* reference)
    {
        const TSeenFont expected = SeenFont(WidgetFor(reference));
        for (TWinControl* control : std::initializer_list<TWinControl*>{Edit2, Edit4, RadioGroup1, Item(0), Item(1), Item(2)})
            EXPECT_EQ(SeenFont(WidgetFor(control)), expected) << control->Name();
        EXPECT_EQ(SeenFont(WidgetOf(Label4->Presentation())), expected);
    }

private:
    QFont FDesktopFont;
};

TEST_F(FormFontTest, EveryChildIsDrawnInTheFormsFontWhateverTheDesktopFont)
{
    EXPECT_EQ(SeenFont(WidgetFor(Edit1)).PixelSize, 11);
    ExpectEveryChildInTheFontOf(Edit1);
}

TEST_F(FormFontTest, AChangedFormFontReachesEveryChild)
{
    Form1->Font()->SetHeight(-15);
    EXPECT_EQ(SeenFont(WidgetFor(Edit1)).PixelSize, 15);
    ExpectEveryChildInTheFontOf(Edit1);
}
