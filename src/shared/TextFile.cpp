#include "shared/TextFile.h"

#include "platform/DataFolder.h"
#include "platform/FileForWriting.h"
#include "platform/Prompter.h"
#include "platform/RefusedFiles.h"
#include "platform/RegularFile.h"
#include "shared/MainWindow.h"
#include "shared/PendingWrites.h"
#include "shared/VersionInfo.h"
#include "shared/ui/OneLineField.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QThread>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <unistd.h>

namespace {
constexpr int kOpenAttempts = 100;

struct KindInfo {
    int kind;
    const char* fileName;
    const char* contents;
    bool warning;
};

constexpr KindInfo kKinds[] = {
    {1, "FT-817 Calibration.txt", "Calibration settings", true},
    {2, "FT-817 Settings.txt", "User options", true},
    {3, "FT-817 Memory Contents.txt", "Memory contents", false},
    {4, "FT-817 Favourites.txt", "Favourites", true},
    {5, "FT-817 Memory Archive.txt", "Memory archive", true},
    {6, "FT-817 Band Definitions.txt", "Band definitions", true},
    {7, "FT-817 Default Band Definitions.txt", "Default Band definitions", true},
};

const KindInfo* findKind(int kind)
{
    for (const KindInfo& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

QString currentTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[256] = {};
    std::strftime(buffer, sizeof buffer, "%c", &local);
    return QString::fromLocal8Bit(buffer);
}

// Lines read one byte a character: a file an editor saved in UTF-8 (valid
// UTF-8 holding bytes beyond ASCII) is read as that, any other keeps its
// single-byte reading, so every byte of it round-trips.
void DecodeUtf8WhenValid(QStringList& lines)
{
    bool beyondAscii = false;
    for (const QString& line : std::as_const(lines)) {
        for (QChar c : line)
            if (c.unicode() > 0x7F) {
                beyondAscii = true;
                break;
            }
        if (beyondAscii)
            break;
    }
    if (!beyondAscii)
        return;
    QStringList decoded;
    decoded.reserve(lines.size());
    for (const QString& line : std::as_const(lines)) {
        // Stateless: a sequence cut short at the line's end is an error too.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(line.toLatin1());
        if (utf8.hasError())
            return;
        decoded << text;
    }
    if (!decoded.isEmpty() && decoded.first().startsWith(QChar(0xFEFF)))
        decoded.first().remove(0, 1);
    lines = decoded;
}

// Characters a file cannot keep (they came from a file read as UTF-8) are
// left out of it and said, once for the file and each character.
QMutex g_leftOutMutex;
QSet<QString> g_toldLeftOut;

// On the window's thread: received text is saved on a writer thread.
void TellOnWindowThread(std::function<void()> tell)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, std::move(tell), Qt::QueuedConnection);
    else
        tell();
}

void TellLeftOut(const QString& path, const QString& leftOut)
{
    QString chars;
    {
        const QMutexLocker lock(&g_leftOutMutex);
        for (const char32_t c : leftOut.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            if (!g_toldLeftOut.contains(path + QLatin1Char('\n') + one)) {
                g_toldLeftOut.insert(path + QLatin1Char('\n') + one);
                chars += one;
            }
        }
    }
    if (chars.isEmpty())
        return;
    TellOnWindowThread([path, chars] {
        platform::messageBox(GetMainWindow(), OneLine::LeftOutOfFile(QDir::toNativeSeparators(path), chars),
                             QStringLiteral("Warning"), platform::MB_OK | int(platform::MB_ICONWARNING));
    });
}
} // namespace

CTextFile::CTextFile(const QString& strPath, bool bQuiet)
    : m_bQuiet(bQuiet), m_strPath(strPath)
{
}

CTextFile::CTextFile(int nKind)
    : m_strPath(platform::dataFilePath(FileName(nKind)))
{
}

QString CTextFile::FileName(int nKind)
{
    const KindInfo* k = findKind(nKind);
    return k ? QString::fromLatin1(k->fileName) : QString();
}

QString CTextFile::ContentsText(int nKind)
{
    const KindInfo* k = findKind(nKind);
    return k ? QString::fromLatin1(k->contents) : QString();
}

bool CTextFile::HasWarningLines(int nKind)
{
    const KindInfo* k = findKind(nKind);
    return k && k->warning;
}

bool CTextFile::Exists() const
{
    return ::access(QFile::encodeName(m_strPath).constData(), R_OK) == 0;
}

void CTextFile::ReportError(const QString& strFirst, const QString& strSecond)
{
    if (m_bQuiet)
        return;
    platform::Prompter::instance().messageBox(GetMainWindow(), strFirst + QLatin1Char(' ') + strSecond,
                                              QStringLiteral("Error"), int(platform::MB_OK) | platform::MB_ICONERROR);
}

void CTextFile::Fail(const QString& strFirst, const QString& strDescription)
{
    m_bOk = false;
    m_strLastError = strDescription;
    m_strFailedFirst = strFirst;
    // A failed write is told by the kept writes, once for the file.
    if (!m_bWriting)
        ReportError(strFirst, strDescription);
}

namespace {
void noteKnown(const QString& path);
} // namespace

void CTextFile::ReadLines(QStringList& lines)
{
    lines.clear();
    m_bOk = false;

    QFile file(m_strPath);
    bool opened = false;
    QString why;
    // Transient open failures get a few more tries; files are replaced by an
    // atomic rename, so a reader never has to wait for a writer here. A name
    // that is no file (a pipe, a device) is refused at once.
    for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt) {
        opened = platform::openRegularFile(file, &why);
        if (!opened && !platform::notAFileReason(m_strPath).isEmpty())
            break;
    }
    if (!opened) {
        Fail(QStringLiteral("Error opening %1 -").arg(m_strPath), why);
        return;
    }

    QByteArray block(kReadBlock, Qt::Uninitialized);
    QByteArray line;  // grows with the longest line: no line is too long
    bool afterCr = false;
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) {
            Fail(QStringLiteral("Error reading from %1 -").arg(m_strPath), file.errorString());
            return;
        }
        if (got == 0)
            break;
        const char* p = block.constData();
        qsizetype start = 0;
        for (qsizetype i = 0; i < got; ++i) {
            const char c = p[i];
            if (c == '\r' || c == '\n') {
                // The LF of a CR LF pair belongs to the line the CR ended.
                if (!(c == '\n' && afterCr && i == start && line.isEmpty())) {
                    line.append(p + start, i - start);
                    lines.append(QString::fromLatin1(line));
                }
                line.clear();
                start = i + 1;
                afterCr = c == '\r';
            } else {
                afterCr = false;
            }
        }
        line.append(p + start, got - start);
    }
    if (!line.isEmpty())
        lines.append(QString::fromLatin1(line));
    DecodeUtf8WhenValid(lines);
    m_bOk = true;
    noteKnown(m_strPath);
}

namespace {
// What could not be written to a file, as its bytes go there: a later
// append goes after it, in the same way (replacing the file or not).
struct KeptText {
    QString text;
    bool append;
    // No file was there when the write failed (its folder could not be
    // reached): one found there later was never read here, and what is kept
    // (a start's defaults, say) must not replace it.
    bool absent = false;
    bool toldFound = false;
};

// Files are written from more than one thread.
QMutex g_keptMutex;

QHash<QString, KeptText>& keptTexts()
{
    static QHash<QString, KeptText> kept;
    return kept;
}

std::optional<KeptText> keptText(const QString& path)
{
    const QMutexLocker lock(&g_keptMutex);
    const auto it = keptTexts().constFind(path);
    return it == keptTexts().constEnd() ? std::nullopt : std::optional<KeptText>(*it);
}

// Files read or written here this run: one of them found again after its
// folder was out of reach is the one the program knows.
QSet<QString>& knownFiles()
{
    static QSet<QString> known;
    return known;
}

void noteKnown(const QString& path)
{
    const QMutexLocker lock(&g_keptMutex);
    knownFiles().insert(path);
}

bool isKnown(const QString& path)
{
    const QMutexLocker lock(&g_keptMutex);
    return knownFiles().contains(path);
}

void keepText(const QString& path, const KeptText& text)
{
    const QMutexLocker lock(&g_keptMutex);
    keptTexts().insert(path, text);
}

void forgetText(const QString& path)
{
    const QMutexLocker lock(&g_keptMutex);
    keptTexts().remove(path);
}

// One lock for each file written: never freed, as few files are written.
QMutex* writeLock(const QString& path)
{
    static QMutex locksMutex;
    static QHash<QString, QMutex*> locks;
    const QMutexLocker lock(&locksMutex);
    QMutex*& one = locks[path];
    if (!one)
        one = new QMutex;
    return one;
}

CTextFile::KeptWriteListener g_keptWriteListener = nullptr;

// A kept text that replaced the file is what the file holds now.
void tellKeptWent(const QString& path, const KeptText& kept)
{
    if (kept.append || !g_keptWriteListener)
        return;
    const CTextFile::KeptWriteListener listener = g_keptWriteListener;
    const QStringList lines = kept.text.split(QStringLiteral("\r\n"));
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, [listener, path, lines] { listener(path, lines); }, Qt::QueuedConnection);
    else
        listener(path, lines);
}
} // namespace

void CTextFile::SetKeptWriteListener(KeptWriteListener pfnListener)
{
    g_keptWriteListener = pfnListener;
}

void CTextFile::ForgetKept(const QString& strPath)
{
    {
        QMutexLocker lockFile(writeLock(strPath));
        forgetText(strPath);
    }
    CPendingWrites::Written(strPath);
}

void CTextFile::WriteLines(const QStringList& lines, bool bAppend)
{
    // Lines are joined here as the file holds them, so that what was kept
    // and what follows it join exactly as two writes would have.
    QString text = lines.join(QStringLiteral("\r\n"));
    const QString leftOut = OneLine::Unkeepable(text);
    if (!leftOut.isEmpty())
        text = OneLine::Kept(text, nullptr);
    // A file saved on a writer thread while the window's thread tries its
    // kept text again: one at a time, or the kept text would go in twice.
    // Not held over a box: its event loop may write the same file.
    QMutexLocker lockFile(writeLock(m_strPath));
    bool append = bAppend;
    if (bAppend) {
        if (const std::optional<KeptText> kept = keptText(m_strPath)) {
            // Looked up here, not in the kept writes: from a writer thread
            // those hear of a failure only when the window's thread gets to it.
            text.prepend(kept->text);
            append = kept->append;
        }
    }
    m_bWriting = true;
    WriteNow(text, append);
    m_bWriting = false;
    if (m_bRefused) {
        // Whatever command writes, and by whatever name: a file the program
        // said it leaves as it is is not written, and nothing is kept to be
        // written over it later.
        lockFile.unlock();
        if (!m_bQuiet)
            TellOnWindowThread([refusal = m_strLastError] {
                platform::messageBox(GetMainWindow(), refusal, QStringLiteral("Error"),
                                     platform::MB_OK | int(platform::MB_ICONERROR));
            });
        return;
    }
    if (!leftOut.isEmpty())
        TellLeftOut(m_strPath, leftOut);
    if (!bAppend)
        forgetText(m_strPath);
    if (m_bOk) {
        noteKnown(m_strPath);
        forgetText(m_strPath);
        lockFile.unlock();
        CPendingWrites::Written(m_strPath);
        return;
    }
    keepText(m_strPath, KeptText{text, append, !append && !QFileInfo::exists(m_strPath) && !isKnown(m_strPath)});
    lockFile.unlock();
    const QString path = m_strPath;
    CPendingWrites::Keep(
        path,
        [path](QString* why) {
            QMutexLocker lockFile(writeLock(path));
            const std::optional<KeptText> kept = keptText(path);
            if (!kept)
                return true;
            if (kept->absent && QFileInfo::exists(path)) {
                const QString found = QStringLiteral("a file was found there that this program did not read "
                                                     "when it started; it is left as it is");
                if (why)
                    *why = found;
                if (!kept->toldFound) {
                    keepText(path, KeptText{kept->text, kept->append, true, true});
                    lockFile.unlock();
                    platform::messageBox(GetMainWindow(),
                                         QStringLiteral("\"%1\" was not written: %2.")
                                             .arg(QDir::toNativeSeparators(path), found),
                                         QStringLiteral("Error"), platform::MB_OK | int(platform::MB_ICONERROR));
                }
                return false;
            }
            CTextFile again(path, true);
            again.m_bWriting = true;
            again.WriteNow(kept->text, kept->append);
            if (again.IsOk()) {
                noteKnown(path);
                forgetText(path);
                lockFile.unlock();
                tellKeptWent(path, *kept);
                return true;
            }
            if (why)
                *why = again.GetLastError();
            return false;
        },
        m_strLastError, !m_bQuiet, m_strFailedFirst);
}

void CTextFile::WriteNow(const QString& text, bool bAppend)
{
    m_bOk = false;
    m_bRefused = false;
    const QByteArray bytes = text.toLatin1();
    // New content replaces the file in one rename, an addition goes at its
    // end: either way a failed write leaves the old file as it was.
    if (bAppend && QFile::exists(m_strPath)) {
        // Only what is added is written: the time of a save does not grow
        // with the file, and what the file held is never written again.
        QString why;
        platform::AppendFailure failure = platform::AppendFailure::None;
        if (!platform::appendToRegularFile(m_strPath, bytes, &why, &failure)) {
            if (failure == platform::AppendFailure::Refused)
                Refuse(why);
            else if (failure == platform::AppendFailure::NotWritten)
                Fail(QStringLiteral("Error writing %1 bytes to %2 -").arg(bytes.size()).arg(m_strPath), why);
            else
                Fail(QStringLiteral("Error creating %1").arg(m_strPath), why);
            return;
        }
        m_bOk = true;
        return;
    }
    platform::FileForWriting opened;
    QString why;
    if (!platform::openForWriting(m_strPath, platform::WriteWay::Replace, opened, &why, bytes)) {
        if (opened.refused)
            Refuse(why);
        else
            Fail(QStringLiteral("Error creating %1").arg(m_strPath), why);
        return;
    }
    QSaveFile& file = *opened.replacement;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        // A short write is taken without the system's reason; writing the
        // rest gets it ("No space left on device").
        if (written > 0)
            file.write(bytes.mid(written));
        Fail(QStringLiteral("Error writing %1 bytes to %2 -").arg(bytes.size()).arg(m_strPath), file.errorString());
        file.cancelWriting();
        return;
    }
    // A short file sits in the device's buffer until here, and commit() would
    // rename a truncated copy over the old file when this last write fails.
    if (!file.flush()) {
        // The same for bytes the device held: the second try of the rest
        // gets the system's reason.
        file.flush();
        Fail(QStringLiteral("Error writing %1 bytes to %2 -").arg(bytes.size()).arg(m_strPath), file.errorString());
        file.cancelWriting();
        return;
    }
    if (!file.commit()) {
        Fail(QStringLiteral("Error writing %1 bytes to %2 -").arg(bytes.size()).arg(m_strPath), file.errorString());
        return;
    }
    m_bOk = true;
}

void CTextFile::Refuse(const QString& strRefusal)
{
    m_bOk = false;
    m_bRefused = true;
    m_strLastError = strRefusal;
}

void CTextFile::AddHeader(QStringList& lines, int nKind)
{
    if (nKind == 9)
        return;
    const QString rule = RuleLine();
    const CVersionInfo version;
    QStringList head;
    head << rule << QStringLiteral("#")
         << QStringLiteral("#   %1 by %2").arg(version.GetProductName(), version.GetCompanyName())
         << QStringLiteral("#") << QStringLiteral("#   Contents ..: ") + ContentsText(nKind)
         << QStringLiteral("#   Created ...: ") + currentTimeText() << QStringLiteral("#");
    if (HasWarningLines(nKind))
        head << QStringLiteral("#   The contents of this file must not be changed if the")
             << QStringLiteral("#   program is to operate correctly. To avoid problems,")
             << QStringLiteral("#   please do NOT edit this file.") << QStringLiteral("#");
    head << rule << QStringLiteral("#");
    lines = head + lines;
    lines << QStringLiteral("#") << rule << QStringLiteral("#@filetype=%1").arg(nKind);
}

// A test's fresh start is a new run: no file read or written before it.
void forgetKnownFilesForTesting()
{
    const QMutexLocker lock(&g_keptMutex);
    knownFiles().clear();
    keptTexts().clear();
    const QMutexLocker told(&g_leftOutMutex);
    g_toldLeftOut.clear();
    platform::RefusedFiles::Clear();
}
