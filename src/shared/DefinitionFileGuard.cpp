#include "shared/DefinitionFileGuard.h"

#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "shared/MainWindow.h"
#include "shared/PendingWrites.h"
#include "shared/TextFile.h"
#include "shared/ui/OneLineField.h"

#include <QDir>
#include <QFileInfo>
#include <QMultiHash>
#include <QMainWindow>
#include <QStatusBar>

#include <iterator>
#include <utility>

namespace {
QString withArticle(const QString& noun)
{
    const bool vowel = !noun.isEmpty() && QStringLiteral("aeiou").contains(noun.front());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}
} // namespace

CDefinitionFileGuard::CDefinitionFileGuard(int nKind, QString strNoun, std::initializer_list<int> recordCodes,
                                           KindContents pfnKindContents, bool bCutShortRefused)
    : CDefinitionFileGuard(nKind, std::move(strNoun), recordCodes, pfnKindContents, bCutShortRefused, Layout())
{
}

CDefinitionFileGuard::CDefinitionFileGuard(int nKind, QString strNoun, std::initializer_list<int> recordCodes,
                                           KindContents pfnKindContents, bool bCutShortRefused, Layout layout)
    : m_nKind(nKind), m_strNoun(std::move(strNoun)), m_recordCodes(recordCodes), m_pfnKindContents(pfnKindContents),
      m_bCutShortRefused(bCutShortRefused), m_layout(std::move(layout))
{
}

namespace {
// The guards by the files they look after: a write kept and gone in later
// reaches every guard of its file.
QMultiHash<QString, const CDefinitionFileGuard*>& watchers()
{
    // Never destroyed: guards that live as long as the program leave it
    // at its very end.
    static auto* guards = new QMultiHash<QString, const CDefinitionFileGuard*>;
    return *guards;
}

QString watchKey(const QString& strPath)
{
    return QDir::cleanPath(QFileInfo(strPath).absoluteFilePath());
}
} // namespace

CDefinitionFileGuard::~CDefinitionFileGuard()
{
    Unwatch();
}

void CDefinitionFileGuard::Watch(const QString& strPath) const
{
    static const bool listening = [] {
        CTextFile::SetKeptWriteListener(&CDefinitionFileGuard::OnKeptWrite);
        return true;
    }();
    (void)listening;
    const QString key = watchKey(strPath);
    if (!watchers().contains(key, this)) {
        Unwatch();
        watchers().insert(key, this);
    }
}

void CDefinitionFileGuard::Unwatch() const
{
    for (auto it = watchers().begin(); it != watchers().end();)
        it = it.value() == this ? watchers().erase(it) : std::next(it);
}

void CDefinitionFileGuard::OnKeptWrite(const QString& strPath, const QStringList& lines)
{
    for (const CDefinitionFileGuard* guard : watchers().values(watchKey(strPath))) {
        guard->NoteWritten();
        guard->NoteBase(lines);
    }
}

bool CDefinitionFileGuard::Recognises(const QStringList& lines, QString* pstrReason) const
{
    auto refuse = [pstrReason](const QString& reason) {
        if (pstrReason)
            *pstrReason = reason;
        return false;
    };
    static const QString kFileType = QStringLiteral("#@filetype=");
    bool banner = false;
    bool text = false;
    int records = 0, recordLines = 0;
    // A record line after the last terminator: the file ends inside a record.
    bool open = false;
    for (const QString& line : lines) {
        if (line.startsWith(kFileType)) {
            bool ok = false;
            const int kind = line.mid(kFileType.size()).trimmed().toInt(&ok);
            if (ok && kind != m_nKind && !m_layout.sameRecords.contains(kind)) {
                const QString contents = m_pfnKindContents ? m_pfnKindContents(kind) : QString();
                return refuse(contents.isEmpty() ? QStringLiteral("it is a definitions file of another kind (%1)").arg(kind)
                                                 : QStringLiteral("it holds %1").arg(contents.toLower()));
            }
            banner = banner || ok;
            continue;
        }
        if (line == m_layout.recordEnd) {
            ++records;
            open = false;
            continue;
        }
        text = text || (!line.startsWith(QLatin1Char('#')) && !line.trimmed().isEmpty());
        const bool code = line.size() >= 3 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit() &&
                          (line.size() == 3 || line[3] == QLatin1Char(' '));
        if (code && m_recordCodes.contains(line.left(3).toInt())) {
            ++recordLines;
            open = true;
        }
    }
    // Records of some other tagged-line file share the form, not the codes.
    if ((records == 0 && !banner && (m_layout.banner || text)) || (records > 0 && recordLines == 0))
        return refuse(QStringLiteral("it holds no %1s").arg(m_strNoun));
    if (open && m_bCutShortRefused)
        return refuse(QStringLiteral("it ends inside %1, so it was cut short").arg(withArticle(m_strNoun)));
    return true;
}

CDefinitionFileGuard::Result CDefinitionFileGuard::Read(const QString& strPath, QStringList& lines,
                                                        QString* pstrReason) const
{
    if (!QFileInfo::exists(strPath))
        return Result::kMissing;
    CTextFile file(strPath, false);
    file.ReadLines(lines);
    if (!file.IsOk()) {
        if (pstrReason)
            pstrReason->clear();
        return Result::kRefused;
    }
    return Recognises(lines, pstrReason) ? Result::kRead : Result::kRefused;
}

CDefinitionFileGuard::Result CDefinitionFileGuard::ReadDefault(const QString& strPath, QStringList& lines,
                                                               QStringList* pUnread)
{
    Watch(strPath);
    m_bUnread = false;
    m_bToldUnsaved = false;
    m_baseRecords.clear();
    const Result result = ReadDefaultLines(strPath, lines, pUnread);
    if (result == Result::kRead)
        m_baseRecords = RecordsOfFile(lines);
    return result;
}

CDefinitionFileGuard::Result CDefinitionFileGuard::ReadDefaultLines(const QString& strPath, QStringList& lines,
                                                                    QStringList* pUnread)
{
    // A file of nothing but blanks holds nothing that saving could lose.
    if (QByteArray bytes; platform::readRegularFile(strPath, &bytes) && bytes.trimmed().isEmpty())
        return Result::kMissing;
    if (!pUnread) {
        QString reason;
        const Result result = Read(strPath, lines, &reason);
        if (result != Result::kRefused)
            return result;
        m_bUnread = true;
        if (!reason.isEmpty())
            TellNotLoaded(strPath, reason);
        return result;
    }
    if (!QFileInfo::exists(strPath))
        return Result::kMissing;
    // Quiet: the caller tells every file the start could not read at once.
    CTextFile file(strPath, true);
    file.ReadLines(lines);
    QString reason;
    if (!file.IsOk()) {
        pUnread->append(QStringLiteral("\"%1\" could not be read: %2.")
                            .arg(QDir::toNativeSeparators(strPath), file.GetLastError()));
    } else if (!Recognises(lines, &reason)) {
        pUnread->append(NotThisKind(strPath, reason));
    } else {
        return Result::kRead;
    }
    lines.clear();
    m_bUnread = true;
    return Result::kRefused;
}

void CDefinitionFileGuard::TellUnread(const QStringList& unread, QWidget* pParent)
{
    if (unread.isEmpty())
        return;
    const QString nothing = unread.size() == 1 ? QStringLiteral("Nothing was loaded.")
                                               : QStringLiteral("Nothing was loaded from these files.");
    platform::messageBox(pParent ? pParent : GetMainWindow(), unread.join(QLatin1Char('\n')) + QLatin1Char('\n') + nothing,
                         QStringLiteral("Error"), platform::MB_OK | int(platform::MB_ICONERROR));
}

namespace {
bool g_bClosing = false;
} // namespace

void CDefinitionFileGuard::SetClosing(bool bClosing)
{
    g_bClosing = bClosing;
}

void CDefinitionFileGuard::Tell(const QString& strText, bool bBox)
{
    auto* main = qobject_cast<QMainWindow*>(GetMainWindow());
    if (bBox || g_bClosing || !main)
        platform::messageBox(GetMainWindow(), strText, QStringLiteral("Error"),
                             platform::MB_OK | int(platform::MB_ICONERROR));
    else
        main->statusBar()->showMessage(strText);
}

bool CDefinitionFileGuard::IsRefusing(const QString& strPath) const
{
    return m_bUnread && QFileInfo::exists(strPath);
}

bool CDefinitionFileGuard::MaySave(const QString& strPath, bool bBoxEveryTime) const
{
    if (!IsRefusing(strPath))
        return true;
    const QString text = QStringLiteral("The %1s were not saved: \"%2\" could not be read when the program "
                                        "started, and saving would replace the %1s it holds.")
                             .arg(m_strNoun, QDir::toNativeSeparators(strPath));
    KeepRefused(strPath, text);
    if (g_bClosing)
        return false;
    Tell(m_strKeepElsewhere.isEmpty() ? text : text + QLatin1Char('\n') + m_strKeepElsewhere,
         bBoxEveryTime || !m_bToldUnsaved);
    m_bToldUnsaved = true;
    return false;
}

void CDefinitionFileGuard::KeepRefused(const QString& strPath, const QString& strRefusal)
{
    // Nothing goes over the file; what could not be saved is named as lost
    // at closing with every other file closing cannot write, unless a save
    // writes the file before (the operator took the unreadable one away).
    const QString why = QStringLiteral("it could not be read when the program started");
    CPendingWrites::Keep(
        strPath,
        [why](QString* pstrWhy) {
            if (pstrWhy)
                *pstrWhy = why;
            return false;
        },
        why, false, QString(), [strRefusal](const QString&) {
            return strRefusal + QLatin1Char('\n') + QStringLiteral("What was not saved is lost when the program ends.");
        });
}

void CDefinitionFileGuard::NoteWritten() const
{
    // The file there now is the one just written, not the one that could
    // not be read.
    m_bUnread = false;
    m_bBehind = false;
    m_bToldBehind = false;
}

bool CDefinitionFileGuard::WriteDefault(const QString& strPath, const QStringList& lines, bool bBoxEveryTime) const
{
    Watch(strPath);
    // Quiet: one box says what failed and what becomes of the changes.
    CTextFile file(strPath, true);
    file.WriteLines(lines, false);
    if (file.IsOk()) {
        NoteWritten();
        return true;
    }
    // The text file keeps the lines and tries them again; closing tells
    // their loss with every other file it cannot write.
    const QString noun = m_strNoun;
    auto what = [noun, strPath](const QString& why) {
        return QStringLiteral("The %1s were not saved: \"%2\" could not be written (%3).")
            .arg(noun, QDir::toNativeSeparators(strPath), why);
    };
    CPendingWrites::SetLostText(strPath, [what](const QString& why) {
        return what(why) + QLatin1Char('\n') + QStringLiteral("What was not saved is lost when the program ends.");
    });
    m_bBehind = true;
    if (g_bClosing)
        return false;
    // Marked told before the box: a save it sets off (a focus change) must
    // not show a second one under it.
    const bool box = bBoxEveryTime || !m_bToldBehind;
    m_bToldBehind = true;
    Tell(what(file.GetLastError()) + QLatin1Char('\n') +
             QStringLiteral("They are kept and saved again at the next change and when the program closes."),
         box);
    return false;
}

QString CDefinitionFileGuard::NotThisKind(const QString& strPath, const QString& strReason) const
{
    const QString noun = m_layout.fileNoun.isEmpty() ? m_strNoun : m_layout.fileNoun;
    return QStringLiteral("\"%1\" is not %2 definitions file: %3.")
        .arg(QDir::toNativeSeparators(strPath), withArticle(noun), strReason);
}

void CDefinitionFileGuard::TellNotLoaded(const QString& strPath, const QString& strReason, QWidget* pParent) const
{
    TellUnread({NotThisKind(strPath, strReason)}, pParent);
}

QStringList CDefinitionFileGuard::Records(const QStringList& lines, const QString& strEnd)
{
    QStringList records;
    QStringList current;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // As the file keeps it: what it cannot keep, read from an editor's
        // UTF-8, is no change another copy made.
        current << OneLine::Kept(line, nullptr);
        if (line == strEnd) {
            records << current.join(QLatin1Char('\n'));
            current.clear();
        }
    }
    return records;
}

QStringList CDefinitionFileGuard::Merged(const QStringList& base, const QStringList& theirs, const QStringList& ours)
{
    auto without = [](QStringList from, const QStringList& gone) {
        for (const QString& record : gone)
            from.removeOne(record);
        return from;
    };
    const QStringList added = without(theirs, base);
    const QStringList removed = without(base, theirs);
    QStringList merged = without(ours, removed);
    for (const QString& record : added)
        if (!merged.contains(record))
            merged << record;
    return merged;
}

QStringList CDefinitionFileGuard::RecordsOfFile(const QStringList& lines) const
{
    return Records(m_layout.rewritten ? m_layout.rewritten(lines) : lines, m_layout.recordEnd);
}

void CDefinitionFileGuard::NoteBase(const QStringList& lines) const
{
    m_baseRecords = Records(lines, m_layout.recordEnd);
}

bool CDefinitionFileGuard::TakeInOthers(const QString& strPath, QStringList& lines) const
{
    Watch(strPath);
    if (m_bUnread || !QFileInfo::exists(strPath))
        return false;
    QStringList current;
    CTextFile file(strPath, true);
    file.ReadLines(current);
    if (!file.IsOk() || !Recognises(current))
        return false;
    const QStringList theirs = RecordsOfFile(current);
    if (theirs == m_baseRecords)
        return false;
    const QStringList ours = Records(lines, m_layout.recordEnd);
    const QStringList merged = Merged(m_baseRecords, theirs, ours);
    // What the other copy wrote is the base from here on.
    m_baseRecords = theirs;
    if (merged == ours)
        return false;
    lines.clear();
    for (const QString& record : merged)
        lines << QStringLiteral("#") << record.split(QLatin1Char('\n'));
    Tell(QStringLiteral("\"%1\" was changed by another copy of the program since it was read here: the %2s it "
                        "added or removed there were taken in with the changes made here.")
             .arg(QDir::toNativeSeparators(strPath), m_strNoun),
         false);
    return true;
}
