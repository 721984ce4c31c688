// The keyboard after a question, with real keys in the running program,
// on a first start (channel 1's transmit pane not shown): Options >
// Logbook 1 > "...", a logbook file that is there already chosen, and the
// question about it answered Yes. The question says what will become of the
// file; the X server sends the keys to the Options window again, where its
// Alt letters tick its boxes; and letters typed land in no transmit pane.
#include "GuiTest.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace {

class BrevioQuestionKeys : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    static constexpr const char* kOptionsTitle = "Options: Changes applied immediately";
};

} // namespace

TEST_F(BrevioQuestionKeys, AfterTheLogbookFileQuestionTheKeysAreTheOptionsWindowsAgain)
{
    NewBrevio();
    const QString logbook = Brevio().Folder() + QStringLiteral("/station.adi");
    const QByteArray kept("<CALL:5>G4ABC <EOR>\r\n");
    {
        QFile file(logbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CPSK31Options")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("item:Logbook 1")));
    const QString label = QStringLiteral("CPSK31PageLogbook>#1231");
    ASSERT_TRUE(WaitFor([&] { return ParseRect(Ask(QStringLiteral("locate ") + label)).isValid(); }));

    ExpectBox(BrevioProbe(), QStringLiteral("Logbook File #1"), QStringLiteral("ADIF Files (*.ADF *.adf)"));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CPSK31PageLogbook>#1232")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("QLineEdit|")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(logbook)) << Input().ErrorText().toStdString();
    // The first Return may go to the chooser's list of completions.
    const auto asked = [&] { return !Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); };
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    if (!WaitFor(asked, 3000))
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    const auto box = AnswerBox(BrevioProbe(), QStringLiteral("Logbook File #1"),
                               QStringLiteral("station.adi already exists.\nNew log entries will be added at its end; "
                                              "what it holds is kept.\nUse this file?"),
                               QStringLiteral("y"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->answer, QStringLiteral("Yes"));
    EXPECT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text ") + label)) == logbook; }))
        << Ask(QStringLiteral("text ") + label).toStdString();

    // The X server sends the keys to the Options window, and the program
    // takes them there.
    ASSERT_TRUE(WaitFor([&] {
        return Input().FocusTitle() == QLatin1String(kOptionsTitle) &&
               Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == QLatin1String(kOptionsTitle);
    })) << "the keyboard is in " << Input().FocusTitle().toStdString() << ": "
        << Ask(QStringLiteral("focus")).toStdString();
    const struct {
        const char* key;
        const char* box;
        const char* ticked;
    } letters[] = {{"alt+e", "CPSK31PageLogbook>#1233", "1"},
                   {"alt+i", "CPSK31PageLogbook>#1234", "1"},
                   {"alt+c", "CPSK31PageLogbook>#1239", "0"}};
    for (const auto& l : letters) {
        SCOPED_TRACE(l.key);
        ASSERT_TRUE(Input().Key(QString::fromLatin1(l.key)));
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("checked ") + QLatin1String(l.box)) == QLatin1String(l.ticked); }))
            << Ask(QStringLiteral("checked ") + QLatin1String(l.box)).toStdString() << ", the keyboard in "
            << Ask(QStringLiteral("focus")).toStdString();
    }
    EXPECT_EQ(Ask(QStringLiteral("modal")), QStringLiteral("none")) << "a menu or window opened instead";

    // Letters go to no transmit pane, shown or not.
    ASSERT_TRUE(Input().Type(QStringLiteral("zzq")));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+e")));  // seen back: the letters before it were handled
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("checked CPSK31PageLogbook>#1233")) == QLatin1String("0"); }));
    for (int channel = 1; channel <= 4; ++channel)
        EXPECT_EQ(Ask(QStringLiteral("text CFrameRx:%1>CTxTextWindow").arg(channel)).remove(QStringLiteral("none")),
                  QString())
            << "channel " << channel;
    EXPECT_EQ(Ask(QStringLiteral("text CSuperView>CTxTextWindow")).remove(QStringLiteral("none")), QString());
    EXPECT_EQ(Input().FocusTitle(), QLatin1String(kOptionsTitle));

    // The file chosen is only named: nothing of it replaced.
    QFile file(logbook);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
}
