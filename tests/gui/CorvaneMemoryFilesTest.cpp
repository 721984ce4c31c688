// FT-817 Corvane's Memory Manager in the running program on the simulator,
// driven with real keys and clicks at both screen sizes: an archive file with
// a record at a frequency the FT-817 cannot receive opens with every record,
// that one marked with its own sign instead of the in-use tick, and loaded
// into the memory list with Memory > Load from file it is marked there too
// and named in one message.
#include "GuiTest.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The list image of such a record (0 is the in-use tick).
const QString kUnreceivable = QStringLiteral("6|");

// One record in the memory list file's raw form: USB, its label shown, the
// receive frequency in 10 Hz units.
QByteArray rawRecord(const char* label, uint32_t hz)
{
    uint8_t bytes[26] = {0x81, 0x00, 0x00, 0x00, 0x80};
    const uint32_t tenHz = hz / 10;
    bytes[10] = uint8_t(tenHz >> 24);
    bytes[11] = uint8_t(tenHz >> 16);
    bytes[12] = uint8_t(tenHz >> 8);
    bytes[13] = uint8_t(tenHz);
    const QByteArray text = QByteArray(label).leftJustified(8, ' ', true);
    for (int i = 0; i < 8; ++i)
        bytes[18 + i] = uint8_t(text[i]);
    QByteArray digits;
    for (uint8_t b : bytes)
        digits += QByteArray::number(b).rightJustified(3, '0');
    return "#\r\n119 " + digits + "\r\n120 1\r\n-@-\r\n";
}

class CorvaneMemoryFiles : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QStringList Rows(const char* list) { return Ask(QStringLiteral("memory-list ") + list).split(QLatin1Char(';')); }
};

} // namespace

TEST_P(CorvaneMemoryFiles, ARecordTheRadioCannotReceiveLoadsMarkedInBothLists)
{
    ASSERT_TRUE(StartCorvane());
    // The archive the manager opens with, and the file Load from file proposes.
    const QString data = Corvane().Folder() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(data));
    {
        QFile f(data + QStringLiteral("/FT-817 Memory Archive.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rawRecord("ONE", 3573000) + rawRecord("GAP", 60000000) + rawRecord("FIVE", 7074000) +
                "#\r\n" + QByteArray(60, '#') + "\r\n#@filetype=5");
    }

    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Memory > Manager...")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title=")); }))
        << Ask(QStringLiteral("memory-ready")).toStdString();
    const QStringList archive = Rows("archive");
    ASSERT_EQ(archive.size(), 3) << archive.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(archive[0].startsWith(QStringLiteral("0|ONE     |3.573.000|"))) << archive[0].toStdString();
    EXPECT_TRUE(archive[1].startsWith(kUnreceivable + QStringLiteral("GAP     |60.000.000|"))) << archive[1].toStdString();
    EXPECT_TRUE(archive[2].startsWith(QStringLiteral("0|FIVE    |7.074.000|"))) << archive[2].toStdString();

    // Memory > Load from file in the manager's own menu; the file's path
    // typed into the chooser.
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Memory > Load from file")));
    ExpectBox(CorvaneProbe(), QStringLiteral("Load Memory Definitions"), QStringLiteral("Text Files"));
    const auto chooser = [&](bool answered) {
        for (const Box& box : Boxes(CorvaneProbe()))
            if (box.kind == QLatin1String("open file") && box.answered == answered)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] {
        return chooser(false) &&
               Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == QLatin1String("Load Memory Definitions");
    })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(Input().Type(data + QStringLiteral("/FT-817 Memory Archive.txt")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return chooser(true); }));
    const auto told = AnswerBox(CorvaneProbe(), QStringLiteral("Load Memory Definitions"),
                                QStringLiteral("These memory channels hold frequencies the FT-817 cannot receive: "
                                               "A-002 (60.000.000 MHz)."));
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->text.endsWith(QStringLiteral("It receives 0.1-56, 76-154 and 420-470 MHz.")))
        << told->text.toStdString();
    const QStringList live = Rows("live");
    ASSERT_EQ(live.size(), 202);
    EXPECT_TRUE(live[0].startsWith(QStringLiteral("0|*  A-001|ONE     |3.573.000|"))) << live[0].toStdString();
    EXPECT_TRUE(live[1].startsWith(kUnreceivable + QStringLiteral("*  A-002|GAP     |60.000.000|"))) << live[1].toStdString();
    EXPECT_TRUE(live[2].startsWith(QStringLiteral("0|*  A-003|FIVE    |7.074.000|"))) << live[2].toStdString();

    // Closed without saving: the radio's channels stay as they were.
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Changes"), QStringLiteral("outstanding changes"),
                          QStringLiteral("n")));
    EXPECT_TRUE(WaitUntilActive(CorvaneProbe()));
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneMemoryFiles, kScreenSizes, ScreenSizeName);
