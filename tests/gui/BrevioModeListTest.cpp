// The modulation list of PSK31 Brevio's Tx/Rx toolbar decides the mode of
// every receive channel and of the transmitter. While an over goes on it is
// greyed, as Tx > PSK31 and PSK63 are: a click on it opens nothing and the
// mode stays. Once back in receive it takes a click and a choice again.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

const QString kCombo = QStringLiteral("CModeToolBar>QComboBox");

class ModeList : public testsupport::BrevioPanes<GuiTest> {
protected:
    QString Mode() { return Ask(QStringLiteral("text ") + kCombo); }
    bool ListOpen()
    {
        for (const auto& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QComboBoxPrivateContainer") && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
};

} // namespace

TEST_F(ModeList, GreyedWhileSendingAndChoosableInReceive)
{
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_EQ(Mode(), QStringLiteral("BPSK"));
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(QStringLiteral("cq")));
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("cq"); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("F1")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();

    // A click on the list, then a letter typed: once the letter shows, the
    // click was handled before it.
    ASSERT_TRUE(ClickOn(BrevioProbe(), kCombo));
    ASSERT_TRUE(Input().Type(QStringLiteral("x")));
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("cqx"); })) << Text(kTx).toStdString();
    EXPECT_FALSE(ListOpen()) << "the list opened during the over";
    if (ListOpen())
        Input().Key(QStringLiteral("Escape"));
    EXPECT_EQ(Mode(), QStringLiteral("BPSK"));
    EXPECT_EQ(Ask(QStringLiteral("action PSK63")), QStringLiteral("enabled=0 checked=0"));
    EXPECT_TRUE(Transmitting());

    // Back in receive, the list opens and takes the choice.
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), kCombo));
    ASSERT_TRUE(WaitFor([&] { return ListOpen(); })) << "the list does not open in receive";
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("item:QPSK-USB")));
    EXPECT_TRUE(WaitFor([&] { return Mode() == QLatin1String("QPSK-USB"); })) << Mode().toStdString();
}
