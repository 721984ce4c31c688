// Alt with a letter that no menu or button takes, typed with real keys into
// the text fields of dialogs of either program: nothing is typed (X11 hands
// the plain letter on with the key), as in PSK31 Brevio's transmit pane,
// while AltGr still types its sign. On the French layout, where AltGr with
// the digit row's 0 gives "@".
#include "GuiTest.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class AltLetterInFields : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(X().SetLayout(QStringLiteral("fr"))) << X().ErrorText().toStdString();
    }

    // The field's text after the operator, with the keyboard in it, types
    // over what it holds "cq", Alt+J, Alt+Q, Alt+Z, AltGr+0 and " de".
    QString TypedInto(ProbeClient& probe, const QString& field)
    {
        const auto text = [&] { return Unescape(probe.Ask(QStringLiteral("text ") + field)); };
        if (!WaitFor([&] { return HasFocus(probe, field); })) {
            ADD_FAILURE() << "the keyboard is not in " << field.toStdString() << ": "
                          << probe.Ask(QStringLiteral("focus")).toStdString();
            return text();
        }
        const bool typed = Input().Key(QStringLiteral("ctrl+a")) && Input().Type(QStringLiteral("cq")) &&
                           Input().Key(QStringLiteral("alt+j alt+q alt+z")) &&
                           Input().KeyDigit(0, QStringLiteral("ISO_Level3_Shift")) && Input().Type(QStringLiteral(" de"));
        EXPECT_TRUE(typed) << Input().ErrorText().toStdString();
        // Typed after the rest: once it shows, the program has had every key before it.
        EXPECT_TRUE(WaitFor([&] { return text().endsWith(QLatin1String(" de")); }))
            << text().toStdString() << "; the keyboard is in " << probe.Ask(QStringLiteral("focus")).toStdString();
        return text();
    }
};

const QString kTyped = QStringLiteral("cq@ de");

} // namespace

// The Macro Editor's title (a line field) and definition (a text field).
TEST_F(AltLetterInFields, BrevioMacroEditorTypesNothingForAltAndALetter)
{
    ASSERT_TRUE(StartBrevio());
    ProbeClient& probe = BrevioProbe();
    ASSERT_TRUE(ChooseMenu(probe, QStringLiteral("Macros > Manager")));
    ASSERT_TRUE(WaitForActive(probe, QStringLiteral("Macros Manager")));
    ASSERT_TRUE(ChooseMenu(probe, QStringLiteral("File > New")));
    ASSERT_TRUE(WaitUntilWindowActive(probe, QStringLiteral("CMacroEditorDialog")));
    EXPECT_EQ(TypedInto(probe, QStringLiteral("CMacroEditorDialog>QLineEdit")), kTyped);
    ASSERT_TRUE(FocusOn(probe, QStringLiteral("CMacroEditorDialog>QPlainTextEdit")));
    EXPECT_EQ(TypedInto(probe, QStringLiteral("CMacroEditorDialog>QPlainTextEdit")), kTyped);
}

// The Tag Editor's title (Tags > Manager, New).
TEST_F(AltLetterInFields, BrevioTagEditorTypesNothingForAltAndALetter)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(OpenNewTagEditor());
    EXPECT_EQ(TypedInto(BrevioProbe(), QStringLiteral("CTagEditorDialog>#1059")), kTyped);
}

// FT-817 Corvane: the Define Band dialog's title (Bands > Manager, New set,
// New band).
TEST_F(AltLetterInFields, CorvaneDialogFieldsTypeNothingForAltAndALetter)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(OpenNewBandDialog());
    EXPECT_EQ(TypedInto(CorvaneProbe(), QStringLiteral("CDefineBandDialog>#1140")), kTyped);
}
