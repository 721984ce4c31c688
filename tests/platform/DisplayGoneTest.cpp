// A program ended by exit() from inside its event loop, as Qt's window-system
// support ends it once its display has gone, runs its display-gone handler
// first, before any static object goes; ended by main's own return, it does
// not. Ended once more from inside the handler, it goes at once, saying so,
// with nothing more destroyed.
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Ending {
    const char* how;     // the holder's argument
    int exitCode;
    const char* output;  // what ran, in order
};

void PrintTo(const Ending& e, std::ostream* os)
{
    *os << e.how;
}

const Ending kEndings[] = {
    {"library", 1, "handler\nstatic\n"},
    {"main", 0, "static\n"},
    {"again", 1, "handler\nThe program was ended again while it closed without its display.\n"},
};

class DisplayGone : public ::testing::TestWithParam<Ending> {};

} // namespace

TEST_P(DisplayGone, TheHandlerRunsBeforeTheStaticsOnlyWhenEndedFromInsideTheLoop)
{
    QProcess holder;
    holder.setProcessChannelMode(QProcess::SeparateChannels);
    holder.start(QString::fromUtf8(DISPLAY_GONE_HOLDER), {QString::fromLatin1(GetParam().how)});
    ASSERT_TRUE(holder.waitForFinished(10000)) << holder.errorString().toStdString();
    EXPECT_EQ(holder.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(holder.exitCode(), GetParam().exitCode);
    EXPECT_EQ(holder.readAllStandardError().toStdString(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Endings, DisplayGone, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.how); });
