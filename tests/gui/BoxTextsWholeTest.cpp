// Message boxes of both running programs read whole, on both screens, when
// the operator clicks on their text (to choose a part of it, or only to look
// closer): the text's pixels stay those of the box as it opened. The mark of
// the control with the keyboard took the clicked text for a control and drew
// its ring over it, over the first letter of every line and the top and
// bottom rows ("rror playing .wav file -"). Each kind of box: an error of the
// Alarm window's Play and Speak on a computer without sound output, a
// question of the Alarms list, a refusal of FT-817 Corvane.
#include "GuiTest.h"
#include "support/WaveFiles.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace {

class BoxTextsWhole : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    // No sound server to reach: the program cannot be heard.
    QMap<QString, QString> ProgramEnvironment() const override
    {
        return {{QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native")}};
    }
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    bool Modal(ProbeClient& probe, const char* className)
    {
        return WaitFor([&] { return probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String(className) + QLatin1Char('|')); });
    }
    // The display in the area once it stays the same (a window just shown
    // or a mark just placed paints a moment later).
    QImage SteadyPicture(const QRect& area)
    {
        QImage last;
        QImage now;
        WaitFor([&] {
            now = X().Picture(area);
            const bool same = !now.isNull() && now == last;
            last = now;
            return same;
        });
        return now;
    }
    // The box of that caption and text shows; its text is clicked on; it
    // reads as it did before, pixel for pixel; Return answers it.
    void ExpectTextWholeWhenClicked(ProbeClient& probe, const QString& caption, const QString& textPart)
    {
        ExpectBox(probe, caption, textPart);
        const QString label = QStringLiteral("locate QMessageBox>qt_msgbox_label");
        ASSERT_TRUE(WaitFor([&] { return ParseRect(probe.Ask(label)).isValid(); }))
            << "no box: " << probe.Ask(QStringLiteral("modal")).toStdString();
        const QRect text = ParseRect(SteadyAnswer(probe, label));
        ASSERT_TRUE(text.isValid());
        const QRect area = text.adjusted(-4, -4, 4, 4);
        const QImage before = SteadyPicture(area);
        ASSERT_FALSE(before.isNull()) << X().ErrorText().toStdString();
        ASSERT_TRUE(Input().Click(text.center())) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return probe.Ask(QStringLiteral("focus")).startsWith(QLatin1String("QLabel|qt_msgbox_label|")); }))
            << "the click did not reach the text: " << probe.Ask(QStringLiteral("focus")).toStdString();
        const QImage after = SteadyPicture(area);
        int changed = 0;
        QRect where;
        for (int y = 0; y < std::min(before.height(), after.height()); ++y)
            for (int x = 0; x < std::min(before.width(), after.width()); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    where |= QRect(x, y, 1, 1);
                }
        EXPECT_EQ(changed, 0) << caption.toStdString() << ": clicked on, the text " << text.width() << "x" << text.height()
                              << " is drawn over at " << where.x() << "," << where.y() << " " << where.width() << "x"
                              << where.height();
        EXPECT_TRUE(AnswerBox(probe, caption, textPart));
    }
};

} // namespace

TEST_P(BoxTextsWhole, BreviosAlarmBoxesStayWholeWhenTheirTextIsClicked)
{
    const QString wave = Brevio().Folder() + QStringLiteral("/alarm.wav");
    ASSERT_TRUE(testsupport::WriteSilence(wave, 8000));
    ASSERT_TRUE(StartBrevio());
    ExpectBox(BrevioProbe(), QStringLiteral("Select .WAV File"));
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Browser > Define Alarms")));
    ASSERT_TRUE(Modal(BrevioProbe(), "CAlarmsDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("action:New")));
    ASSERT_TRUE(Modal(BrevioProbe(), "CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();

    // Play .wav file, a file chosen (played as it is chosen), then Play.
    const QString playError = QStringLiteral("Error playing .wav file -\nThere is no sound output");
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1157")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1163")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == QLatin1String("Select .WAV File"); }))
        << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")) && Input().Type(wave) && Input().Key(QStringLiteral("Return")))
        << Input().ErrorText().toStdString();
    ExpectTextWholeWhenClicked(BrevioProbe(), QStringLiteral("Error"), playError);
    ASSERT_TRUE(Modal(BrevioProbe(), "CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1166")));
    ExpectTextWholeWhenClicked(BrevioProbe(), QStringLiteral("Error"), playError);

    // Text to speech, a phrase, Speak.
    ASSERT_TRUE(Modal(BrevioProbe(), "CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1158")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1164")));
    ASSERT_TRUE(Input().Type(QStringLiteral("dx alert"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1167")));
    ExpectTextWholeWhenClicked(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("Text-to-speech error: "));

    // The alarm kept, and its deletion asked about.
    ASSERT_TRUE(Modal(BrevioProbe(), "CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();
    for (const auto& [field, typed] : {std::pair{"CAlarmDlg>#1059", "Rare DX"}, std::pair{"CAlarmDlg>#1077", "vp8"}}) {
        ASSERT_TRUE(ClickOn(BrevioProbe(), QString::fromLatin1(field)));
        ASSERT_TRUE(Input().Type(QString::fromLatin1(typed))) << Input().ErrorText().toStdString();
    }
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1")));
    ASSERT_TRUE(Modal(BrevioProbe(), "CAlarmsDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text CAlarmsDlg>COwnListCtrl")).startsWith(QLatin1String("Rare DX")); }))
        << Ask(QStringLiteral("text CAlarmsDlg>COwnListCtrl")).toStdString();
    // Delete is enabled a moment after the row is selected: a click before
    // that does nothing, and is made again.
    ASSERT_TRUE(WaitFor([&] {
        const auto asked = [&] { return ParseRect(Ask(QStringLiteral("locate QMessageBox>qt_msgbox_label"))).isValid(); };
        return asked() || (ClickOn(BrevioProbe(), QStringLiteral("action:Delete")) && WaitFor(asked, 1500));
    }));
    ExpectTextWholeWhenClicked(BrevioProbe(), QStringLiteral("Delete"), QStringLiteral("Really delete the selected entries?"));
}

TEST_P(BoxTextsWhole, CorvanesRefusalStaysWholeWhenItsTextIsClicked)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Add Favourite")));
    const QString field = QStringLiteral("CAddFavouriteDialog>CFrequencyEdit");
    ASSERT_TRUE(FocusOn(CorvaneProbe(), field));
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")) && Input().Type(QStringLiteral("999")) &&
                Input().Key(QStringLiteral("Return")))
        << Input().ErrorText().toStdString();
    ExpectTextWholeWhenClicked(CorvaneProbe(), QStringLiteral("Add Favourite"),
                               QStringLiteral("The FT-817 cannot receive 999.000.00 MHz."));
}

INSTANTIATE_TEST_SUITE_P(Screens, BoxTextsWhole, kScreenSizes, ScreenSizeName);
