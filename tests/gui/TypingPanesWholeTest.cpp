// PSK31 Brevio's transmit panes, typed into with real keys in every state of
// their windows on both screens, are seen whole, their caret with them:
// restored after View > Close All Windows (the window having been made as
// small as the operator could drag it), maximised, and brought back from its
// icon. Judged on the screen: the pane lies inside what its window shows,
// the caret blinks where the pane draws it, and the last word typed changes
// the pixels of its line. The Super Browser made small scrolled its view
// under a scroll bar, and reopened so after Close All Windows, the panel's
// typing line with the caret lay under it: typed text went in but could not
// be read.
#include "GuiTest.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

enum class State { RestoredAfterCloseAll, Maximised, BackFromIcon };

struct Pane {
    const char* name;
    const char* frame;    // the window's class, for the geometry
    const char* button;   // its title bar's buttons: titlebutton:<button>/<kind>
    const char* path;     // the pane
    const char* openKey;  // what opens the window from the main window
};

const Pane kSuperBrowser{"SuperBrowser", "CSuperFrame", "CSuperFrame", "CSuperView>CTxTextWindow", "F7"};
const Pane kChannel{"Channel1", "CFrameRx", "CFrameRx~^Ch 1", "CFrameRx:1>CTxTextWindow", "alt+1"};

struct Case {
    QSize screen;
    Pane pane;
    State state;
};

std::string StateName(State s)
{
    switch (s) {
    case State::RestoredAfterCloseAll: return "RestoredAfterCloseAll";
    case State::Maximised: return "Maximised";
    case State::BackFromIcon: return "BackFromIcon";
    }
    return {};
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.pane.name) + "_" + StateName(info.param.state) + "_" +
           std::to_string(info.param.screen.width()) + "x" + std::to_string(info.param.screen.height());
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.pane.name << " " << StateName(c.state) << " " << c.screen.width() << "x" << c.screen.height();
}

class TypingPanesWhole : public GuiTest, public ::testing::WithParamInterface<Case> {
protected:
    QSize ScreenSize() const override { return GetParam().screen; }
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    QRect Rect(const QString& question) { return ParseRect(Ask(question)); }
    QString Path() const { return QString::fromLatin1(GetParam().pane.path); }
    QString Button(const char* kind) const
    {
        return QStringLiteral("titlebutton:%1/%2").arg(QLatin1String(GetParam().pane.button), QLatin1String(kind));
    }
    // The pane's window as the probe lists it, once in that state.
    QRect Frame(const QString& state)
    {
        QRect frame;
        WaitFor([&] {
            for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
                if (w.className == QLatin1String(GetParam().pane.frame) && w.state == state && w.title != QLatin1String("1"))
                    frame = w.rect;
            return frame.isValid();
        });
        return frame;
    }
    // The display in the area once it stays the same for a moment.
    QImage SteadyPicture(const QRect& area)
    {
        QImage last;
        QImage now;
        int same = 0;
        WaitFor([&] {
            now = X().Picture(area);
            same = !now.isNull() && now == last ? same + 1 : 0;
            last = now;
            return same >= 2;
        });
        return now;
    }
    // The window as a case wants it, the keyboard in the main window or in it.
    void Arrange()
    {
        const Pane& pane = GetParam().pane;
        const bool browser = QLatin1String(pane.frame) == QLatin1String("CSuperFrame");
        // Each opens maximised over channel 1, as channel 1 starts.
        if (browser)
            ASSERT_TRUE(OpenSuperBrowser(true));
        ASSERT_TRUE(Frame(QStringLiteral("max")).isValid()) << Ask(QStringLiteral("geometry")).toStdString();
        switch (GetParam().state) {
        case State::Maximised:
            break;
        case State::BackFromIcon:
            ASSERT_TRUE(ClickOn(BrevioProbe(), Button("min")));
            ASSERT_TRUE(Frame(QStringLiteral("min")).isValid()) << Ask(QStringLiteral("geometry")).toStdString();
            // Back as it was before: maximised.
            ASSERT_TRUE(ClickOn(BrevioProbe(), Button("restore")));
            ASSERT_TRUE(Frame(QStringLiteral("max")).isValid()) << Ask(QStringLiteral("geometry")).toStdString();
            break;
        case State::RestoredAfterCloseAll: {
            ASSERT_TRUE(ClickOn(BrevioProbe(), Button("restore")));
            const QRect normal = Frame(QStringLiteral("normal"));
            ASSERT_TRUE(normal.isValid()) << Ask(QStringLiteral("geometry")).toStdString();
            // As small as the operator can drag it.
            ASSERT_TRUE(SizeBy(normal, QPoint(200, 150) - QPoint(normal.width(), normal.height())));
            WaitFor([&] { return Frame(QStringLiteral("normal")) != normal; }, 3000);
            ASSERT_TRUE(ChooseFromMenu(BrevioProbe(), QStringLiteral("alt+v"), QStringLiteral("Close All Windows")));
            ASSERT_TRUE(WaitFor([&] { return !Rect(QStringLiteral("locate ") + Path()).isValid(); }));
            ASSERT_TRUE(WaitUntilActive(BrevioProbe()));
            ASSERT_TRUE(Input().Key(QString::fromLatin1(pane.openKey))) << Input().ErrorText().toStdString();
            ASSERT_TRUE(Frame(QStringLiteral("normal")).isValid()) << Ask(QStringLiteral("geometry")).toStdString();
            break;
        }
        }
    }
};

} // namespace

TEST_P(TypingPanesWhole, TheTypedLineAndItsCaretAreSeen)
{
    ASSERT_TRUE(StartBrevio());
    Arrange();
    if (HasFatalFailure())
        return;
    // Typed at the window as it came: the browser's view takes the keys and
    // opens its panel with them; a channel's pane has them.
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("C")); }));
    // More lines than the pane shows: the last, with the caret, at its bottom.
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(Input().Type(QStringLiteral("cq cq de qt9xvk")) && Input().Key(QStringLiteral("Return")))
            << Input().ErrorText().toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("pse k"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text ") + Path())).endsWith(QLatin1String("qt9xvk\npse k")); }))
        << Ask(QStringLiteral("text ") + Path()).toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("focus")).startsWith(QLatin1String("CTxTextWindow|")); }))
        << Ask(QStringLiteral("focus")).toStdString();

    // The pane inside what its window shows.
    const QRect pane = ParseRect(SteadyAnswer(BrevioProbe(), QStringLiteral("locate ") + Path()));
    const QRect shown = Rect(QStringLiteral("shown ") + Path());
    ASSERT_TRUE(pane.isValid());
    EXPECT_EQ(shown, pane) << "the pane lies partly out of its window's sight: " << Ask(QStringLiteral("geometry")).toStdString();

    // The caret blinks where the pane draws it.
    const QRect caret = Rect(QStringLiteral("caret ") + Path()).adjusted(-1, -1, 1, 1);
    ASSERT_TRUE(caret.isValid());
    EXPECT_TRUE(shown.contains(caret)) << "the caret " << caret.x() << "," << caret.y() << " lies outside what is shown";
    const QImage first = X().Picture(caret);
    ASSERT_FALSE(first.isNull()) << X().ErrorText().toStdString();
    EXPECT_TRUE(WaitFor([&] { return X().Picture(caret) != first; }, 4000)) << "no caret blinks on the screen";

    // The next word shows on its line.
    const QRect line(pane.left(), caret.top(), caret.right() + 40 - pane.left(), caret.height());
    const QImage before = SteadyPicture(line);
    ASSERT_TRUE(Input().Type(QStringLiteral(" MMM"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text ") + Path())).endsWith(QLatin1String("pse k MMM")); }));
    EXPECT_TRUE(WaitFor([&] {
        const QImage now = X().Picture(line);
        // Ink where the word goes, the caret aside: more than a caret's
        // worth of pixels changed.
        int changed = 0;
        for (int y = 0; y < std::min(now.height(), before.height()); ++y)
            for (int x = 0; x < std::min(now.width(), before.width()); ++x)
                changed += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        return changed > 3 * caret.height();
    })) << "the word typed does not show on its line";
}

INSTANTIATE_TEST_SUITE_P(
    Panes, TypingPanesWhole,
    ::testing::Values(Case{QSize(1024, 768), kSuperBrowser, State::RestoredAfterCloseAll},
                      Case{QSize(1024, 768), kSuperBrowser, State::Maximised},
                      Case{QSize(1024, 768), kSuperBrowser, State::BackFromIcon},
                      Case{QSize(1024, 768), kChannel, State::RestoredAfterCloseAll},
                      Case{QSize(1024, 768), kChannel, State::Maximised},
                      Case{QSize(1024, 768), kChannel, State::BackFromIcon},
                      Case{QSize(1600, 1000), kSuperBrowser, State::RestoredAfterCloseAll},
                      Case{QSize(1600, 1000), kSuperBrowser, State::Maximised},
                      Case{QSize(1600, 1000), kSuperBrowser, State::BackFromIcon},
                      Case{QSize(1600, 1000), kChannel, State::RestoredAfterCloseAll},
                      Case{QSize(1600, 1000), kChannel, State::Maximised},
                      Case{QSize(1600, 1000), kChannel, State::BackFromIcon}),
    CaseName);
