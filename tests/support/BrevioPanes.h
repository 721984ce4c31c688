#pragma once
// What the tests of PSK31 Brevio's text panes ask its probe: where channel
// 1's panes and the Super Browser's transmit pane are, what a pane holds,
// how much channel 1's receive pane shows and holds back, what a transmit
// pane marks sent, where
// the keyboard is, whether a menu is open, whether it transmits, and what
// went on air. Mixed into the base of the tests that drive the running
// program (tests/gui/GuiTest.h):
//
//   class HeldKeys : public testsupport::BrevioPanes<GuiTest> {};
#include "support/ProbeClient.h"
#include "support/WaveDecoder.h"

#include <QLatin1Char>
#include <QLatin1String>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

template <class Base>
class BrevioPanes : public Base {
protected:
    static inline const QString kTx = QStringLiteral("CFrameRx:1>CTxTextWindow");
    static inline const QString kRx = QStringLiteral("CFrameRx:1>CRxTextWindow");
    static inline const QString kBrowserTx = QStringLiteral("CSuperView>CTxTextWindow");
    // Channel 1's receive frequency (value 1006 of form 137), on the
    // demonstration's station at 1500 Hz, which sends most of the time.
    static inline const QString kChannelOneFrequency = QStringLiteral("00000089 000003EE 00000000");

    QString Ask(const QString& command) { return this->BrevioProbe().Ask(command); }
    QString Text(const QString& pane) { return Base::Unescape(Ask(QStringLiteral("text ") + pane)); }
    // What the pane shows struck through from its start: the text marked sent.
    QString Struck(const QString& pane)
    {
        const QString answer = Ask(QStringLiteral("struck ") + pane);
        // The answer's trailing blanks are lost on the way; its count keeps them.
        return Base::Unescape(answer.section(QLatin1Char('|'), 1)).leftJustified(answer.section(QLatin1Char('|'), 0, 0).toInt());
    }
    // The text the pane shows as sent, from its start, a line end as '\n':
    // what is struck through, and a line end it ends with, whose strike
    // shows only with the line after it.
    QString MarkedSent(const QString& pane)
    {
        const QString count = Ask(QStringLiteral("on-air ") + pane);
        // The text's trailing blanks are lost on the way; the count keeps them.
        return count == QLatin1String("none") ? QString() : Text(pane).left(count.toInt()).leftJustified(count.toInt());
    }
    bool Transmitting() { return Ask(QStringLiteral("state")).startsWith(QLatin1String("tx=1 ")); }
    // What went on air, decoded from the wave file the output is recorded into.
    QString OnAir(const QString& wave)
    {
        QString error;
        const QString text = DecodeWaveFile(wave, &error);
        EXPECT_FALSE(text.isNull()) << error.toStdString();
        return text;
    }
    int RxLength() { return ProbeClient::Field(Ask(QStringLiteral("rx")), QStringLiteral("length")).toInt(); }
    int RxQueued() { return ProbeClient::Field(Ask(QStringLiteral("rx")), QStringLiteral("queued")).toInt(); }
    // Until the keyboard is in a widget of the class.
    bool Focused(const char* className)
    {
        return Base::WaitFor(
            [&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String(className) + QLatin1Char('|')); });
    }
    bool MenuOpen()
    {
        for (const auto& w : Base::ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == QLatin1String("QMenu"))
                return true;
        return false;
    }
};

} // namespace testsupport
