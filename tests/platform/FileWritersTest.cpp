// Every write of a file in both programs goes through the one door,
// platform::openForWriting, which asks whether the file is one the program
// leaves as it is before anything opens it. This reads every source of src/
// and lists each place that opens a file for writing anywhere else: a
// QSaveFile, a file opened with a mode that writes, a descriptor opened to
// write, a C or C++ stream, a temporary or lock file, a link, an image saved
// to a file, a process's output file, a settings file, a printer's file, the
// DSP library's output wave, the logbook database. A library that opens the
// file itself by its name (the DSP library, the printer) is handed it only
// after the door was asked just before. The places below that write no file
// the operator can name are let be, each with why; one of them that is gone
// is said too, so the list stays true.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString kSource = QStringLiteral(CORVANE_SOURCE_DIR);
const QString kDoor = QStringLiteral("src/platform/FileForWriting.cpp");

struct Opener {
    const char* what;
    const char* pattern;
    // Handed to a library that opens the file by its name: allowed where the
    // door was asked for it in the lines just before.
    bool byLibrary = false;
};

const std::vector<Opener>& openers()
{
    static const std::vector<Opener> all = {
        {"a QSaveFile", R"(\bQSaveFile\s+\w+\s*[({]|\bnew\s+QSaveFile\b|<\s*QSaveFile\s*>\s*\()"},
        {"a file opened with a mode that writes",
         R"(\b(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b)"},
        {"a descriptor opened to write", R"(\b(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)\b|\bcreat\s*\()"},
        {"a C++ file stream", R"(\b(std::)?(ofstream|fstream|basic_ofstream|basic_fstream)\b)"},
        {"a C file stream", R"(\b(fopen|freopen|fdopen|tmpfile|mkstemp)\s*\()"},
        {"a temporary file", R"(\bQTemporaryFile\s*(\(|>\s*\(|\s+\w+\s*[({])|\bnew\s+QTemporaryFile\b)"},
        {"a lock file", R"(\bQLockFile\s*(\(|>\s*\(|\s+\w+\s*[({])|\bnew\s+QLockFile\b)"},
        {"a settings file", R"(\bQSettings\s*(\(|>\s*\(|\s+\w+\s*[({]))"},
        {"a copy or a link made", R"(\bQFile::(copy|link)\s*\(|(?<![\w.>])(::)?(sym)?link\s*\()"},
        {"an image saved to a file", R"(\.save\s*\(\s*[^)&\s])"},
        {"a writer of its own", R"(\b(QPdfWriter|QImageWriter|QTextDocumentWriter)\b)"},
        {"a process's output file", R"(\bsetStandard(Output|Error)File\s*\()"},
        {"a sound file", R"(\bsf_open\s*\()"},
        {"the logbook database", R"(\bsetDatabaseName\s*\()"},
        {"a printer's file", R"(\bsetOutputFileName\s*\(|\bQPainter\s+\w+\s*\(\s*&?\s*\w*[Pp]rinter\b)", true},
        {"the DSP library's output wave", R"((?<!int )\bfnSetOutputWavePath\s*\()", true},
    };
    return all;
}

struct LetBe {
    const char* file;
    // Part of the line let be.
    const char* text;
    const char* why;
};

const std::vector<LetBe>& letBe()
{
    static const std::vector<LetBe> all = {
        // The settings store: the programs' own INI file under ~/.config,
        // which the operator names nowhere, and its check that the file can
        // be written.
        {"src/platform/SettingsStore.cpp", "QSettings>(", "the settings file"},
        {"src/platform/SettingsStore.cpp", "QSettings(QSettings::IniFormat", "the settings file"},
        {"src/platform/SettingsStore.cpp", "QSaveFile probe(path)", "the settings file's write check"},
        {"src/platform/SettingsStore.cpp", "probe.open(QIODevice::WriteOnly)", "the settings file's write check"},
        {"src/platform/CheckedIniFormat.cpp", "QSettings ini(path", "the settings format, in a folder of its own"},
        {"src/platform/CheckedIniFormat.cpp", "QSettings back(path", "the settings format, in a folder of its own"},
        {"src/platform/CheckedIniFormat.cpp", "copy.open(QIODevice::WriteOnly)",
         "the settings format, in a folder of its own"},
        // No file at all.
        {"src/platform/SerialPort.cpp", "m_port.open(QIODevice::ReadWrite)", "a serial port"},
        {"src/shared/shortcutbar/OXShortcutBar.cpp", "buffer.open(QIODevice::WriteOnly)", "a buffer in memory"},
        {"src/shared/artwork/ToolbarIcons.cpp", "buffer.open(QIODevice::WriteOnly)", "a buffer in memory"},
        // Files made new under names no one can take beforehand (made only
        // where nothing is, or under a name of random letters), never a file
        // that is there already.
        {"src/shared/BaseApp.cpp", "QLockFile>(", "the single-instance lock"},
        {"src/platform/StaleLockFiles.cpp", "QLockFile lock(path)", "a lock file looked at"},
        {"src/platform/DesktopOpener.cpp", "new QTemporaryFile(", "the opener's error output"},
        {"src/platform/DesktopOpener.cpp", "setStandardErrorFile(", "the opener's error output"},
        {"src/platform/DesktopOpener.cpp", "setStandardOutputFile(QProcess::nullDevice())", "no file"},
        {"src/corvane/organisers/LogbookDatabase.cpp", "QTemporaryFile probe(", "a folder's write check"},
        // The logbook database: opened to see whether it could be written,
        // nothing written; the database engine writes only a file that is a
        // logbook of its own (any other is refused before it opens it, left
        // as it is), so never a definitions file.
        {"src/corvane/organisers/LogbookDatabase.cpp", "QIODevice::ReadWrite | QIODevice::ExistingOnly",
         "a write check"},
        {"src/corvane/organisers/LogbookDatabase.cpp", "file.open(QIODevice::ReadWrite)", "a write check"},
        {"src/corvane/organisers/LogbookDatabase.cpp", "setDatabaseName(", "the logbook database"},
    };
    return all;
}

// The text with comments blanked, lines kept where they are.
QString withoutComments(const QString& text)
{
    QString out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == u'/' && next == u'/')
                state = Line;
            else if (c == u'/' && next == u'*')
                state = Block;
            else if (c == u'"')
                state = String;
            else if (c == u'\'')
                state = Char;
            break;
        case String:
        case Char:
            if (c == u'\\')
                ++i;
            else if ((state == String && c == u'"') || (state == Char && c == u'\''))
                state = Code;
            else if (c == u'\n')
                state = Code;
            break;
        case Line:
            if (c == u'\n')
                state = Code;
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                out[i] = out[i + 1] = u' ';
                ++i;
                state = Code;
            }
            break;
        }
        if ((state == Line || state == Block) && out[i] != u'\n')
            out[i] = u' ';
    }
    return out;
}

struct Place {
    QString file;
    int line;
    QString text;
    const Opener* opener;
};

std::vector<Place> openersOutsideTheDoor()
{
    std::vector<QRegularExpression> patterns;
    for (const Opener& opener : openers())
        patterns.emplace_back(QString::fromLatin1(opener.pattern));
    std::vector<Place> found;
    QDirIterator it(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = QDir(kSource).relativeFilePath(path);
        if (file == kDoor)
            continue;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = withoutComments(QString::fromUtf8(source.readAll())).split(QLatin1Char('\n'));
        static const QRegularExpression askedByLibrary(QStringLiteral(R"(openForWriting\s*\()"));
        static const QRegularExpression byLibrary(QStringLiteral(R"(WriteWay::ByLibrary)"));
        for (int i = 0; i < lines.size(); ++i) {
            for (size_t k = 0; k < openers().size(); ++k) {
                const Opener& opener = openers()[k];
                if (!patterns[k].match(lines[i]).hasMatch())
                    continue;
                if (opener.byLibrary) {
                    // The door asked for it in the lines just before.
                    const QString before = lines.mid(qMax(0, i - 15), qMin(i, 15) + 1).join(QLatin1Char('\n'));
                    if (askedByLibrary.match(before).hasMatch() && byLibrary.match(before).hasMatch())
                        continue;
                }
                found.push_back({file, i + 1, lines[i].trimmed(), &opener});
            }
        }
    }
    return found;
}

} // namespace

TEST(FileWriters, EveryFileIsOpenedForWritingAtTheOneDoor)
{
    ASSERT_TRUE(QFile::exists(kSource + QLatin1Char('/') + kDoor)) << kSource.toStdString();
    const std::vector<Place> places = openersOutsideTheDoor();
    ASSERT_FALSE(places.empty()) << "the sources were not read";
    std::vector<bool> used(letBe().size(), false);
    QStringList outside;
    for (const Place& place : places) {
        bool let = false;
        for (size_t k = 0; k < letBe().size(); ++k) {
            if (place.file == QLatin1String(letBe()[k].file) &&
                place.text.contains(QLatin1String(letBe()[k].text))) {
                used[k] = true;
                let = true;
            }
        }
        if (!let)
            outside << QStringLiteral("%1:%2: %3: %4")
                           .arg(place.file)
                           .arg(place.line)
                           .arg(QLatin1String(place.opener->what), place.text);
    }
    EXPECT_TRUE(outside.isEmpty()) << "opened for writing outside platform::openForWriting:\n"
                                   << outside.join(QLatin1Char('\n')).toStdString();
    for (size_t k = 0; k < letBe().size(); ++k)
        EXPECT_TRUE(used[k]) << "let be, but no longer there: " << letBe()[k].file << ": " << letBe()[k].text;
}
