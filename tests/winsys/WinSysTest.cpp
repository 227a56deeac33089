#include "platform/winsys/WinMessages.h"
#include "platform/winsys/WinSys.h"
#include "platform/winsys/qt/QtWindowSystem.h"
#include "tests/winsys/WindowRecorder.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the Qt backend keeps of its widgets behind the handles: their parents, their fonts
// and when they go. What every backend keeps is checked in ContractTest.cpp.
namespace {

using WinSysTest = WindowRecorderTest;

// How a widget looks right after the framework destroyed its window.
std::string Seen(const QPointer<QWidget>& widget)
{
    return widget == nullptr ? "deleted" : widget->isVisible() ? "shown" : "hidden";
}

}

TEST_F(WinSysTest, AWindowsWidgetIsItsParentsChildAndGoesAtOnceWhenNothingIsDelivered)
{
    TRecorder groupProc{"group"};
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND group = Create(TWindowKind::GroupBox, Form, groupProc);
    EXPECT_EQ(WidgetOf(group)->parentWidget(), WidgetOf(Form));
    EXPECT_EQ(HandleOf(WidgetOf(group)), group);
    const QPointer<QWidget> groupWidget = WidgetOf(group);
    WindowSystem().DestroyWindow(Form);
    Form = nullptr;
    // Nobody was delivering to them: the widgets go at once.
    EXPECT_EQ(groupWidget, nullptr);
}

// Qt spells Shift+Tab two ways, depending on the platform plugin.
using QtShiftTabTest = DialogKeysFixture;

TEST_F(QtShiftTabTest, BothSpellingsReachTheDialogKeyStepAsShiftTab)
{
    QTest::keyClick(WidgetOf(Edit), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(WidgetOf(Edit), Qt::Key_Backtab);
    EXPECT_EQ(Seen, (std::vector<std::pair<WPARAM, LPARAM>>{{VK_TAB, KEY_SHIFT}, {VK_TAB, KEY_SHIFT}}));
}

TEST_F(WinSysTest, AMissingFaceIsReplacedByAnInstalledSansSerifAtTheStoredHeight)
{
    MakeForm();
    WindowSystem().SetWindowFont(Form, "MS Sans Serif", -11, false, false);
    const QFontInfo info(WidgetOf(Edit)->font());
    EXPECT_NE(info.family(), QString("MS Sans Serif"));
    EXPECT_TRUE(QFontDatabase::hasFamily(info.family()));
    EXPECT_EQ(info.pixelSize(), 11);
    WindowSystem().SetWindowFont(Form, "DejaVu Sans", -13, true, false);
    EXPECT_EQ(QFontInfo(WidgetOf(Edit)->font()).family(), QString("DejaVu Sans"));
    EXPECT_TRUE(WidgetOf(Edit)->font().bold());
}

// What a reader sees of a widget's font.
struct TSeenFont {
    QString Family;
    int PixelSize = 0;
    bool operator==(const TSeenFont&) const = default;
};

void PrintTo(const TSeenFont& font, std::ostream* out)
{
    *out << font.Family.toStdString() << " " << font.PixelSize << "px";
}

TSeenFont SeenFont(HWND window)
{
    const QFontInfo info(WidgetOf(window)->font());
    return {info.family(), info.pixelSize()};
}

// The desktop's default font is far bigger than the form's.
class FormFontTest : public WinSysTest {
protected:
    void SetUp() override
    {
        FDesktopFont = QApplication::font();
        QFont big = FDesktopFont;
        big.setPointSize(18);
        QApplication::setFont(big);
    }
    void TearDown() override
    {
        WinSysTest::TearDown();
        QApplication::setFont(FDesktopFont);
    }

private:
    QFont FDesktopFont;
};

TEST_F(FormFontTest, EveryChildIsInTheFormsFontWhateverTheDesktopFont)
{
    TRecorder groupProc{"group"};
    TRecorder itemProc{"item"};
    // A form's font is set as its window is made, before its children's, and may change later.
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    WindowSystem().SetWindowFont(Form, "MS Sans Serif", -11, false, false);
    HWND edit = Create(TWindowKind::Edit, Form, EditProc);
    HWND group = Create(TWindowKind::GroupBox, Form, groupProc);
    HWND item = Create(TWindowKind::RadioButton, group, itemProc);
    HWND label = WindowSystem().CreateWindow(TWindowKind::Label, Form, TWndMethod());
    WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
    for (int height : {11, 15}) {
        WindowSystem().SetWindowFont(Form, "MS Sans Serif", -height, false, false);
        EXPECT_EQ(SeenFont(edit).PixelSize, height);
        for (HWND child : {group, item, label})
            EXPECT_EQ(SeenFont(child), SeenFont(edit)) << height;
    }
    WindowSystem().DestroyWindow(Form);
    Form = nullptr;
}

// The widget of a window destroyed inside a delivery to it must outlive that delivery.
using DestroyedWidgetTest = DestroyedInDeliveryFixture;

TEST_P(DestroyedWidgetTest, IsHiddenAtOnceAndDeletedOnlyAfterTheDelivery)
{
    const QPointer<QWidget> widget = WidgetOf(Edit);
    EditProc.Look = [widget] { return Seen(widget); };
    Deliver();

    EXPECT_NE(std::ranges::find(Log, std::string("edit hidden")), Log.end()) << testing::PrintToString(Log);
    EXPECT_EQ(WidgetOf(Edit), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(widget, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, DestroyedWidgetTest, testing::ValuesIn(DestroyCases));

TEST_F(WinSysTest, AFormsWidgetsDestroyedFromItsChildsDeliveryGoAfterThatDelivery)
{
    MakeForm();
    EditProc.DestroyOn = WM_SETFOCUS;
    EditProc.Doomed = Form;
    const QPointer<QWidget> form = WidgetOf(Form);
    const QPointer<QWidget> edit = WidgetOf(Edit);
    EditProc.Look = [form] { return Seen(form); };
    MouseClick(Edit, 5, 5);
    EXPECT_EQ(Log.back(), "edit hidden");
    EXPECT_EQ(WidgetOf(Form), nullptr);
    EXPECT_EQ(WidgetOf(Edit), nullptr);
    Form = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(edit, nullptr);
}

// An icon file as the Windows tools write it: a directory of 16-byte entries after the
// 6-byte header, each image a bitmap (its header, its colours bottom up, then the 1-bit
// mask, each of its rows padded to a multiple of 4 bytes) or a PNG image.
class TIconFile {
public:
    // A 32-bit bitmap of side pixels, colours given top row first as 0xAARRGGBB; masked
    // pixels are the ones the mask marks transparent.
    void AddBitmap(int side, const std::vector<std::uint32_t>& colours, const std::vector<bool>& masked,
                   std::size_t cutTo = SIZE_MAX)
    {
        std::vector<std::uint8_t> image;
        for (std::uint32_t value : {40u, std::uint32_t(side), std::uint32_t(2 * side)})
            Put32(image, value);
        Put16(image, 1);
        Put16(image, 32);
        for (int i = 0; i < 6; ++i)
            Put32(image, 0);
        for (int y = side - 1; y >= 0; --y)
            for (int x = 0; x < side; ++x)
                Put32(image, colours[std::size_t(y * side + x)]);
        for (int y = side - 1; y >= 0; --y) {
            std::uint8_t row[4] = {};
            for (int x = 0; x < side; ++x)
                if (masked[std::size_t(y * side + x)])
                    row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            image.insert(image.end(), row, row + 4);
        }
        image.resize(std::min(cutTo, image.size()));
        FImages.push_back({side, image});
    }
    void AddPng(const QImage& picture)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        FImages.push_back({picture.width(), {png.begin(), png.end()}});
    }
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> file;
        Put16(file, 0);
        Put16(file, 1);
        Put16(file, std::uint16_t(FImages.size()));
        std::uint32_t offset = std::uint32_t(6 + 16 * FImages.size());
        for (const auto& [side, image] : FImages) {
            file.insert(file.end(), {std::uint8_t(side), std::uint8_t(side), 0, 0});
            Put16(file, 1);
            Put16(file, 32);
            Put32(file, std::uint32_t(image.size()));
            Put32(file, offset);
            offset += std::uint32_t(image.size());
        }
        for (const auto& entry : FImages)
            file.insert(file.end(), entry.second.begin(), entry.second.end());
        return file;
    }

private:
    static void Put16(std::vector<std::uint8_t>& to, std::uint16_t value) { to.insert(to.end(), {std::uint8_t(value), std::uint8_t(value >> 8)}); }
    static void Put32(std::vector<std::uint8_t>& to, std::uint32_t value)
    {
        Put16(to, std::uint16_t(value));
        Put16(to, std::uint16_t(value >> 16));
    }
    std::vector<std::pair<int, std::vector<std::uint8_t>>> FImages;
};

// A pixel of the window icon's image at side pixels, unpremultiplied as the desktop gets it.
QRgb IconPixel(HWND window, int side, int x, int y)
{
    return WidgetOf(window)->windowIcon().pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// Every image of the file becomes one size of the window's icon, in its own colours and
// the right way up: a bitmap with alpha and a PNG image as they are, a bitmap without
// alpha through its mask. A bitmap cut short is left out.
TEST_F(WinSysTest, EachImageOfAnIconFileIsASizeOfTheWindowsIcon)
{
    MakeForm();
    TIconFile file;
    file.AddBitmap(2, {0xFFFF0000, 0x00000000, 0x80FFFFFF, 0xFF0000FF}, {false, true, false, false});
    QImage picture(3, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 255, 0, 255));
    picture.setPixel(2, 2, qRgba(0, 0, 0, 0));
    file.AddPng(picture);
    file.AddBitmap(4, std::vector<std::uint32_t>(16, 0x00FFFF00), {true, false, false, false, false, false, false, false,
                                                                   false, false, false, false, false, false, false, true});
    file.AddBitmap(5, std::vector<std::uint32_t>(25, 0xFF00FF00), std::vector<bool>(25, false), 40 + 5 * 5 * 4 - 1);
    const std::vector<std::uint8_t> bytes = file.Bytes();
    WindowSystem().SetWindowIcon(Form, bytes);

    EXPECT_EQ(WidgetOf(Form)->windowIcon().availableSizes(), (QList<QSize>{{2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(IconPixel(Form, 2, 0, 0), 0xFFFF0000u) << "the top row is stored last";
    EXPECT_EQ(qAlpha(IconPixel(Form, 2, 1, 0)), 0);
    EXPECT_EQ(IconPixel(Form, 2, 0, 1), 0x80FFFFFFu);
    EXPECT_EQ(IconPixel(Form, 2, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(IconPixel(Form, 3, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(qAlpha(IconPixel(Form, 3, 2, 2)), 0);
    EXPECT_EQ(qAlpha(IconPixel(Form, 4, 0, 0)), 0) << "masked";
    EXPECT_EQ(IconPixel(Form, 4, 1, 0), 0xFFFFFF00u) << "not masked, so opaque";
    EXPECT_EQ(qAlpha(IconPixel(Form, 4, 3, 3)), 0) << "masked";
}

// The program's icon, given to its application window, is what a window shows that has
// none of its own: a form once it is shown and a message box.
TEST_F(WinSysTest, AShownFormAndAMessageBoxCarryTheProgramsIcon)
{
    TRecorder applicationProc{"application"};
    HWND application = Create(TWindowKind::Application, nullptr, applicationProc);
    TIconFile file;
    file.AddBitmap(2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000}, std::vector<bool>(4, false));
    file.AddBitmap(3, std::vector<std::uint32_t>(9, 0xFF0000FF), std::vector<bool>(9, false));
    const std::vector<std::uint8_t> bytes = file.Bytes();
    WindowSystem().SetWindowIcon(application, bytes);
    MakeForm();
    const QList<QSize> sizes{{2, 2}, {3, 3}};
    EXPECT_EQ(WidgetOf(Form)->windowIcon().availableSizes(), sizes);
    EXPECT_EQ(IconPixel(Form, 3, 1, 1), 0xFF0000FFu);

    QList<QSize> boxSizes;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxSizes = box->windowIcon().availableSizes();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start(10);
    WindowSystem().MessageBox(Form, "text", "caption", MB_OK);
    EXPECT_EQ(boxSizes, sizes);
    WindowSystem().DestroyWindow(application);
}

TEST_F(WinSysTest, ARefusedHandleNamesNoWidget)
{
    MakeForm();
    HWND stale = Create(TWindowKind::Edit, Form, ChildProc);
    WindowSystem().DestroyWindow(stale);
    EXPECT_EQ(WidgetOf(stale), nullptr);
    EXPECT_EQ(WidgetOf(reinterpret_cast<HWND>(&Log)), nullptr);
}

// The platform marks the focused radio button however the focus came.
TEST_F(WinSysTest, TheFocusedRadioButtonShowsTheFocusMark)
{
    TRecorder itemProc{"item"};
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND item = Create(TWindowKind::RadioButton, Form, itemProc);
    HWND edit = Create(TWindowKind::Edit, Form, EditProc);
    WindowSystem().SetWindowText(item, "SUM");
    WindowSystem().MoveWindow(item, 8, 8, 79, 26);
    WindowSystem().MoveWindow(edit, 8, 40, 79, 21);
    WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
    QApplication::setActiveWindow(WidgetOf(Form));
    WindowSystem().SetFocus(edit);
    const QImage unfocused = WidgetOf(item)->grab().toImage();
    WindowSystem().SetFocus(item);
    ASSERT_EQ(WindowSystem().GetFocus(), item);
    EXPECT_NE(WidgetOf(item)->grab().toImage(), unfocused);
    WindowSystem().DestroyWindow(Form);
    Form = nullptr;
}

// The context menu's Paste keeps the text up to its first line break, as Ctrl+V does.
TEST_F(WinSysTest, TheEditMenusPasteKeepsTheFirstLine)
{
    Form = Create(TWindowKind::Form, nullptr, FormProc);
    HWND edit = Create(TWindowKind::Edit, Form, EditProc);
    WindowSystem().ShowWindow(Form, SW_SHOWNORMAL);
    QApplication::setActiveWindow(WidgetOf(Form));
    WindowSystem().SetFocus(edit);
    QGuiApplication::clipboard()->setText(QStringLiteral("12\n34"));
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), WidgetOf(edit)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(WidgetOf(edit), &request);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    const auto paste = std::ranges::find_if(actions, [](QAction* action) { return action->text().startsWith("&Paste"); });
    ASSERT_NE(paste, actions.end());
    (*paste)->trigger();
    menu->close();
    EXPECT_EQ(WindowSystem().GetWindowText(edit), "12");
    WindowSystem().DestroyWindow(Form);
    Form = nullptr;
}

namespace {

QMenu* OpenContextMenu(HWND edit)
{
    QWidget* widget = WidgetOf(edit);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The item as the menu shows it, its shortcut aside: "&Undo".
QAction* MenuAction(QMenu* menu, const char* text)
{
    const QList<QAction*> actions = menu->actions();
    const auto found = std::find_if(actions.begin(), actions.end(), [text](const QAction* action) {
        return action->text().section(QLatin1Char('\t'), 0, 0) == QLatin1String(text);
    });
    return found != actions.end() ? *found : nullptr;
}

}

// The edit's context menu is the platform's: its Undo takes back the one change kept and
// puts it back, and it has no Redo.
TEST_F(WinSysTest, TheEditsContextMenuUndoesTheLastChangeAndHasNoRedo)
{
    MakeForm();
    WindowSystem().ShowWindow(Form, SW_SHOW);
    WindowSystem().SetFocus(Edit);
    QTest::keyClicks(WidgetOf(Edit), "ab");
    for (const char* expected : {"", "ab"}) {
        QMenu* menu = OpenContextMenu(Edit);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuAction(menu, "&Redo"), nullptr);
        QAction* undo = MenuAction(menu, "&Undo");
        ASSERT_NE(undo, nullptr);
        EXPECT_TRUE(undo->isEnabled());
        QTest::keyClick(menu, Qt::Key_U);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(WindowSystem().GetWindowText(Edit), expected);
    }
}

TEST_F(WinSysTest, TheEditsContextMenuOffersNoUndoForATextTheProgramSet)
{
    MakeForm();
    WindowSystem().ShowWindow(Form, SW_SHOW);
    WindowSystem().SetFocus(Edit);
    QTest::keyClicks(WidgetOf(Edit), "ab");
    WindowSystem().SetWindowText(Edit, "12");
    QMenu* menu = OpenContextMenu(Edit);
    ASSERT_NE(menu, nullptr);
    QAction* undo = MenuAction(menu, "&Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    menu->close();
}
