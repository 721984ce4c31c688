// Text files an operator writes with an editor, in UTF-8 as this system's
// editors save them or in one byte a character as this program writes them,
// shown in the running program as written: the Beacon's Open (real keys in
// the file chooser) and the macros file in the Macros Manager. A character
// the program cannot send or keep ("€") is left out with the note that says
// so, never shown or sent as other letters.
#include "GuiTest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

struct Row {
    const char* name;
    bool utf8;  // the file in UTF-8, else in Latin-1
};

const Row kRows[] = {{"Utf8", true}, {"Latin1", false}};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

QByteArray Encoded(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : text.toLatin1();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class BrevioEditorsText : public GuiTest, public ::testing::WithParamInterface<Row> {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QString Text(const QString& target) { return Unescape(Ask(QStringLiteral("text ") + target)); }
    bool Shown(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
};

TEST_P(BrevioEditorsText, TheBeaconOpensTheTextAsItWasWritten)
{
    const bool utf8 = GetParam().utf8;
    const QString path = Brevio().Folder() + QStringLiteral("/beacon words.txt");
    // "€" exists only in the UTF-8 file: Latin-1 has no such letter.
    const QString written = QStringLiteral("QRV 73 de J\u00fcrgen") + (utf8 ? QStringLiteral(" 5\u20ac") : QString());
    ASSERT_TRUE(WriteBytes(path, Encoded(written, utf8) + "\n"));
    ASSERT_TRUE(StartBrevio());

    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Tx > Beacon")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CBeaconDlg")));
    ExpectBox(BrevioProbe(), QString(), QStringLiteral("Text Files"));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Open")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("QLineEdit|")); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(path)) << Input().ErrorText().toStdString();
    // The first Return may go to the chooser's list of completions.
    const auto closed = [&] { return !Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); };
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    if (!WaitFor(closed, 3000))
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor(closed)) << Ask(QStringLiteral("modal")).toStdString();

    const QString box = QStringLiteral("CBeaconDlg>QPlainTextEdit");
    const QString shown = QStringLiteral("QRV 73 de J\u00fcrgen") + (utf8 ? QStringLiteral(" 5") : QString());
    EXPECT_TRUE(WaitFor([&] { return Text(box) == shown; })) << Text(box).toStdString();
    if (utf8) {
        EXPECT_TRUE(WaitFor([&] { return Text(QStringLiteral("CFieldNote")).startsWith(QStringLiteral("Left out: \u20ac (")); }))
            << Text(QStringLiteral("CFieldNote")).toStdString();
    }
}

TEST_P(BrevioEditorsText, TheMacrosManagerShowsTheMacrosFileAsItWasWritten)
{
    const QString definition = QStringLiteral("73 J\u00fcrgen");
    const QByteArray file = "# Macro definitions\r\n#\r\n100 Greeting\r\n104 GR\r\n102 0\r\n103 1\r\n101 " +
                            Encoded(definition, GetParam().utf8) + "\r\n-@-\r\n#\r\n#@filetype=1";
    ASSERT_TRUE(WriteBytes(BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Macros v2.txt"), file));
    ASSERT_TRUE(StartBrevio());

    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Macros > Manager")));
    const QString list = QStringLiteral("CMacrosManagerDialog>COwnListCtrl");
    ASSERT_TRUE(WaitFor([&] { return Text(list).contains(QLatin1String("Greeting")); })) << Text(list).toStdString();
    EXPECT_TRUE(Text(list).contains(definition)) << Text(list).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BrevioEditorsText, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
