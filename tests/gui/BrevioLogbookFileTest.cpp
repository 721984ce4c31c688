// Logbook files in the running program, with real keys and clicks. Add To
// Logfile when Logbook File #2 lies in a folder that was removed after it was
// chosen: File #1 takes the contact, and the failure is told in a box naming
// File #2 that stays until the operator closes it. A logbook file chosen on
// the Options sheet by a name typed without an extension gets the extension
// its chooser's filter names.
#include "GuiTest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace {

QString Option(const char* name)
{
    return QStringLiteral("PSK31Options 2.2 PSK31 %1:").arg(QLatin1String(name));
}

class BrevioLogbookFile : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
};

} // namespace

TEST_F(BrevioLogbookFile, AFileThatCannotBeWrittenIsToldUntilRead)
{
    const QString one = Brevio().Folder() + QStringLiteral("/one.adi");
    const QString removed = Brevio().Folder() + QStringLiteral("/usb stick");
    const QString two = removed + QStringLiteral("/two.adi");
    ASSERT_TRUE(QDir().mkpath(removed));
    Brevio().SetStoredValue(Option("m_bLogbookEnable1 ......."), 1);
    Brevio().SetStoredValue(Option("m_strLogbookFile1 ......."), one);
    Brevio().SetStoredValue(Option("m_bLogbookEnable2 ......."), 1);
    Brevio().SetStoredValue(Option("m_strLogbookFile2 ......."), two);
    Brevio().SetStoredValue(Option("m_bLogbookConfirm ......."), 1);
    ASSERT_TRUE(QDir(removed).removeRecursively());
    ASSERT_TRUE(StartBrevio());

    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Rx > Add To Logfile")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("CAddToLogfileDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Add")));

    const auto box = AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("Logbook error: ") + two);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->answer, QStringLiteral("OK"));
    ExpectNoUnexpectedBoxes();

    QFile file(one);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("<EOR>\r\n\r\n"));
    EXPECT_FALSE(QFile::exists(two));
}

TEST_F(BrevioLogbookFile, ANameTypedWithoutExtensionGetsTheFiltersOne)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("item:Logbook 1")));
    const QString label = QStringLiteral("CPSK31PageLogbook>CColourStatic");
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + label)).isValid(); }));

    ExpectBox(BrevioProbe(), QStringLiteral("Logbook File #1"), QStringLiteral("ADIF Files (*.ADF *.adf)"));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CPSK31PageLogbook>QPushButton")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("QLineEdit|")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    const QString typed = Brevio().Folder() + QStringLiteral("/station log");
    ASSERT_TRUE(Input().Type(typed)) << Input().ErrorText().toStdString();
    // The first Return may go to the chooser's list of completions.
    const auto closed = [&] { return !Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); };
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    if (!WaitFor(closed, 3000))
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor(closed)) << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text ") + label)) == typed + QStringLiteral(".ADF"); }))
        << Ask(QStringLiteral("text ") + label).toStdString();
}
