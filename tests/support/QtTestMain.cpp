#include <QApplication>
#include <gtest/gtest.h>

// The main of every test program that uses real Qt widgets: offscreen unless the
// environment says otherwise (test discovery runs the program at build time, too), with
// the application object in place before the first test.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
