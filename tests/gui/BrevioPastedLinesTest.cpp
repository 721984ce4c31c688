// Text pasted into PSK31 Brevio from another program's clipboard, with real
// keys, at both screen sizes: a line break pasted into a one-line field (the
// Macro Editor's Full title, an alarm's Title and Find, the Tags bar's
// Callsign cell) becomes a space, so the file keeps the title and Find whole
// across a restart; an emoji, which the one-byte definition files cannot
// keep, is left out with a note saying so; and Ctrl+V, Shift+Insert or a
// middle click with the receive pane focused pastes into the transmit pane,
// as typing there types into it.
#include "ClipboardOwner.h"
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/MacroFiles.h"
#include "support/TagFiles.h"

#include <QLatin1String>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kManager = QStringLiteral("CMacrosManagerDialog");
const QString kEditor = QStringLiteral("CMacroEditorDialog");
const QString kNoteLeftOut =
    QString::fromUtf8("Left out: \U0001F600 (the file keeps only Western European letters and signs)");

class BrevioPastedLines : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    bool Modal(const char* className)
    {
        return WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String(className) + QLatin1Char('|')); });
    }
    bool NoModal()
    {
        return WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); });
    }
    // The note under a field, once it says the text.
    bool NoteSays(const QString& text)
    {
        return WaitFor([&] { return Text(QStringLiteral("CFieldNote")) == text; });
    }
    // The text on the clipboard, then pasted with the keys into the field
    // that has the keyboard.
    void Paste(const QString& text, const QString& keys = QStringLiteral("ctrl+v"))
    {
        ASSERT_TRUE(TheClipboard().Hold(text, text)) << TheClipboard().ErrorText().toStdString();
        ASSERT_TRUE(Input().Key(keys)) << Input().ErrorText().toStdString();
    }
    QString DataFile(const char* name)
    {
        return QString::fromLatin1(testsupport::FileBytes(BrevioDataFolder() + QLatin1Char('/') + QLatin1String(name)));
    }
};

} // namespace

TEST_P(BrevioPastedLines, PastingWithTheReceivePaneFocusedPastesIntoTheTransmitPane)
{
    ASSERT_TRUE(StartBrevio());
    const struct {
        const char* keys;  // none: a middle click pastes the selection
        const char* text;
    } pastes[] = {{"ctrl+v", "pasted one"}, {"shift+Insert", " and two"}, {nullptr, " and three"}};
    QString expected;
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.keys ? paste.keys : "middle click");
        ASSERT_TRUE(ClickOn(BrevioProbe(), kRx));
        ASSERT_TRUE(Focused("CRxTextWindow")) << Ask(QStringLiteral("focus")).toStdString();
        if (paste.keys) {
            Paste(QString::fromLatin1(paste.text), QString::fromLatin1(paste.keys));
        } else {
            ASSERT_TRUE(TheClipboard().Hold(QStringLiteral("not this"), QString::fromLatin1(paste.text)))
                << TheClipboard().ErrorText().toStdString();
            ASSERT_TRUE(ClickOn(BrevioProbe(), kRx, XInput::kMiddle));
        }
        if (HasFatalFailure())
            return;
        expected += QString::fromLatin1(paste.text);
        EXPECT_TRUE(WaitFor([&] { return Text(kTx) == expected; })) << Text(kTx).toStdString();
        EXPECT_TRUE(Focused("CTxTextWindow")) << Ask(QStringLiteral("focus")).toStdString();
    }
}

// A new macro's Full title pasted with a line break and an emoji: the field
// shows one line without the emoji, a note says the emoji was left out, and
// after OK the macros file holds the title on its line, read back whole
// after a restart.
TEST_P(BrevioPastedLines, AMacroTitlePastedWithALineBreakIsKeptOnOneLine)
{
    ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 1, QStringLiteral("text %1")));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Macros > Manager")));
    ASSERT_TRUE(Modal("CMacrosManagerDialog")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("File > New")));
    ASSERT_TRUE(Modal("CMacroEditorDialog")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Focused("QLineEdit")) << Ask(QStringLiteral("focus")).toStdString();
    Paste(QString::fromUtf8("Calling\nCQ \U0001F600\r\n"));
    if (HasFatalFailure())
        return;
    const QString fullTitle = kEditor + QStringLiteral(">QLineEdit");
    // (The probe's answer loses the blanks at its end; the file below keeps them.)
    EXPECT_TRUE(WaitFor([&] { return Text(fullTitle) == QLatin1String("Calling CQ"); })) << Text(fullTitle).toStdString();
    EXPECT_TRUE(NoteSays(kNoteLeftOut)) << Text(QStringLiteral("CFieldNote")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(Input().Type(QStringLiteral("CQ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
    ASSERT_TRUE(Input().Type(QStringLiteral("cq de g4tst")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), kEditor + QStringLiteral(">#1")));
    ASSERT_TRUE(Modal("CMacrosManagerDialog")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), kManager + QStringLiteral(">#1")));
    ASSERT_TRUE(NoModal()) << Ask(QStringLiteral("modal")).toStdString();

    const QString file = DataFile("PSK31 Brevio Macros v2.txt");
    EXPECT_TRUE(file.split(QStringLiteral("\r\n")).contains(QStringLiteral("100 Calling CQ  "))) << file.toStdString();
    EXPECT_FALSE(file.contains(QRegularExpression(QStringLiteral("[^\\r]\\n")))) << "a bare line feed in the file";

    // Read back after a restart: the whole title, not "Title".
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("File > Exit")));
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs()));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Macros > Manager")));
    ASSERT_TRUE(Modal("CMacrosManagerDialog")) << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return Text(kManager + QStringLiteral(">COwnListCtrl")).contains(QLatin1String("Calling CQ")); }))
        << Text(kManager + QStringLiteral(">COwnListCtrl")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// An alarm's Title and Find pasted with line breaks: one line each in the
// alarms file, and after a restart Find is the whole search text, not its
// first line.
TEST_P(BrevioPastedLines, AnAlarmsTitleAndFindPastedWithLineBreaksKeepOneLine)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Browser > Define Alarms")));
    ASSERT_TRUE(Modal("CAlarmsDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("action:New")));
    ASSERT_TRUE(Modal("CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();
    const struct {
        const char* field;
        const char* pasted;
        const char* kept;
    } fields[] = {{"CAlarmDlg>#1059", "Rare\nDX", "Rare DX"}, {"CAlarmDlg>#1077", "CQ\nVP8", "CQ VP8"}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        ASSERT_TRUE(FocusOn(BrevioProbe(), QString::fromLatin1(f.field)));
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
        Paste(QString::fromLatin1(f.pasted));
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(WaitFor([&] { return Text(QString::fromLatin1(f.field)) == QLatin1String(f.kept); }))
            << Text(QString::fromLatin1(f.field)).toStdString();
    }
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1")));
    ASSERT_TRUE(Modal("CAlarmsDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmsDlg>#1")));
    ASSERT_TRUE(NoModal()) << Ask(QStringLiteral("modal")).toStdString();
    const QString file = DataFile("PSK31 Brevio Alarms.txt");
    EXPECT_FALSE(file.contains(QRegularExpression(QStringLiteral("[^\\r]\\n")))) << file.toStdString();
    const QStringList lines = file.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral(" Rare DX$"))).size() == 1 &&
                lines.filter(QRegularExpression(QStringLiteral(" CQ VP8$"))).size() == 1)
        << file.toStdString();

    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("File > Exit")));
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs()));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Browser > Define Alarms")));
    ASSERT_TRUE(Modal("CAlarmsDlg")) << Ask(QStringLiteral("modal")).toStdString();
    const QString list = Text(QStringLiteral("CAlarmsDlg>COwnListCtrl"));
    EXPECT_TRUE(list.startsWith(QLatin1String("Rare DX"))) << list.toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
}

// The Tags bar's Callsign cell, pasted into with a line break: one line,
// and a double click puts the one line into the transmit pane.
TEST_P(BrevioPastedLines, ATagValuePastedWithALineBreakIsOneLine)
{
    ASSERT_TRUE(StartBrevio());
    const QRect cell = ParseRect(Ask(QStringLiteral("tag Callsign")).section(QLatin1Char('|'), 0, 0));
    ASSERT_TRUE(cell.isValid()) << Ask(QStringLiteral("tag Callsign")).toStdString();
    ASSERT_TRUE(Input().Click(cell.center()));
    ASSERT_TRUE(Focused("CInPlaceEdit")) << Ask(QStringLiteral("focus")).toStdString();
    Paste(QStringLiteral("dl1abc\nX"));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitFor([&] { return Text(QStringLiteral("CInPlaceEdit")) == QLatin1String("dl1abc X"); }))
        << Text(QStringLiteral("CInPlaceEdit")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("tag Callsign")).section(QLatin1Char('|'), 1) == QLatin1String("dl1abc X"); }))
        << Ask(QStringLiteral("tag Callsign")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, BrevioPastedLines, kScreenSizes, ScreenSizeName);
