/*
 * Holds the fuzz targets' registry and the environment they run in. Targets add themselves through
 * Register, and Targets and Find read the same function-local list. The first SetUpEnvironment
 * call creates the QApplication with offscreen rendering and with its config, data and runtime
 * folders inside a temporary folder. The same call installs a fake sleeper and a prompter that
 * cancels everything, so runs neither pause nor wait on dialogs. Lines and WriteFile turn fuzz
 * bytes into tagged lines or into a file in the data folder.
 */
#include "FuzzTarget.h"

#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/TaggedLines.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

namespace {
// Nobody answers a message box while fuzzing: every question is cancelled.
class QuietPrompter final : public platform::Prompter {
public:
    // Every message box answers cancel, file and folder choosers return an empty name, and the
    // colour and font pickers return no value.
    int messageBox(QWidget*, const QString&, const QString&, int) override { return platform::IDCANCEL; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString existingFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> colour(QWidget*, const QColor&, const QString&) override { return std::nullopt; }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override { return std::nullopt; }
    void amendMessageBox(QWidget*, const QString&, const QString&, int, const QString&) override {}
};

std::vector<Target>& registry()
{
    // The vector is a function-local static, so a Register call made from another file's static
    // initialiser finds it built whatever the initialisation order.
    static std::vector<Target> targets;
    return targets;
}
} // namespace

bool Register(const char* name, Function function)
{
    registry().push_back({name, function});
    // The bool result lets a registration be written as the initialiser of a static variable.
    return true;
}

const std::vector<Target>& Targets()
{
    return registry();
}

const Target* Find(const QString& name)
{
    // The search is linear and returns the first target whose name matches exactly, or nullptr
    // when none does.
    for (const Target& t : registry())
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

void SetUpEnvironment()
{
    // Only the first call sets anything up, because once an application object exists the function
    // returns at once.
    if (QCoreApplication::instance())
        return;
    // Everything the readers touch stays in a folder of this run.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/corvane-fuzz-XXXXXX"));
    // The temporary folder is static, so it lasts until the process exits, when QTemporaryDir
    // removes it.
    const QByteArray root = folder.path().toLocal8Bit();
    QDir().mkpath(folder.filePath(QStringLiteral("data")));
    QDir().mkpath(folder.filePath(QStringLiteral("config")));
    QDir().mkpath(folder.filePath(QStringLiteral("runtime")));
    // These variables are set before the QApplication is constructed so that Qt and the
    // data-folder lookups see them; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("CORVANE_DATA_DIR", root + "/data");
    qputenv("BREVIO_DATA_DIR", root + "/data");
    // argc and argv are static because QApplication needs them to stay valid for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "corvane-fuzz";
    static char* argv[] = {name, nullptr};
    // The application is never deleted and serves every later run in this process.
    new QApplication(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QT9XVK"));
    QApplication::setApplicationName(QStringLiteral("FT-817 Corvane"));
    // The radio's pauses would only slow the fuzzer down.
    static platform::FakeSleeper sleeper;
    // The sleeper and prompter are static so the pointers handed to setInstance stay valid.
    platform::Sleeper::setInstance(&sleeper);
    static QuietPrompter prompter;
    platform::Prompter::setInstance(&prompter);
}

QStringList Lines(const uint8_t* data, size_t size)
{
    return TaggedLines::FromBytes(Bytes(data, size));
}

QString WriteFile(const QString& name, const uint8_t* data, size_t size)
{
    // The path is returned even when the file cannot be opened, in which case nothing is written.
    const QString path = platform::dataFilePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace fuzz
