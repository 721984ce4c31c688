// A file chooser of the running program with a folder typed into its file
// name, as an operator looking for a file might, a folder that holds a file
// whose reading does not end (as /proc/kmsg waits for the kernel's next
// message): here one the test holds a write lease on, so that another
// process's opening of it waits, and the test is told of the attempt. The
// chooser lists the folder without opening a file in it, so the program
// goes on answering, and Escape closes the chooser.
#include "GuiTest.h"
#include "support/BrevioPanes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A file the test holds a write lease on: another process's open waits for
// the lease to be given up (up to the system's lease-break-time), and the
// holder learns that one was attempted. Given up with the object.
class LeasedFile {
public:
    explicit LeasedFile(const QString& path)
    {
        // A lease being broken is told with SIGIO, which would end the test.
        m_oldSigio = std::signal(SIGIO, SIG_IGN);
        QFile(path).open(QIODevice::WriteOnly);
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        m_leased = m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
    }
    ~LeasedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        std::signal(SIGIO, m_oldSigio);
    }
    LeasedFile(const LeasedFile&) = delete;
    LeasedFile& operator=(const LeasedFile&) = delete;
    bool IsLeased() const { return m_leased; }
    // Another process tried to open the file: the lease waits to be given up.
    bool WasOpened() const { return ::fcntl(m_fd, F_GETLEASE) != F_WRLCK; }

private:
    int m_fd = -1;
    bool m_leased = false;
    void (*m_oldSigio)(int) = SIG_DFL;
};

class FileChooserListsProc : public testsupport::BrevioPanes<GuiTest> {};

} // namespace

TEST_F(FileChooserListsProc, TheProgramGoesOnAnsweringAndTheChooserCloses)
{
    const QString folder = Brevio().Folder() + QStringLiteral("/waiting");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Without a name that tells its type, as /proc/kmsg; beside it a text
    // file, which the chooser's filter lets it show.
    const LeasedFile kmsg(folder + QStringLiteral("/kmsg"));
    ASSERT_TRUE(kmsg.IsLeased()) << "no lease on a file of the test's own folder";
    ASSERT_TRUE(QFile(folder + QStringLiteral("/keep.txt")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ExpectBox(BrevioProbe(), QStringLiteral("Open Text File"));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Focused("QLineEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(folder + QLatin1Char('/'))) << Input().ErrorText().toStdString();
    // Typed letters narrow the completions: each list is made anew.
    ASSERT_TRUE(Input().Type(QStringLiteral("k"))) << Input().ErrorText().toStdString();
    // The text file is listed among the completions once the chooser has
    // looked at the folder's files, all at once: by then it would have
    // opened the other to tell its type. (A program held up in that opening
    // does not answer: each ask is short.)
    const auto listed = [&] {
        const QString where = BrevioProbe().Ask(QStringLiteral("locate item:keep.txt"), 2000);
        return where != QLatin1String("none") && where != QLatin1String("no answer");
    };
    ASSERT_TRUE(WaitFor([&] { return kmsg.WasOpened() || listed(); })) << "the folder was never listed";
    ASSERT_FALSE(kmsg.WasOpened()) << "the chooser opened a file of the folder to tell its type";

    // The chooser lists the folder and its completions while the program
    // answers its probe, for some seconds on end.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000)
        ASSERT_EQ(BrevioProbe().Ask(QStringLiteral("ping"), 5000), QStringLiteral("ok"));

    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    const auto closed = [&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); };
    if (!WaitFor(closed, 3000))
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape"))); // the first may close the list of completions
    EXPECT_TRUE(WaitFor(closed)) << Ask(QStringLiteral("modal")).toStdString();
}
