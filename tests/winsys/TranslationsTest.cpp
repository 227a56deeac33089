/*
 * Checks that InstallToolkitTranslations makes Qt's own texts follow a locale, and that for the C
 * locale it returns null and leaves them English. An installed translator acts on the whole
 * application, so the test that installs one takes it out again.
 */
#include "platform/winsys/qt/QtWindowSystem.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string Translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdString();
}

struct TLanguageCase {
    const char* Locale;
    const char* Copy;
    const char* SelectAll;
};

class TranslationsTest : public testing::TestWithParam<TLanguageCase> {};

}

// The texts of an edit's own context menu, in the user's language.
TEST_P(TranslationsTest, QtsOwnTextsFollowTheLocale)
{
    const TLanguageCase& row = GetParam();
    QTranslator* translator = InstallToolkitTranslations(QLocale(QString::fromLatin1(row.Locale)));
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(Translated("QLineEdit", "&Copy"), row.Copy);
    EXPECT_EQ(Translated("QLineEdit", "Select All"), row.SelectAll);
    // Left installed, it would still translate "&Copy" in a later test that expects the English
    // text.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// The expected texts are UTF-8, as toStdString gives them: the bytes C3 A4 are one letter, a with
// two dots.
INSTANTIATE_TEST_SUITE_P(Languages, TranslationsTest,
                         testing::Values(TLanguageCase{"de_DE", "&Kopieren", "Alles ausw\xC3\xA4hlen"},
                                         TLanguageCase{"es_ES", "&Copiar", "Seleccionar todo"}),
                         [](const testing::TestParamInfo<TLanguageCase>& info) { return std::string(info.param.Locale); });

TEST(Translations, ALanguageWithoutACatalogueKeepsQtsEnglish)
{
    EXPECT_EQ(InstallToolkitTranslations(QLocale::c()), nullptr);
    EXPECT_EQ(Translated("QLineEdit", "&Copy"), "&Copy");
}
