// Program folders, fonts by point size, image lists from bitmaps, the user
// guide, the mail hand-over and the speech engine's text rules.
#include "shared/ShellOpen.h"
#include "shared/FontFactory.h"
#include "shared/HtmlHelp.h"
#include "shared/ImageList.h"
#include "shared/ImageListBuilder.h"
#include "shared/MapiMail.h"
#include "shared/ProgramFolders.h"
#include "shared/SupportMail.h"
#include "shared/TextToSpeech.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QUrlQuery>
#include <QWidget>
#include <gtest/gtest.h>

// CProgramFolders built from a module path splits it at the last '/': the folder keeps its
// trailing separator, and the examples and chart-template folders are appended to that folder.
TEST(ProgramFolders, FoldersOfTheProgram)
{
    CProgramFolders folders("/opt/Station/FT-817 Corvane");
    EXPECT_EQ(folders.GetProgramFolder(), "/opt/Station/");
    EXPECT_EQ(folders.GetModulePath(), "/opt/Station/FT-817 Corvane");
    EXPECT_EQ(folders.GetExamplesFolder(), "/opt/Station/Examples/");
    EXPECT_EQ(folders.GetChartTemplatesFolder(), "/opt/Station/Chart/Templates/");
    // The data file name is the module's file name with ".txt" appended, so "FT-817 Corvane"
    // becomes "FT-817 Corvane.txt".
    EXPECT_EQ(folders.GetDataFileName(), "FT-817 Corvane.txt");

    // TEMP is saved here because the default-constructed CProgramFolders below reads it, and later
    // tests in the same process must see the value it had before.
    const QByteArray saved = qgetenv("TEMP");
    qputenv("TEMP", "/tmp/a folder with blanks/");
    CProgramFolders temp;
    EXPECT_EQ(temp.GetTempFolder(), "/tmp/a folder with blanks") << "no trailing separator";
    // The temp file name joins the temp folder, a '/' and the program name with " tmp.txt", so the
    // trailing '/' dropped above is not doubled here.
    EXPECT_EQ(temp.GetTempFileName(), "/tmp/a folder with blanks/FT-817 Corvane tmp.txt");
    // isNull tells an unset TEMP from one set to an empty value, so an unset variable is unset
    // again rather than left set to an empty string.
    if (saved.isNull())
        qunsetenv("TEMP");
    else
        qputenv("TEMP", saved);

    // The running program's own folder ends with the separator.
    EXPECT_TRUE(GetProgramFolders().GetProgramFolder().endsWith('/'));
}

// HeightForPoints gives a negative height of points times dpi over 72, rounded to the nearest
// whole number.
TEST(FontFactory, PointSizesFollowTheScreenResolution)
{
    // 10 * 96 / 72 = 13.33 gives -13, 8 * 96 / 72 = 10.67 gives -11, and 10 * 120 / 72 = 16.67
    // gives -17.
    EXPECT_EQ(CFontFactory::HeightForPoints(10, 96), -13);
    EXPECT_EQ(CFontFactory::HeightForPoints(8, 96), -11);
    EXPECT_EQ(CFontFactory::HeightForPoints(10, 120), -17);
    QWidget window;
    const CFontFactory factory(&window);
    // The window's own logical dpi is used, so the expected pixel size matches whatever screen the
    // test runs on.
    const int dpi = window.logicalDpiY();
    const QFont courier = factory.CreateCourierNew(10, false);
    EXPECT_EQ(courier.family(), "Courier New");
    // pixelSize is positive, so it is compared with the negated height.
    EXPECT_EQ(courier.pixelSize(), -CFontFactory::HeightForPoints(10, dpi));
    EXPECT_TRUE(courier.fixedPitch());
    EXPECT_EQ(courier.weight(), QFont::Normal);
    const QFont bold = factory.CreateSansSerif(8, true);
    EXPECT_EQ(bold.family(), "Microsoft Sans Serif");
    EXPECT_EQ(bold.weight(), QFont::Bold);
    // The last flag of CreatePointFont sets italic, not underline.
    EXPECT_FALSE(factory.CreatePointFont("Arial", 9, false, true).underline());
    EXPECT_TRUE(factory.CreatePointFont("Arial", 9, false, true).italic());
    // GetCourier10 asks for the family "Courier", not the "Courier New" that CreateCourierNew
    // uses.
    EXPECT_EQ(factory.GetCourier10().family(), "Courier");
    // The faces of the design find an installed family.
    EXPECT_FALSE(QFont::substitutes("Microsoft Sans Serif").isEmpty());
    EXPECT_FALSE(QFont::substitutes("Courier New").isEmpty());
}

// Each added bitmap becomes two images in the list that CreateMasked builds, so four bitmaps give
// eight images.
TEST(ImageListBuilder, EveryBitmapTwice)
{
    CImageListBuilder builder;
    for (unsigned id : {207u, 208u, 266u, 380u})
        builder.AddBitmap(id);
    // The argument is the colour CreateMasked treats as transparent.
    ASSERT_TRUE(builder.CreateMasked(0xFF00FF));
    const CImageList* list = builder.GetImageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetImageCount(), 8);
    // Images 2 and 3 both come from the second bitmap and are identical, while images from
    // different bitmaps differ.
    EXPECT_EQ(list->GetImage(2).toImage(), list->GetImage(3).toImage()) << "bitmap 1 is images 2 and 3";
    EXPECT_NE(list->GetImage(0).toImage(), list->GetImage(2).toImage());

    CImageListBuilder single;
    single.AddBitmap(207);
    single.AddBitmap(208);
    // CreateSingle adds each bitmap only once, so two bitmaps give two images.
    ASSERT_TRUE(single.CreateSingle());
    EXPECT_EQ(single.GetImageList()->GetImageCount(), 2);
    // Calling Create on the same builder rebuilds the list with each bitmap twice, giving four
    // images rather than adding to the earlier two.
    ASSERT_TRUE(single.Create());
    EXPECT_EQ(single.GetImageList()->GetImageCount(), 4);
    EXPECT_GT(single.GetImageWidth(), 0);

    CImageListBuilder missing;
    missing.AddBitmap(99999);
    // A bitmap id that does not resolve makes CreateMasked return false.
    EXPECT_FALSE(missing.CreateMasked(0));
}

TEST(HtmlHelp, OpensTheGuideAtItsTopics)
{
    QList<QUrl> opened;
    // The opener is replaced by one that only records each URL, so no browser starts; it is reset
    // at the end so later tests use the real opener.
    CShellOpen::SetOpener([&](const QUrl& url, const platform::OpenFailed&) { opened << url; });
    const QString folder = testsupport::dataFolder();
    const QString guide = folder + "/" + CHtmlHelp::FileName();
    // The guide file has not been written yet, so ShowContents must report the missing file in one
    // box and open nothing.
    CHtmlHelp missing(guide);
    missing.ShowContents();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << "a missing guide is said, not ignored";
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "Error starting \"" + guide + "\" -\n \nThe specified file was not found.");
    // The recorded boxes are cleared so the count below starts again from zero.
    testsupport::prompter().m_boxes.clear();

    // Writing the file makes the guide exist, so every Show call below opens it.
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
    file.close();
    CHtmlHelp help(guide);
    help.ShowContents();
    help.ShowIndex();
    help.ShowSearch();
    ASSERT_EQ(opened.size(), 3);
    // Every Show method opens the same local file, with a fragment naming its topic: "contents",
    // "index" or "search".
    EXPECT_EQ(opened[0].toLocalFile(), guide);
    EXPECT_EQ(opened[0].fragment(), "contents");
    EXPECT_EQ(opened[1].fragment(), "index");
    EXPECT_EQ(opened[2].fragment(), "search");
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    CShellOpen::SetOpener(nullptr);

    // The program's guide sits beside the program.
    EXPECT_EQ(CHtmlHelp().GetPath(), GetProgramFolders().GetProgramFolder() + "UserGuide.html");
}

// A desktop whose opener finds no browser: its complaint reaches the user in
// a message box instead of standard error alone.
TEST(HtmlHelp, ABrowserThatCannotBeStartedIsReported)
{
    // An executable xdg-open is placed in the test folder's bin, and that bin goes first in PATH,
    // so opening the guide runs this script.
    const QString folder = testsupport::dataFolder();
    const QString guide = folder + "/" + CHtmlHelp::FileName();
    QFile page(guide);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();
    QDir(folder).mkpath("bin");
    QFile opener(folder + "/bin/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script writes the URL it received to "asked" beside itself, prints a complaint on
    // standard error and exits with 3.
    opener.write("#!/bin/sh\n"
                 "echo \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                 "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                 "exit 3\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (folder + "/bin:").toLocal8Bit() + path);

    // The failure is reported asynchronously, so events are processed 50 ms at a time for up to 10
    // s until a box arrives.
    CHtmlHelp(guide).ShowIndex();
    QElapsedTimer waited;
    waited.start();
    while (testsupport::prompter().m_boxes.isEmpty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // PATH is restored at once so that no later test finds the script.
    qputenv("PATH", path);

    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const auto& box = testsupport::prompter().m_boxes[0];
    EXPECT_EQ(box.caption, "Error");
    // Masking the style with 0xF0 keeps only its icon part, which must be the error icon.
    EXPECT_EQ(box.style & 0xF0, platform::MB_ICONERROR);
    EXPECT_TRUE(box.text.startsWith("Error starting \"" + guide + "\" -\n \n")) << box.text.toStdString();
    // The box ends with the opener's standard-error text, which quotes the file URL with its
    // #index fragment.
    EXPECT_TRUE(box.text.endsWith("xdg-open: no method available for opening '" +
                                  QUrl::fromLocalFile(guide).toString() + "#index'"))
        << box.text.toStdString();
    QFile asked(folder + "/bin/asked");
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // The "asked" file shows that the script really ran and received the index URL.
    EXPECT_TRUE(asked.readAll().trimmed().endsWith("#index"));
}

namespace {
// Mail client whose answers the test sets through its public fields, and which records every URL
// it is asked to open.
class RecordingMail : public CMapiMail::MailClient {
public:
    // A non-empty text here means there is no mail program, and it becomes part of the error
    // shown.
    QString Unavailable() override { return missing; }
    bool HasEntry(const QString& name) override { return entries.contains(name); }
    bool Open(const QUrl& url) override
    {
        urls << url;
        return opens;
    }
    // By default both steps exist, so Logon can succeed.
    QStringList entries{"MAPISendMail", "MAPILogon"};
    QString missing;
    // Sets whether opening the compose URL succeeds, which decides the result of Send.
    bool opens = true;
    QList<QUrl> urls;
};
} // namespace

// Without a mail program the operator is told so once: the session that
// cannot start for want of a mail program adds no box of its own.
TEST(MapiMail, WithoutAMailProgramOnlyTheCommandFailsWithOneBox)
{
    RecordingMail client;
    client.missing = "The desktop names no default e-mail program.";
    CMapiMail::SetMailClient(&client);
    // LogOff clears any session kept from an earlier test, since IsLoggedOn is static.
    CMapiMail::LogOff();
    {
        CMapiMail mail;
        EXPECT_FALSE(mail.Logon(nullptr));
        // A missing mail program fails Logon with ERR_LIBRARY.
        EXPECT_EQ(mail.GetError(), CMapiMail::ERR_LIBRARY);
        EXPECT_EQ(mail.GetError(), CMapiMail::ERR_NONE) << "reading the code resets it";
    }
    auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].caption, "Send E-Mail");
    // The text speaks of what this desktop has: a mail program for mailto: links.
    EXPECT_EQ(boxes[0].text, "Error starting the mail program - The desktop names no default e-mail program.\n \n"
                             "No mail program is set up for mailto: links. Choose a default e-mail program in "
                             "the desktop's settings.");
    // The icon bits of the box style must be the error icon.
    EXPECT_EQ(boxes[0].style & 0xF0, platform::MB_ICONERROR);
    EXPECT_FALSE(boxes[0].text.contains("MAPI")) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains("Outlook")) << boxes[0].text.toStdString();

    // The Help menu's support mail, twice: one box each time, nothing composed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The prompter is cleared in each round, so every call to SendSupportMail must add exactly
        // one box.
        testsupport::prompter().clear();
        support::SendSupportMail(nullptr);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].text.startsWith("Error starting the mail program - ")) << boxes[0].text.toStdString();
    }
    // No URL is opened in any of these attempts, so nothing is composed.
    EXPECT_TRUE(client.urls.isEmpty());

    // A mail program that lacks a step is still told by that step's box.
    client.missing.clear();
    client.entries = {"MAPISendMail"};
    testsupport::prompter().clear();
    {
        CMapiMail mail;
        EXPECT_FALSE(mail.Logon(nullptr));
    }
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "The mail program cannot be asked to start a session.\n \n"
                             "A mail program reached through a mailto: link offers no such step.");
    // The client is reset so later tests do not use this local object after it is gone.
    CMapiMail::SetMailClient(nullptr);
}

TEST(MapiMail, MessageGoesToTheComposeWindowWithAttachmentsAtTheEnd)
{
    RecordingMail client;
    CMapiMail::SetMailClient(&client);
    CMapiMail::LogOff();
    CMapiMail mail;
    ASSERT_TRUE(mail.Logon(nullptr));
    EXPECT_EQ(mail.GetError(), CMapiMail::ERR_NONE);
    EXPECT_TRUE(CMapiMail::IsLoggedOn());
    ASSERT_TRUE(mail.AddTo("ham@example.org"));
    ASSERT_TRUE(mail.AddCC("club@example.org"));
    // An empty address is refused, and the error code records ERR_TO.
    EXPECT_FALSE(mail.AddTo(""));
    EXPECT_EQ(mail.GetError(), CMapiMail::ERR_TO);
    mail.SetSubject("FT-817 & memories");
    mail.SetBody("0123456789");
    ASSERT_TRUE(mail.AddAttachment("/tmp/one.txt"));
    ASSERT_TRUE(mail.AddAttachment("/tmp/two.txt", "two"));
    ASSERT_TRUE(mail.Send(0));
    // The note text holds the 10 body characters plus one character for each attachment, and the
    // attachments sit at positions 10 and 11.
    EXPECT_EQ(mail.GetNoteText().size(), 12);
    EXPECT_EQ(mail.GetAttachmentPositions(), QList<int>({10, 11}));
    ASSERT_EQ(client.urls.size(), 1);
    const QUrl url = client.urls.first();
    EXPECT_EQ(url.scheme(), "mailto");
    // The first To address becomes the mailto path, and the CC address becomes a "cc" query item.
    EXPECT_EQ(url.path(), "ham@example.org");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("cc", QUrl::FullyDecoded), "club@example.org");
    // The '&' in the subject survives as data once the query is fully decoded.
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "FT-817 & memories");
    // The two characters that mark the attachments arrive in the body as two trailing spaces.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "0123456789  ");
    EXPECT_EQ(query.allQueryItemValues("attach").size(), 2);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());

    // The compose window that cannot be opened is reported.
    client.opens = false;
    CMapiMail again;
    EXPECT_TRUE(again.Logon(nullptr));
    EXPECT_FALSE(again.Send(0));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, "The mail program could not be started for the mailto: link.");
    CMapiMail::SetMailClient(nullptr);
    // Both the client and the static session are reset so that later tests start fresh.
    CMapiMail::LogOff();
}

TEST(TextToSpeech, CallsignsAreSpelled)
{
    // The third flag picks phonetic words ("Quebec", "X-ray") over plain letters, and each spelled
    // item is followed by a comma.
    EXPECT_EQ(CTextToSpeech::SpellText("Q9X", true, true), "Quebec, 9, X-ray,");
    EXPECT_EQ(CTextToSpeech::SpellText("Q9X", true, false), "Q, 9, X,");
    // Only words that mix letters and digits are spelled, lower-case letters take the same
    // phonetic words, and the rest of the text is kept as it is.
    EXPECT_EQ(CTextToSpeech::SpellText("cq de q9xl", false, true), "cq de Quebec, 9, X-ray, Leema,");
    EXPECT_EQ(CTextToSpeech::SpellText("CQ CQ", true, true), "CQ CQ") << "words of letters alone stay";
    EXPECT_EQ(CTextToSpeech::SpellText("QRP 5W now", true, false), "QRP 5, W, now");
    // With both flags false the text comes back unchanged.
    EXPECT_EQ(CTextToSpeech::SpellText("Q9X", false, false), "Q9X");
    EXPECT_STREQ(CTextToSpeech::PhoneticWord('l'), "Leema");
    EXPECT_STREQ(CTextToSpeech::PhoneticWord('X'), "X-ray");
}

TEST(TextToSpeech, NoEngineIsAReportedFailure)
{
    // A made-up engine name makes Initialise fail, and the name is reset right after so that later
    // tests get the default engine.
    CTextToSpeech::SetEngineName("no-such-speech-engine");
    CTextToSpeech speech;
    speech.Initialise(nullptr);
    CTextToSpeech::SetEngineName(QString());
    EXPECT_TRUE(speech.IsFailed());
    // The started flag stays set after the failure, so initialisation is not tried again.
    EXPECT_TRUE(speech.IsComStarted()) << "not tried again on the next request";
    EXPECT_FALSE(speech.HasEngine());
    EXPECT_TRUE(speech.GetErrorText().startsWith("Text-to-speech error: "));
    // What is missing on this platform, not a Help menu entry that is not there.
    EXPECT_TRUE(speech.GetErrorText().contains("\n \nSpeech needs one of Qt's speech engines on this computer: Flite "
                                               "(package qt6-speech-flite-plugin) or Speech Dispatcher"))
        << speech.GetErrorText().toStdString();
    EXPECT_FALSE(speech.GetErrorText().contains("Microsoft"));
    speech.Speak("nothing happens", false, false);
    // With no engine, Speak records nothing.
    EXPECT_TRUE(speech.GetLastSpoken().isEmpty());
    speech.ShowError(nullptr);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    // ShowError shows the stored error text in one box captioned "Initialization".
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, "Initialization");
}
