// The DX-spot pages: cutting spot lines by their columns, and the DX Cluster
// window fetching pages from a local HTTP server through a real request
// worker: columns, frequency forms, an unchanged page skipped, failures,
// the countdown and the refresh interval.
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/RequestWorker.h"
#include "corvane/frontpanel/RefreshIntervalDialog.h"
#include "corvane/organisers/DxClusterDialog.h"
#include "corvane/organisers/DxPageParser.h"
#include "corvane/organisers/DxSpotPage.h"
#include "corvane/organisers/DxServerDialog.h"
#include "corvane/organisers/HtmlCharacterNames.h"
#include "corvane/core/WebPage.h"
#include "corvane/core/LocalHttpServer.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BarMeter.h"
#include "shared/ui/OwnListCtrl.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "OrganiserTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QListWidget>
#include <QStringEncoder>
#include <iterator>
#include <memory>
#include <utility>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One spot line as the server writes it: spotter and frequency in the
// first 17 characters, DX from 18, comment from 30, time from 60.
QString spotLine(const QString& spotter, const QString& frequency, const QString& dx, const QString& comment,
                 const QString& time)
{
    // The frequency is right-aligned so that it ends at column 17. For "G4ABC" and "14025.3" (7
    // characters) the spotter is padded to 10, giving "G4ABC     14025.3". leftJustified does not
    // truncate, so a spotter longer than 17 minus the frequency's length pushes every later column
    // to the right.
    QString head = spotter.leftJustified(17 - frequency.size(), QLatin1Char(' ')) + frequency;
    // Padding the head to 18 leaves one blank before the DX call. The DX call's 12 characters put
    // the comment at 30, and the comment's 30 put the time at 60, which are the columns the parser
    // cuts at.
    return head.leftJustified(18, QLatin1Char(' ')) + dx.leftJustified(12, QLatin1Char(' ')) +
           comment.leftJustified(30, QLatin1Char(' ')) + time;
}

// The smallest page the parser reads: an H4 heading, then a PRE block whose first spot shares the
// "<PRE>" line and whose last is followed by a newline before "</PRE>".
QByteArray page(const QString& heading, const QStringList& spots)
{
    QString html = QStringLiteral("<HTML><BODY>\n<H4>%1</H4>\n<PRE>").arg(heading);
    html += spots.join(QLatin1Char('\n'));
    html += QStringLiteral("\n</PRE>\n</BODY></HTML>\n");
    // Encoded as Latin-1, as the server sends it; characters outside Latin-1 would not survive
    // toLatin1.
    return html.toLatin1();
}

// Three frequency forms for the cases below: one with a decimal point ("14025.3"), one with no
// point ("7012"), and one ending in a point ("50110.").
const QStringList kSpots = {
    spotLine("G4ABC", "14025.3", "VP8LP", "Falklands CW", "1203 12 Mar"),
    spotLine("DL1XYZ", "7012", "3Y0J", "Bouvet", "1201 12 Mar"),
    spotLine("OH2BH", "50110.", "ZS6WAB", "Es", "1159 12 Mar"),
};

} // namespace

TEST(DxSpotPage, CutsSpotLinesByColumns)
{
    // In "G4ABC     14025.3" the split falls on the blank just before the digits: the spotter is
    // the trimmed text before it, and the frequency keeps that blank.
    const CDxSpotPage::Spot s = CDxSpotPage::ParseSpotLine(kSpots[0]);
    EXPECT_EQ(s.strSpotter, "G4ABC");
    EXPECT_EQ(s.strFrequency, " 14025.3") << "the frequency keeps the blank it was cut at";
    EXPECT_EQ(s.strDx, "VP8LP");
    EXPECT_EQ(s.strComment, "Falklands CW");
    EXPECT_EQ(s.strTime, "1203 12 Mar");

    struct Case {
        QString line;
        QString spotter;
        QString frequency;
    };
    // In "ABCDEFGHIJKLMNOPQRSTUVW" the first 17 characters hold no blank, so the spotter takes 9
    // and the frequency takes the next 8, "JKLMNOPQ", then gets ".0". Even an empty frequency, as
    // in "SHORT", comes back as ".0".
    const Case cases[] = {
        {kSpots[1], "DL1XYZ", " 7012.0"},           // no point: ".0"
        {kSpots[2], "OH2BH", " 50110.0"},           // a trailing point: "0"
        {"ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHI", "JKLMNOPQ.0"},  // no blank: split at 9
        {"SHORT", "SHORT", ".0"},
    };
    for (const Case& c : cases) {
        const CDxSpotPage::Spot spot = CDxSpotPage::ParseSpotLine(c.line);
        EXPECT_EQ(spot.strSpotter, c.spotter) << c.line.toStdString();
        EXPECT_EQ(spot.strFrequency, c.frequency) << c.line.toStdString();
    }
    // Lines shorter than a column give empty cells.
    EXPECT_EQ(CDxSpotPage::ParseSpotLine("G4ABC     14025.3 VP8LP").strComment, "");
    // Starting at index 3 of a 3-character line gives an empty cell rather than a failure.
    EXPECT_EQ(CDxSpotPage::GetCell("abc", 3, 2), "");
    // Starting at index 2 and taking 5 characters gives "  cd ", which is trimmed to "cd".
    EXPECT_EQ(CDxSpotPage::GetCell("ab  cd  ef", 2, 5), "cd");
}

TEST(DxSpotPage, ShowsTheCharactersOfReferencesWithTheColumnsWhereThePageShowsThem)
{
    // The page's source writes "<" as "&lt;": its columns count what the
    // page shows.
    const struct {
        const char* shown;   // the comment as the page shows it
        const char* source;  // ... and as its source writes it
    } cases[] = {
        {"<loud> & clear", "&lt;loud&gt; &amp; clear"},
        {"\"up 2\" 'qrz'", "&quot;up 2&quot; &apos;qrz&apos;"},
        {"A&B 599", "A&#38;B&nbsp;599"},
        {"x<y", "x&#x3C;y"},
        {"R&R no; &bogus; stays", "R&R no; &bogus; stays"},
    };
    // Each case must also keep the DX and time columns: they show that the comment's longer source
    // form did not shift the later columns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        QString line = spotLine("G4ABC", "14025.3", "VP8LP", QString::fromLatin1(c.shown), "1203 12 Mar");
        // The columns are laid out on the shown text, and only then is the source form put in. The
        // raw line is therefore longer than its columns, and the parser must resolve references
        // before it cuts.
        line.replace(QString::fromLatin1(c.shown), QString::fromLatin1(c.source));
        const CDxSpotPage::Spot spot = CDxSpotPage::ParseSpotLine(line);
        // A lone "&", a "&" not followed by a name, and an unknown name like "&bogus;" stay as
        // written. "&nbsp;" comes back as a plain blank here, unlike its U+00A0 in the name table.
        EXPECT_EQ(spot.strComment, QString::fromLatin1(c.shown));
        EXPECT_EQ(spot.strTime, "1203 12 Mar");
        EXPECT_EQ(spot.strDx, "VP8LP");
    }
    // A DX call the source writes with a reference.
    EXPECT_EQ(CDxSpotPage::ParseSpotLine(spotLine("G4ABC", "14025.3", "K1&AB", "", "1203 12 Mar")
                                             .replace(QStringLiteral("K1&AB"), QStringLiteral("K1&amp;AB")))
                  .strDx,
              "K1&AB");
}

TEST(DxSpotPage, EveryNamedCharacterOfHtmlIsShown)
{
    // The Latin-1 names, in the order of their characters from U+00A0.
    const char* const latin1[] = {
        "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
        "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
        "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
        "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
        "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
        "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
        "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
        "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
        "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
        "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
    // 96 names cover U+00A0 through U+00FF, one per character.
    ASSERT_EQ(std::size(latin1), 96u);
    // Index i maps to U+00A0 + i; for example i = 9, "copy", is U+00A9.
    for (int i = 0; i < 96; ++i)
        EXPECT_EQ(CHtmlCharacterNames::Text(QString::fromLatin1(latin1[i])), QString(QChar(0xA0 + i))) << latin1[i];

    // Others of HTML 4 and of today's HTML; a name is matched with its case.
    const struct {
        const char* name;
        QString text;
    } others[] = {
        {"amp", "&"},          {"lt", "<"},           {"quot", "\""},         {"apos", "'"},
        {"hellip", u"\u2026"_s}, {"mdash", u"\u2014"_s}, {"euro", u"\u20AC"_s},  {"Omega", u"\u03A9"_s},
        {"rarr", u"\u2192"_s},   {"OElig", u"\u0152"_s}, {"thetasym", u"\u03D1"_s}, {"check", u"\u2713"_s},
        {"NotEqualTilde", u"\u2242\u0338"_s}, {"CounterClockwiseContourIntegral", u"\u2233"_s},
        {"EACUTE", ""},        {"eacut", ""},         {"bogus", ""},           {"", ""},
    };
    // The name must match exactly, case included: "EACUTE", the prefix "eacut", an unknown name
    // and the empty name all give an empty string. A name can also stand for two code points, as
    // "NotEqualTilde" does.
    for (const auto& o : others)
        EXPECT_EQ(CHtmlCharacterNames::Text(QString::fromLatin1(o.name)), o.text) << o.name;
    EXPECT_EQ(CHtmlCharacterNames::Count(), 2125) << "every name of HTML that ends in ';'";

    // In a spot line the columns after such a character stay where the page
    // shows them: the time is not lost.
    const struct {
        const char* source;
        QString shown;
    } comments[] = {
        {"Jos&eacute; 599", u"Jos\u00E9 599"_s},
        {"&Uuml;ber &frac12; &deg;", u"\u00DCber \u00BD \u00B0"_s},
        {"QRV&hellip; &rarr;EU", u"QRV\u2026 \u2192EU"_s},
        {"&EACUTE; stays", "&EACUTE; stays"},
    };
    // These comments grow in the source by whole names such as "&frac12;". The time cell is still
    // whole only if the columns are counted after the names are resolved.
    for (const auto& c : comments) {
        SCOPED_TRACE(c.source);
        QString line = spotLine("F5XYZ", "7012.5", "TU2X", c.shown, "1203 12 Mar");
        line.replace(c.shown, QString::fromLatin1(c.source));
        const CDxSpotPage::Spot spot = CDxSpotPage::ParseSpotLine(line);
        EXPECT_EQ(spot.strComment, c.shown);
        EXPECT_EQ(spot.strTime, "1203 12 Mar");
        EXPECT_EQ(spot.strDx, "TU2X");
    }
}

TEST(DxSpotPage, FindsTheBlockAndTheHeading)
{
    // The heading sits on a line with trailing markup, "<PRE>" opens on a spot line, an empty line
    // lies inside the block, and a second H4 comes after the block.
    const QStringList lines = {"<H4>First<b>x</b>", "junk", "<PRE>" + kSpots[0], kSpots[1], "", "</PRE>",
                               "after the block", "<H4>Spots on 20m</H4>"};
    const CDxSpotPage::Parsed parsed = CDxSpotPage::ParseLines(lines);
    // The caption comes from the later H4, with its closing tag removed, not from the first
    // heading.
    EXPECT_EQ(parsed.strCaption, "Spots on 20m");
    // The empty line inside the block gives no spot, so only the two spot lines count.
    ASSERT_EQ(parsed.spots.size(), 2);
    EXPECT_EQ(parsed.spots[1].strDx, "3Y0J");
    // Without a PRE block the spot list is empty, even though lines were given.
    EXPECT_TRUE(CDxSpotPage::ParseLines({"<HTML>", "no block"}).spots.isEmpty());
    EXPECT_TRUE(CDxSpotPage::ParseLines({"<H4><i>x</i>"}).strCaption.startsWith("<i>"))
        << "a '<' right after the heading tag keeps the rest";

    // The heading shows its characters as the rows do.
    const struct {
        const char* source;
        const char* shown;
    } headings[] = {
        {"<H4>DX &amp; spots on 20m</H4>", "DX & spots on 20m"},
        {"<H4>Spots &lt;20m&gt;</H4>", "Spots <20m>"},
        {"<H4>Qu&eacute;bec&nbsp;&#38;&#x41;</H4>", "Qu\u00e9bec &A"},
        {"<H4>Lone & and &unknown;</H4>", "Lone & and &unknown;"},
    };
    // "&nbsp;" in a heading also becomes a plain blank, and the numeric forms "&#38;" and "&#x41;"
    // give "&" and "A".
    for (const auto& h : headings)
        EXPECT_EQ(CDxSpotPage::ParseLines({QString::fromUtf8(h.source)}).strCaption, QString::fromUtf8(h.shown))
            << h.source;
}

TEST(DxSpotPage, APageIsTakenWholeWithItsTextToTellItsNextCopyBy)
{
    const QStringList lines = {"<H4>Spots</H4>", "<PRE>" + kSpots[0], kSpots[1], "</PRE>"};
    const CDxSpotPage::Digest digest = CDxSpotPage::DigestLines(lines);
    // The text is the lines joined with commas. Comparing it to the last page's text is how the
    // window tells an unchanged copy.
    EXPECT_EQ(digest.strText, lines.join(','));
    EXPECT_EQ(digest.parsed.strCaption, "Spots");
    // The digest's spots must match a direct ParseLines call on the same lines, so both paths cut
    // alike.
    EXPECT_EQ(digest.parsed.spots, CDxSpotPage::ParseLines(lines).spots);
}

TEST(DxPageParser, HandsBackOnlyTheNewestPageOnItsOwnThread)
{
    CDxPageParser parser;
    QList<CDxSpotPage::Digest> got;
    // The parser is the connection's context, so the slot runs on the parser's own thread; the
    // check inside proves it.
    QObject::connect(&parser, &CDxPageParser::Parsed, &parser, [&](const CDxSpotPage::Digest& d) {
        EXPECT_EQ(QThread::currentThread(), parser.thread());
        got << d;
    });
    // Two pages are queued back to back, and only the second may reach the slot.
    parser.Parse({"<H4>Older</H4>"});
    parser.Parse({"<H4>Newer</H4>", "<PRE>" + kSpots[0], "</PRE>"});
    // IsParsing is true as soon as Parse is called, before any result arrives.
    EXPECT_TRUE(parser.IsParsing());
    // The older page, cut first on the one thread, was posted first: it has
    // come (or not) before the newer one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !parser.IsParsing(); }, testsupport::longestWaitMs()));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].parsed.strCaption, "Newer");
    EXPECT_EQ(got[0].parsed.spots.size(), 1);

    // A page dropped (a failed fetch came after it) is not handed back, even
    // when its spots are on their way already: the failure is handled just
    // before they arrive.
    bool dropped = false;
    {
        // The hook sees the queued meta-call that carries the parsed page and calls Drop just
        // before that event is delivered. std::exchange makes this happen only on the first such
        // event.
        orgtest::EventHook failureFirst(&parser, [&](QEvent* e) {
            if (e->type() == QEvent::MetaCall && !std::exchange(dropped, true))
                parser.Drop();
        });
        parser.Parse({"<H4>Dropped</H4>"});
        // The hook is scoped, so later events reach the parser untouched.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropped; }, testsupport::longestWaitMs())) << "the page never came";
    }
    // Drop also ends the parsing state, although no result was handed back.
    EXPECT_FALSE(parser.IsParsing());
    EXPECT_EQ(got.size(), 1) << "the dropped page was handed back";
}

TEST(DxSpotPage, FrequencyCellsTuneInHertz)
{
    struct Case {
        const char* cell;
        bool ok;
        uint32_t hz;
    };
    // A cell in kHz becomes Hz by multiplying by 1000: " 50110.05" gives 50110050. 500000.0 kHz
    // (500000000 Hz) is the highest value taken, and 500001.0 is refused, as is a cell with no
    // digits before the point.
    const Case cases[] = {
        {" 7012.5", true, 7012500},  {" 14025.3", true, 14025300}, {" 7012.0", true, 7012000},
        {"  50110.05", true, 50110050}, {" 144300.123", true, 144300123}, {" 500000.0", true, 500000000},
        {" 500001.0", false, 0},     {" 1296200.0", false, 0},    {" .0", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t hz = 0;
        EXPECT_EQ(CDxSpotPage::FrequencyToHz(c.cell, hz), c.ok) << c.cell;
        // The hz value is checked only on success, so nothing is expected of it when a cell is
        // refused.
        if (c.ok)
            EXPECT_EQ(hz, c.hz) << c.cell;
    }
}

TEST(DxSpotPage, TwentyNinePagesOnOneServer)
{
    const QStringList names = CDxSpotPage::PageNames();
    ASSERT_EQ(names.size(), 29);
    EXPECT_EQ(names.first(), "25 DX");
    EXPECT_EQ(names.last(), "Satellite");
    EXPECT_EQ(CDxSpotPage::PathOf("137kHz"), "/dxs/137.html");
    // This path ends in "?", unlike the 137kHz one, and the test keeps that exactly.
    EXPECT_EQ(CDxSpotPage::PathOf("14MHz"), "/dxs/14.html?");
    EXPECT_EQ(CDxSpotPage::PathOf("14mhz"), "") << "names match exactly";
    EXPECT_EQ(CDxSpotPage::Address(" dx.example:8080 ", "/dxs/"), "http://dx.example:8080/dxs/");
}

namespace {

// A window of the test's own for the worker's results; it keeps only
// whether its page was read.
class PageReceiver : public QObject {
public:
    // The worker posts its result as the registered data message, with a CWebPageResult pointer in
    // lParam. Taking it into a unique_ptr deletes the record once it has been read.
    bool event(QEvent* e) override
    {
        if (auto* m = CRegisteredEvent::As(e, RegisteredMessage::nMsgData)) {
            const std::unique_ptr<CWebPageResult> record(reinterpret_cast<CWebPageResult*>(m->lParam()));
            // Once a result of kind KIND_FINISHED arrives, finished stays true, whatever results
            // come after it.
            finished = finished || record->m_nKind == CWebPageResult::KIND_FINISHED;
            // Returning true marks the message as handled; every other event goes to QObject.
            return true;
        }
        return QObject::event(e);
    }
    bool finished = false;
};

class DxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetRegistry().WriteString(CDxClusterDialog::HostValueName(),
                                  QStringLiteral("127.0.0.1:%1").arg(server.url("").section(':', -1)));
        server.body = page("DX spots on all bands", kSpots);
        // Every test needs a running worker; a failed start stops the test at this point.
        ASSERT_TRUE(worker.Start());
    }
    void TearDown() override
    {
        // The window is destroyed while the worker it was given is still running, and only then is
        // the worker stopped.
        dialog.reset();
        worker.Stop();
    }
    void open()
    {
        // Each call builds a new window, which reads the registry afresh; tests change stored
        // values and call this again to see them read.
        dialog = std::make_unique<CDxClusterDialog>(nullptr);
        dialog->SetRequestWorker(&worker);
        // The window is shown because a hidden window does not fetch when its countdown runs out.
        dialog->show();
    }
    // Fetches and waits until the page's result was handled: the result
    // restarts the countdown, which a tick has moved off 0 meanwhile.
    bool fetchAndWait()
    {
        dialog->OnRefresh();
        dialog->OnTimerTick();
        // This returns false if the longest wait passes without a handled result; every caller
        // asserts on it.
        return QTest::qWaitFor([&] { return dialog->GetCountdown() == 0; }, testsupport::longestWaitMs());
    }
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        // The five columns in order are DX, frequency, time, spotter and comment, as the expected
        // rows below show.
        for (int c = 0; c < 5; ++c)
            texts << dialog->Spots()->GetItemText(row, c);
        return texts;
    }

    // What the window had the server asked, once the worker has served all
    // it was given before now: a page of the test's own, queued behind it,
    // is read after it.
    int requestsServed()
    {
        // Posted events are delivered first, so that requests the window has posted reach the
        // worker's queue before the marker.
        QCoreApplication::sendPostedEvents();
        PageReceiver marker;
        // The worker serves requests in the order they were queued, so by the time the marker
        // finishes, every earlier request has been served.
        worker.QueueRequest(CRequestWorker::REQUEST_WEB_PAGE, &marker, 0, server.url(QStringLiteral("/marker")));
        // Each marker is one server request the window did not make; requests() takes them off the
        // count.
        ++markers;
        EXPECT_TRUE(QTest::qWaitFor([&] { return marker.finished; }, testsupport::longestWaitMs())) << "the worker serves nothing";
        return requests();
    }
    // What the window had the server asked so far.
    int requests() const { return server.requests() - markers; }

    webtest::LocalHttpServer server;
    CRequestWorker worker;
    std::unique_ptr<CDxClusterDialog> dialog;
    // The number of marker requests made so far.
    int markers = 0;
};

} // namespace

TEST_F(DxWindow, StartsIdleOnTheStoredPage)
{
    // The page is stored in lower case, as "14mhz", to show that a case-insensitive prefix match
    // still finds "14MHz".
    GetRegistry().WriteDialogString(345, 1413, "14mhz");
    open();
    EXPECT_EQ(dialog->Pages()->count(), 29);
    EXPECT_EQ(dialog->Pages()->currentItem()->text(), "14MHz") << "found as a list box finds a prefix";
    EXPECT_FALSE(dialog->IsUpdating());
    EXPECT_FALSE(dialog->IsTimerRunning());
    // A countdown of -1 means no countdown is running yet.
    EXPECT_EQ(dialog->GetCountdown(), -1);
    // 60 is the interval when none is stored.
    EXPECT_EQ(dialog->GetInterval(), 60);
    EXPECT_EQ(requestsServed(), 0) << "nothing is fetched at start";
    ASSERT_EQ(dialog->Spots()->GetColumnCount(), 5);
    EXPECT_EQ(dialog->Spots()->GetColumnHeading(1), "Frequency");
    EXPECT_EQ(dialog->Spots()->GetColumnFormat(1), LVCFMT_RIGHT);

    // The window is rebuilt so that it reads the changed stored page name.
    dialog.reset();
    GetRegistry().WriteDialogString(345, 1413, "No such page");
    open();
    EXPECT_EQ(dialog->Pages()->currentRow(), 0) << "an unknown name leaves \"25 DX\"";
}

TEST_F(DxWindow, ListsTheSpotsOfAFetchedPage)
{
    open();
    // Row 13 of the 29 names is "14MHz".
    dialog->Pages()->setCurrentRow(13);  // 14MHz; updates are off, so nothing is fetched
    EXPECT_EQ(requestsServed(), 0);
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(dialog->windowTitle(), "DX spots on all bands");
    ASSERT_EQ(dialog->Spots()->GetItemCount(), 3);
    EXPECT_EQ(rowTexts(0), QStringList({"VP8LP", " 14025.3", "1203 12 Mar", "G4ABC", "Falklands CW"}));
    EXPECT_EQ(rowTexts(1), QStringList({"3Y0J", " 7012.0", "1201 12 Mar", "DL1XYZ", "Bouvet"}));
    EXPECT_EQ(rowTexts(2)[1], " 50110.0");
    // The page name is stored under the same dialog string that StartsIdleOnTheStoredPage sets.
    EXPECT_EQ(GetRegistry().GetDialogString(345, 1413), "14MHz") << "the page asked for is remembered";
    EXPECT_FALSE(dialog->IsTimerRunning()) << "updates are off: no countdown";
}

TEST_F(DxWindow, AnUnchangedPageChangesNothingAndTheSameCountRefreshesInPlace)
{
    open();
    ASSERT_TRUE(fetchAndWait());
    // A selection, a title and a column width are set by hand, so that a later fetch can be seen
    // to keep or replace each one.
    dialog->Spots()->SelectItem(1, true);
    dialog->setWindowTitle("renamed meanwhile");
    const int width = dialog->Spots()->columnWidth(4);
    dialog->Spots()->setColumnWidth(4, width + 40);
    ASSERT_TRUE(fetchAndWait());
    // The same page text as before is skipped before the title is set, so the hand-set title
    // stays.
    EXPECT_EQ(dialog->windowTitle(), "renamed meanwhile") << "an unchanged page is skipped whole";
    EXPECT_EQ(dialog->Spots()->GetFirstSelectedItem(), 1);
    EXPECT_EQ(dialog->Spots()->columnWidth(4), width + 40);

    // Same number of spots, new order: rows are rewritten in place, the
    // columns keep their widths and the selected spot stays selected.
    server.body = page("Reordered", {kSpots[1], kSpots[2], kSpots[0]});
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(dialog->windowTitle(), "Reordered");
    EXPECT_EQ(dialog->Spots()->columnWidth(4), width + 40);
    EXPECT_EQ(dialog->Spots()->GetFirstSelectedItem(), 0);
    EXPECT_EQ(rowTexts(0)[0], "3Y0J");

    // A different count clears and refills.
    server.body = page("Two", {kSpots[2], kSpots[0]});
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(dialog->Spots()->GetItemCount(), 2);
    EXPECT_EQ(dialog->Spots()->GetFirstSelectedItem(), -1);
}

TEST_F(DxWindow, AFailedFetchEmptiesTheListAndTheNextGoodPageShowsAgain)
{
    open();
    ASSERT_TRUE(fetchAndWait());
    ASSERT_EQ(dialog->Spots()->GetItemCount(), 3);
    // From here the server answers 404.
    server.behaviour = webtest::LocalHttpServer::NotFound;
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(dialog->Spots()->GetItemCount(), 0);
    EXPECT_FALSE(dialog->windowTitle().isEmpty());
    EXPECT_NE(dialog->windowTitle(), "DX spots on all bands") << "the worker's error is the caption";
    // The remembered page text is cleared, so the next copy of the same page is not skipped as
    // unchanged and shows again below.
    EXPECT_TRUE(dialog->GetLastPageText().isEmpty());
    // The same page as before the failure comes back; the refresh after the
    // failure offers the server, kept as it was.
    server.behaviour = webtest::LocalHttpServer::Serve;
    const QString host = GetRegistry().GetString(CDxClusterDialog::HostValueName());
    int asked = 0;
    // This handler answers the next modal server dialog by checking the host offered and clicking
    // OK. The refresh after a failure blocks on that dialog.
    orgtest::whenModal<CDxServerDialog>([&](CDxServerDialog* d) {
        ++asked;
        EXPECT_EQ(d->GetEdit()->text(), host);
        d->GetOkButton()->click();
    });
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog->Spots()->GetItemCount(), 3);
    EXPECT_EQ(dialog->windowTitle(), "DX spots on all bands");
    // A good fetch asks nothing at the next refresh.
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(asked, 1);
}

TEST_F(DxWindow, APageOfLoneAmpersandsIsListed)
{
    // Nearly the largest page read, in one spot line: no '&' starts a
    // reference, and each is one character of the comment.
    const QString line = kSpots[0] + QString(CWebPage::kMaxPageBytes - 400, QLatin1Char('&'));
    server.body = page("Ampersands &amp; more", {line, kSpots[1]});
    ASSERT_LE(server.body.size(), CWebPage::kMaxPageBytes);
    open();
    ASSERT_TRUE(fetchAndWait());
    // The "&amp;" in the heading becomes "&" in the caption.
    EXPECT_EQ(dialog->windowTitle(), "Ampersands & more");
    ASSERT_EQ(dialog->Spots()->GetItemCount(), 2);
    // The first row is cut as if the run of ampersands were not there.
    EXPECT_EQ(rowTexts(0), QStringList({"VP8LP", " 14025.3", "1203 12 Mar", "G4ABC", "Falklands CW"}));
}

TEST_F(DxWindow, ARefreshDoesNotWaitBehindAPageThatTrickles)
{
    // "25 DX" comes a byte a second, for minutes.
    server.behaviourOfPath.insert("/dxs/dx25.html", webtest::LocalHttpServer::Trickle);
    server.trickleMs = 1000;
    open();
    ASSERT_EQ(dialog->Pages()->currentItem()->text(), "25 DX");
    dialog->OnRefresh();
    // The server has now received the slow request, which stays open for minutes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() == 1; }, testsupport::longestWaitMs()));
    dialog->Pages()->setCurrentRow(13);  // 14MHz; updates are off, so nothing is fetched yet
    // The second page's result arrives while the first page is still coming.
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(dialog->windowTitle(), "DX spots on all bands");
    EXPECT_EQ(dialog->Spots()->GetItemCount(), 3);
    // Both requests reached the server; no markers were queued, so the raw count is the window's
    // own.
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(DxWindow, APageWithoutSpotsSaysSoUnderItsOwnCaption)
{
    // 4096 fixed bytes from 0 to 250, made by formula, so the test is the same on every run.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    // With a byte-order mark and two bytes per character, the page's tags are not found, so it
    // holds no spots.
    QStringEncoder utf16(QStringEncoder::Utf16, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16Page = utf16(QString::fromLatin1(page("DX spots in UTF-16", kSpots)));
    const struct {
        const char* what;
        QByteArray body;
        QString caption;
    } cases[] = {
        {"garbage", garbage, "DX Cluster - the page held no spots"},
        {"a page in UTF-16", utf16Page, "DX Cluster - the page held no spots"},
        {"an empty page", QByteArray(), "DX Cluster - the page held no spots"},
        {"a heading and no block", "<HTML>\n<H4>Spots on 10 GHz</H4>\nNo spots\n</HTML>\n",
         "Spots on 10 GHz - the page held no spots"},
        {"an empty block", page("Spots on 70 MHz", {}), "Spots on 70 MHz - the page held no spots"},
    };
    open();
    // Each case first shows a good page, so an unchanged caption after the bad page would be
    // caught.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.body = page("DX spots on all bands", kSpots);
        ASSERT_TRUE(fetchAndWait());
        ASSERT_EQ(dialog->Spots()->GetItemCount(), 3);
        ASSERT_EQ(dialog->windowTitle(), "DX spots on all bands");
        server.body = c.body;
        ASSERT_TRUE(fetchAndWait());
        EXPECT_EQ(dialog->Spots()->GetItemCount(), 0);
        // With a heading, the caption is that heading plus " - the page held no spots"; without
        // one it starts "DX Cluster".
        EXPECT_EQ(dialog->windowTitle(), c.caption) << "not the caption of the page before";
    }
}

TEST_F(DxWindow, APageBeyondAnyDxPageIsRefusedWithAMessageAndTheNextGoodPageShows)
{
    // 50 MB of spot lines: refused as it comes, before it is held.
    QByteArray huge = page("Huge", {}).left(page("Huge", {}).indexOf("</PRE>"));
    const QByteArray line = kSpots[0].toLatin1() + '\n';
    huge.reserve(50 * 1024 * 1024 + line.size());
    // Lines are added until the body reaches 50 * 1024 * 1024 = 52428800 bytes.
    while (huge.size() < 50 * 1024 * 1024)
        huge += line;
    // More spots than any page lists, in a page small enough to read.
    QStringList many;
    // The loop is inclusive, giving kMaxSpots + 1 lines, one spot past the limit.
    for (int i = 0; i <= CDxSpotPage::kMaxSpots; ++i)
        many << kSpots[i % 3];
    const QByteArray tooMany = page("Many", many);
    // Removing one line leaves exactly kMaxSpots lines, the most a page may list.
    many.removeLast();
    const struct {
        const char* what;
        QByteArray body;
        QString caption;
        int rows;
    } cases[] = {
        {"50 MB", huge, CWebPage::TooLargeText(), 0},
        {"one spot too many", tooMany, CDxClusterDialog::TooManySpotsCaption(), 0},
        {"as many spots as may be", page("Many", many), "Many", CDxSpotPage::kMaxSpots},
    };
    EXPECT_EQ(CDxClusterDialog::TooManySpotsCaption(),
              "DX Cluster - the page was not listed: it holds more than 2000 spots, and no DX-spot page does");
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.body = page("DX spots on all bands", kSpots);
        ASSERT_TRUE(fetchAndWait());
        ASSERT_EQ(dialog->Spots()->GetItemCount(), 3);
        server.body = c.body;
        ASSERT_TRUE(fetchAndWait());
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_EQ(dialog->Spots()->GetItemCount(), c.rows);
        // A page that was not read offers the server for correcting at the
        // next refresh; it is kept.
        if (c.caption == CWebPage::TooLargeText())
            orgtest::whenModal<CDxServerDialog>([](CDxServerDialog* d) { d->GetOkButton()->click(); });
    }
}

TEST_F(DxWindow, AServerThatFailsIsOfferedForCorrectingAtTheNextRefresh)
{
    const QString host = GetRegistry().GetString(CDxClusterDialog::HostValueName());
    // The same port at another loopback address; the count of zero below shows the local server is
    // never reached there.
    const QString mistyped = QStringLiteral("127.0.0.2:%1").arg(host.section(':', -1));
    GetRegistry().WriteString(CDxClusterDialog::HostValueName(), mistyped);
    open();
    ASSERT_TRUE(fetchAndWait());
    EXPECT_EQ(dialog->Spots()->GetItemCount(), 0);
    EXPECT_EQ(server.requests(), 0);

    // Cancelled: the stored server stays and is asked again.
    const struct {
        const char* answer;
        QString stored;
        int spots;
    } rounds[] = {{"cancel", mistyped, 0}, {"corrected", host, 3}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.answer);
        QString offered;
        orgtest::whenModal<CDxServerDialog>([&](CDxServerDialog* d) {
            offered = d->GetEdit()->text();
            // The cancel round is the one whose expected stored host is the mistyped one.
            if (r.stored == mistyped) {
                d->reject();
                return;
            }
            // Selecting all first means the typed host replaces the offered text instead of being
            // added to it.
            d->GetEdit()->selectAll();
            QTest::keyClicks(d->GetEdit(), host);
            d->GetOkButton()->click();
        });
        ASSERT_TRUE(fetchAndWait());
        EXPECT_EQ(offered, mistyped) << "the stored server is offered for correcting";
        EXPECT_EQ(GetRegistry().GetString(CDxClusterDialog::HostValueName()), r.stored);
        EXPECT_EQ(dialog->Spots()->GetItemCount(), r.spots);
    }
    EXPECT_EQ(dialog->windowTitle(), "DX spots on all bands");
}

TEST_F(DxWindow, UpdatesCountDownAndFetchAgainAtTheInterval)
{
    // An interval of 12 is stored under the dialog value that
    // ARefreshIntervalBelowTenIsStoredAsTen reads back.
    GetRegistry().WriteDialogInt(345, 1101, 12);
    open();
    ASSERT_EQ(dialog->GetInterval(), 12);
    // The window is shown, so the refresh that the button starts fetches.
    dialog->UpdatesButton()->Click();  // down: refreshes at once
    ASSERT_TRUE(dialog->IsUpdating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Spots()->GetItemCount() == 3; }, testsupport::longestWaitMs()));
    EXPECT_TRUE(dialog->IsTimerRunning());
    EXPECT_EQ(dialog->Meter()->GetUpper(), 12);
    const int fetched = requests();
    // The countdown counts up by one per tick, from where the first result left it to 11.
    for (int i = dialog->GetCountdown() + 1; i < 12; ++i) {
        dialog->OnTimerTick();
        EXPECT_EQ(dialog->GetCountdown(), i);
    }
    // The meter follows the countdown.
    EXPECT_EQ(dialog->Meter()->GetPos(), 11);
    EXPECT_EQ(requestsServed(), fetched) << "fetched before the interval";
    // The twelfth tick reaches the interval and starts a fetch; the timer stays off until its
    // result.
    dialog->OnTimerTick();  // the interval is reached
    EXPECT_FALSE(dialog->IsTimerRunning()) << "no timer while a fetch is out";
    // The result both adds the request and restarts the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests() == fetched + 1 && dialog->IsTimerRunning(); }, testsupport::longestWaitMs()));
    EXPECT_EQ(dialog->GetCountdown(), 0) << "every result restarts the countdown";

    // A hidden window keeps counting but fetches only when shown again.
    dialog->hide();
    // Fifteen ticks are more than the 12 of the interval, and still nothing is fetched while the
    // window is hidden.
    for (int i = 0; i < 15; ++i)
        dialog->OnTimerTick();
    EXPECT_EQ(requestsServed(), fetched + 1);
    dialog->show();
    // One tick after showing is enough, because the countdown had already passed the interval.
    dialog->OnTimerTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests() == fetched + 2; }, testsupport::longestWaitMs()));

    // Closing puts the button up and stops the updates.
    dialog->close();
    EXPECT_FALSE(dialog->IsUpdating());
    EXPECT_FALSE(dialog->IsTimerRunning());
}

TEST_F(DxWindow, ARefreshIntervalBelowTenIsStoredAsTen)
{
    open();
    // The handler answers the modal interval dialog that OnSetInterval opens, entering 5.
    orgtest::whenModal<CRefreshIntervalDialog>([](CRefreshIntervalDialog* d) {
        d->GetEdit()->setText("5");
        d->OnOK();
    });
    dialog->OnSetInterval();
    EXPECT_EQ(dialog->GetInterval(), 10);
    EXPECT_EQ(GetRegistry().GetDialogInt(345, 1101, 0), 10);
    // The meter's range takes the new interval, and its position goes back to 0.
    EXPECT_EQ(dialog->Meter()->GetUpper(), 10);
    EXPECT_EQ(dialog->Meter()->GetPos(), 0);
}

TEST_F(DxWindow, WithoutAServerStartAsksForOneAndStoresIt)
{
    const QString host = GetRegistry().GetString(CDxClusterDialog::HostValueName());
    // An empty host means no server is set.
    GetRegistry().WriteString(CDxClusterDialog::HostValueName(), QString());
    open();
    EXPECT_EQ(dialog->windowTitle(), CDxClusterDialog::NoHostCaption()) << "said as soon as it opens";
    EXPECT_FALSE(dialog->windowTitle().contains("Options")) << "no page of the options offers the server";
    // The no-host caption tells the user to start display updates, and does not point to an
    // options page.
    EXPECT_TRUE(dialog->windowTitle().contains("Start display updates"));

    // Start, and the question cancelled: nothing fetched, the updates stay off.
    int asked = 0;
    // With nothing typed, OK is disabled, so the handler can only cancel.
    orgtest::whenModal<CDxServerDialog>([&](CDxServerDialog* d) {
        ++asked;
        EXPECT_EQ(d->windowTitle(), "DX-Spot Server");
        EXPECT_FALSE(d->GetOkButton()->isEnabled()) << "nothing typed, nothing to take";
        d->reject();
    });
    dialog->UpdatesButton()->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dialog->IsUpdating());
    EXPECT_FALSE(dialog->IsTimerRunning());
    // A cancelled question queues nothing with the worker.
    EXPECT_EQ(worker.GetQueueLength(), 0);
    EXPECT_EQ(requestsServed(), 0);
    EXPECT_EQ(dialog->windowTitle(), CDxClusterDialog::NoHostCaption());
    EXPECT_TRUE(GetRegistry().GetString(CDxClusterDialog::HostValueName()).isEmpty());

    // Start again, the host typed: stored where the settings keep it, and fetched from.
    orgtest::whenModal<CDxServerDialog>([&](CDxServerDialog* d) {
        ++asked;
        // The blanks, the scheme and the trailing slash are stripped, so the stored host equals
        // the bare host.
        QTest::keyClicks(d->GetEdit(), " http://" + host + "/ ");
        EXPECT_TRUE(d->GetOkButton()->isEnabled());
        d->GetOkButton()->click();
    });
    dialog->UpdatesButton()->Click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(GetRegistry().GetString(CDxClusterDialog::HostValueName()), host);
    EXPECT_TRUE(dialog->IsUpdating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Spots()->GetItemCount() == 3; }, testsupport::longestWaitMs()));
    EXPECT_EQ(dialog->windowTitle(), "DX spots on all bands");
    EXPECT_EQ(requests(), 1);

    // A server set while the window is hidden counts when it shows again,
    // and one taken away is said at the next showing.
    dialog->close();
    // A host of blanks counts as none when the window is shown.
    GetRegistry().WriteString(CDxClusterDialog::HostValueName(), "   ");
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), CDxClusterDialog::NoHostCaption());
    dialog->hide();
    GetRegistry().WriteString(CDxClusterDialog::HostValueName(), host);
    dialog->show();
    // With a server set, the caption is the plain window name until a page is read.
    EXPECT_EQ(dialog->windowTitle(), "DX Cluster");
}

TEST(DxServerDialog, TakesAHostAndAPortOnly)
{
    const struct {
        const char* typed;
        const char* host;
    } cases[] = {
        {"dxspots.example.org", "dxspots.example.org"},
        {"  dxspots.example.org:8080  ", "dxspots.example.org:8080"},
        {"http://dxspots.example.org/", "dxspots.example.org"},
        {"HTTP://127.0.0.1:8000//", "127.0.0.1:8000"},
        {"", ""},
        {"   ", ""},
        {"http://", ""},
        {"dx spots.example.org", ""},
        {"dxspots.example.org/dxs/", ""},
        {"dxspots.example.org?x=1", ""},
        {"user@dxspots.example.org", ""},
        {"dxspots.example.org:port", ""},
    };
    // An empty result means the typed text was refused. Blanks inside, a path, a query, a user
    // part or a non-numeric port each give "".
    for (const auto& c : cases)
        EXPECT_EQ(CDxServerDialog::ToHost(QString::fromLatin1(c.typed)), QString::fromLatin1(c.host)) << c.typed;
}

// The home page goes to the desktop's opener as the user guide does; when
// that gives up (no browser), its words are shown, as for the guide.
TEST_F(DxWindow, AHomePageThatCannotBeOpenedIsReported)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // A fake opener placed first on PATH stands in for the desktop's.
    const QString opener = bin.path() + "/xdg-open";
    {
        QFile f(opener);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes the address it was given to "asked" next to itself, prints an error to
        // stderr and exits with 3.
        f.write("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                "echo 'xdg-open: no method available for opening '\"$1\" >&2\nexit 3\n");
    }
    // Only the owner may run the script, which is all the test needs.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    // Message boxes left from earlier tests are cleared, so the first box seen is this one.
    testsupport::prompter().clear();
    open();
    dialog->OnHomePage();
    const bool reported = QTest::qWaitFor([] { return !testsupport::prompter().m_boxes.isEmpty(); }, testsupport::longestWaitMs());
    // PATH is put back before any assertion, so a failed one does not leave it changed.
    qputenv("PATH", path);
    ASSERT_TRUE(reported) << "the failure went unsaid";
    const QString host = GetRegistry().GetString(CDxClusterDialog::HostValueName());
    QFile asked(bin.path() + "/asked");
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // The home page is the stored host's "/dxs/" address.
    EXPECT_EQ(asked.readAll().trimmed(), QString("http://" + host + "/dxs/").toLatin1());
    const auto& box = testsupport::prompter().m_boxes.first();
    EXPECT_EQ(box.caption, "Error");
    // Masking with 0xF0 keeps only the icon bits of the style.
    EXPECT_EQ(box.style & 0xF0, platform::MB_ICONERROR);
    // The text is "Error starting", the quoted address, " -", a blank line, and then the opener's
    // stderr.
    EXPECT_EQ(box.text, "Error starting \"http://" + host + "/dxs/\" -\n \nxdg-open: no method available for opening http://" +
                            host + "/dxs/");
}
