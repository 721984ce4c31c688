#include "shared/DefinitionFileGuard.h"

#include "platform/Prompter.h"
#include "platform/RefusedFiles.h"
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
#include <optional>
#include <utility>

namespace {
QString withArticle(const QString& noun)
{
    const bool vowel = !noun.isEmpty() && QStringLiteral("aeiou").contains(noun.front());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
}
} // namespace

CDefinitionFileGuard::CDefinitionFileGuard(int nKind, QString strNoun, std::initializer_list<int> recordCodes,
                                           KindContents pfnKindContents)
    : CDefinitionFileGuard(nKind, std::move(strNoun), recordCodes, pfnKindContents, Layout())
{
}

CDefinitionFileGuard::CDefinitionFileGuard(int nKind, QString strNoun, std::initializer_list<int> recordCodes,
                                           KindContents pfnKindContents, Layout layout)
    : m_nKind(nKind), m_strNoun(std::move(strNoun)), m_recordCodes(recordCodes), m_pfnKindContents(pfnKindContents),
      m_layout(std::move(layout))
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
            continue;
        }
        text = text || (!line.startsWith(QLatin1Char('#')) && !line.trimmed().isEmpty());
        const bool code = line.size() >= 3 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit() &&
                          (line.size() == 3 || line[3] == QLatin1Char(' '));
        if (code && m_recordCodes.contains(line.left(3).toInt()))
            ++recordLines;
    }
    // Records of some other tagged-line file share the form, not the codes.
    // Cut inside its first record, a file of the kind keeps none of its
    // records, but still the banner the program wrote for it: it is one of
    // ours, damaged, not a file of another kind.
    if ((records == 0 && !banner && (m_layout.banner || text) && !HoldsOwnBanner(lines)) ||
        (records > 0 && recordLines == 0))
        return refuse(QStringLiteral("it holds no %1s").arg(m_strNoun));
    return true;
}

bool CDefinitionFileGuard::HoldsOwnBanner(const QStringList& lines) const
{
    const QString contents = m_pfnKindContents ? m_pfnKindContents(m_nKind) : QString();
    return !contents.isEmpty() && lines.contains(QStringLiteral("#   Contents ..: ") + contents);
}

namespace {
QString ordinal(int n)
{
    const int tens = n % 100;
    const int units = n % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                         : units == 1              ? "st"
                         : units == 2              ? "nd"
                         : units == 3              ? "rd"
                                                   : "th";
    return QString::number(n) + QLatin1String(suffix);
}

// One record being read: where it begins and has got to, the codes it holds
// so far, and its title once its title line came.
struct OpenRecord {
    bool open = false;
    int nFirst = 0;  // lines from 1
    int nLast = 0;
    QList<int> codes;
    std::optional<QString> title;
    // The first of its lines cut short, and how.
    int nCut = 0;
    QString cut;

    void Take(int nLine)
    {
        if (!open)
            nFirst = nLine;
        open = true;
        nLast = nLine;
    }
    // "the 4th macro" or "the 4th macro, "Station info"".
    QString Name(int nPlace, const QString& strNoun) const
    {
        const QString name = QStringLiteral("the %1 %2").arg(ordinal(nPlace), strNoun);
        return title ? name + QStringLiteral(", \"%1\"").arg(*title) : name;
    }
    // "the 4th macro, "Station info", begins at line 58 and stops at line
    // 61 with no end line "-@-"".
    QString Stops(int nPlace, const QString& strNoun, const QString& strEnd) const
    {
        // In one pass: a title may hold "%1".
        return QStringLiteral("%1%2 begins at line %3 and stops at line %4 with no end line \"%5\"")
            .arg(Name(nPlace, strNoun), title ? QStringLiteral(",") : QString(), QString::number(nFirst),
                 QString::number(nLast), strEnd);
    }
};
} // namespace

QString CDefinitionFileGuard::Damage(const QStringList& lines) const
{
    static const QString kFileType = QStringLiteral("#@filetype=");
    const QString& end = m_layout.recordEnd;
    const QString& innerEnd = m_layout.innerEnd;
    const QString& innerNoun = m_layout.innerNoun;
    OpenRecord record, inner;
    int records = 0, inners = 0;
    // The closing lines after the last record: the file's kind, or the
    // layout's closing line.
    bool closed = false;
    // A last line that is the start of a record's code ("10" of "101 0"):
    // the file was cut inside the first line of a record.
    int partial = 0;
    auto startsCode = [this](const QString& line) {
        if (line.isEmpty() || line.size() > 2)
            return false;
        for (QChar ch : line)
            if (!ch.isDigit())
                return false;
        const auto starts = [&line](const QList<int>& codes) {
            for (int code : codes)
                if (QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')).startsWith(line))
                    return true;
            return false;
        };
        return starts(m_recordCodes) || starts(m_layout.otherCodes) || starts(m_layout.innerCodes);
    };
    auto follows = [](const QString& strNoun, int nLine) {
        return QStringLiteral(": the lines of the next %1 follow it from line %2").arg(strNoun, QString::number(nLine));
    };
    auto within = [&] {
        return QStringLiteral("in %1, which begins at line %2, ")
            .arg(record.Name(records + 1, m_strNoun), QString::number(record.nFirst));
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int n = i + 1;
        if (!line.trimmed().isEmpty())
            partial = 0;
        if (line.startsWith(QLatin1Char('#'))) {
            closed = closed || line.startsWith(kFileType) ||
                     (!m_layout.closingLine.isEmpty() && line == m_layout.closingLine);
            continue;
        }
        if (line == end) {
            if (record.nCut && record.nCut == record.nFirst)
                return QStringLiteral("%1 is cut short at line %2, where it begins: it %3")
                    .arg(record.Name(records + 1, m_strNoun), QString::number(record.nCut), record.cut);
            if (record.nCut)
                return QStringLiteral("%1, which begins at line %2, is cut short at line %3: it %4")
                    .arg(record.Name(records + 1, m_strNoun), QString::number(record.nFirst),
                         QString::number(record.nCut), record.cut);
            if (inner.open)
                return within() + inner.Stops(inners + 1, innerNoun, innerEnd) +
                       QStringLiteral(" before the %1's end line at line %2").arg(m_strNoun, QString::number(n));
            ++records;
            inners = 0;
            record = OpenRecord();
            closed = false;
            continue;
        }
        if (!innerEnd.isEmpty() && line == innerEnd) {
            record.Take(n);
            inner = OpenRecord();
            ++inners;
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        if (m_layout.cutLine && !record.nCut) {
            if (const QString cut = m_layout.cutLine(line); !cut.isEmpty()) {
                record.Take(n);
                record.nCut = n;
                record.cut = cut;
            }
        }
        const bool code = line.size() >= 3 && line[0].isDigit() && line[1].isDigit() && line[2].isDigit() &&
                          (line.size() == 3 || line[3] == QLatin1Char(' '));
        const int c = code ? line.left(3).toInt() : -1;
        if (!code || (!m_recordCodes.contains(c) && !m_layout.otherCodes.contains(c))) {
            // A stray line costs only itself; inside a record it is as far
            // as the record got (an end line cut to "-@").
            if (record.open)
                record.nLast = n;
            else if (startsCode(line))
                partial = n;
            continue;
        }
        const QString value = line.mid(4);
        if (m_layout.cutValue && !record.nCut) {
            if (const QString cut = m_layout.cutValue(c, value); !cut.isEmpty()) {
                record.nCut = n;
                record.cut = cut;
            }
        }
        if (m_layout.innerCodes.contains(c)) {
            if (inner.open && inner.codes.contains(c))
                return within() + inner.Stops(inners + 1, innerNoun, innerEnd) + follows(innerNoun, n);
            inner.Take(n);
            inner.codes << c;
            if (c == m_layout.innerTitleCode)
                inner.title = value;
        } else {
            if (record.open && record.codes.contains(c) && !m_layout.repeatedCodes.contains(c))
                return record.Stops(records + 1, m_strNoun, end) + follows(m_strNoun, n);
            record.codes << c;
            if (c == m_layout.titleCode)
                record.title = value;
        }
        record.Take(n);
    }
    if (partial)
        record.Take(partial);
    if (record.open)
        return QStringLiteral("it ends in the middle of %1, as a file cut short does: %2")
            .arg(withArticle(m_strNoun), record.Stops(records + 1, m_strNoun, end));
    // The program's own files open with a rule of "#" and close with their
    // kind (or their closing line): one whose closing lines are gone lost
    // what came after the last record it still holds.
    const bool closes = m_layout.banner || !m_layout.closingLine.isEmpty();
    const bool ownFile = closes && !lines.isEmpty() && lines.first().size() >= 20 &&
                         lines.first().count(QLatin1Char('#')) == lines.first().size();
    if (ownFile && records > 0 && !closed)
        return QStringLiteral("it ends after its %1 %2 without its closing lines, as a file cut short does: %2s "
                              "after it may be missing")
            .arg(ordinal(records), m_strNoun);
    return {};
}

CDefinitionFileGuard::Result CDefinitionFileGuard::Read(const QString& strPath, QStringList& lines,
                                                        QString* pstrReason) const
{
    m_strDamage.clear();
    if (!QFileInfo::exists(strPath))
        return Result::kMissing;
    CTextFile file(strPath, false);
    file.ReadLines(lines);
    if (!file.IsOk()) {
        if (pstrReason)
            pstrReason->clear();
        return Result::kRefused;
    }
    if (!Recognises(lines, pstrReason))
        return Result::kRefused;
    // A file chosen to load that is damaged is not taken half.
    m_strDamage = Damage(lines);
    if (m_strDamage.isEmpty())
        return Result::kRead;
    RefuseChosen(strPath);
    if (pstrReason)
        *pstrReason = m_strDamage;
    return Result::kRefused;
}

CDefinitionFileGuard::Result CDefinitionFileGuard::ReadDefault(const QString& strPath, QStringList& lines,
                                                               Unread* pUnread, const QString& strWhen)
{
    Watch(strPath);
    m_bUnread = false;
    m_bDamaged = false;
    m_bToldUnsaved = false;
    m_baseRecords.clear();
    const Result result = ReadDefaultLines(strPath, lines, pUnread);
    if (result == Result::kRead)
        m_baseRecords = RecordsOfFile(lines);
    if (result == Result::kRead && !m_bUnread)
        platform::RefusedFiles::ReadWhole(strPath);
    // Not only the saves of this guard leave the file as it is: every write
    // of the program, by any command and any name of the file. Its saves say
    // what every refusal says: when the file was first found so.
    m_strWhen = strWhen;
    if (m_bUnread && QFileInfo::exists(strPath)) {
        if (const QString first = platform::RefusedFiles::Add(strPath, strWhen, RefusalWords(strWhen, m_bDamaged));
            !first.isEmpty())
            m_strWhen = first;
    }
    return result;
}

platform::RefusedFiles::Words CDefinitionFileGuard::RefusalWords(const QString& strWhen, bool bDamaged) const
{
    const QString noun = m_strNoun;
    const QString fileNoun = m_layout.fileNoun.isEmpty() ? m_strNoun : m_layout.fileNoun;
    const int kind = m_nKind;
    const bool banner = m_layout.banner;
    const QString end = m_layout.recordEnd;
    QList<int> kinds = m_layout.sameRecords;
    kinds << kind;
    return [noun, fileNoun, bDamaged, strWhen, banner, end, kinds](
               const QString& strFile, const QString& strReachedBy, const QByteArray& bytes) {
        // Records of the file's own kind are refused in the ordinary save's
        // words; anything else (added at its end, put in its place, or no
        // text at all) says which file it would have gone into.
        bool ownKind = false;
        for (const QByteArray& raw : bytes.split('\n')) {
            const QString line = QString::fromLatin1(raw.endsWith('\r') ? raw.chopped(1) : raw);
            if (banner) {
                static const QString kFileType = QStringLiteral("#@filetype=");
                if (line.startsWith(kFileType) && kinds.contains(line.mid(kFileType.size()).trimmed().toInt()))
                    ownKind = true;
            } else if (line == end) {
                ownKind = true;
            }
        }
        const QString file = QDir::toNativeSeparators(strFile);
        const QString read = bDamaged ? QStringLiteral("could not be read whole") : QStringLiteral("could not be read");
        QString text =
            ownKind ? QStringLiteral("The %1s were not saved: \"%2\" %3 %4, and saving would replace the %1s it "
                                     "holds.")
                          .arg(noun, file, read, strWhen)
                    : QStringLiteral("\"%1\" was not written: it is the %2 definitions file that %3 %4, and the "
                                     "program leaves it as it is.")
                          .arg(file, fileNoun, read, strWhen);
        if (watchKey(strReachedBy) != watchKey(strFile))
            text += QStringLiteral("\n\"%1\" is that file by another name.").arg(QDir::toNativeSeparators(strReachedBy));
        return text + QStringLiteral("\nTo keep what was not saved, save it to another file.");
    };
}

void CDefinitionFileGuard::RefuseChosen(const QString& strPath) const
{
    const QString when = QStringLiteral("when it was chosen to load");
    platform::RefusedFiles::Add(strPath, when, RefusalWords(when, true));
}

CDefinitionFileGuard::Result CDefinitionFileGuard::ReadDefaultLines(const QString& strPath, QStringList& lines,
                                                                    Unread* pUnread)
{
    // A file of nothing but blanks holds nothing that saving could lose.
    if (QByteArray bytes; platform::readRegularFile(strPath, &bytes) && bytes.trimmed().isEmpty())
        return Result::kMissing;
    if (!QFileInfo::exists(strPath))
        return Result::kMissing;
    // Quiet with pUnread: the caller tells every file the start could not
    // read at once.
    CTextFile file(strPath, pUnread != nullptr);
    file.ReadLines(lines);
    QString refusal;
    if (!file.IsOk()) {
        // Without pUnread the text file has told it.
        if (pUnread)
            refusal = QStringLiteral("\"%1\" could not be read: %2.")
                          .arg(QDir::toNativeSeparators(strPath), file.GetLastError());
    } else if (QString reason; !Recognises(lines, &reason)) {
        refusal = NotThisKind(strPath, reason);
    } else if (const QString damage = Damage(lines); !damage.isEmpty()) {
        // What was whole is read and kept; the file stays as it is, so the
        // record it could not read whole is still there when it is put right.
        m_bUnread = true;
        m_bDamaged = true;
        const QString plural = m_strNoun + QLatin1Char('s');
        const QString text = DamagedText(
            strPath, damage,
            QStringLiteral("What could be read of it was loaded. The program leaves the file as it is: changes to "
                           "the %1 are not saved in it until it is moved away.")
                .arg(plural));
        if (pUnread)
            pUnread->damaged << text;
        else
            TellUnread({{}, {text}});
        return Result::kRead;
    } else {
        return Result::kRead;
    }
    lines.clear();
    m_bUnread = true;
    if (refusal.isEmpty())
        return Result::kRefused;
    if (pUnread)
        pUnread->refused << refusal;
    else
        TellUnread({{refusal}, {}});
    return Result::kRefused;
}

void CDefinitionFileGuard::TellUnread(const Unread& unread, QWidget* pParent)
{
    if (unread.isEmpty())
        return;
    QStringList parts;
    if (!unread.refused.isEmpty()) {
        const QString nothing = unread.refused.size() == 1 ? QStringLiteral("Nothing was loaded.")
                                                           : QStringLiteral("Nothing was loaded from these files.");
        parts << unread.refused.join(QLatin1Char('\n')) + QLatin1Char('\n') + nothing;
    }
    parts << unread.damaged;
    platform::messageBox(pParent ? pParent : GetMainWindow(), parts.join(QStringLiteral("\n \n")),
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
    const QString text = QStringLiteral("The %1s were not saved: \"%2\" could not be read%3 %4, and saving "
                                        "would replace the %1s it holds.")
                             .arg(m_strNoun, QDir::toNativeSeparators(strPath),
                                  m_bDamaged ? QStringLiteral(" whole") : QString(), m_strWhen);
    KeepRefused(strPath, text, m_bDamaged, m_strWhen);
    if (g_bClosing)
        return false;
    Tell(m_strKeepElsewhere.isEmpty() ? text : text + QLatin1Char('\n') + m_strKeepElsewhere,
         bBoxEveryTime || !m_bToldUnsaved);
    m_bToldUnsaved = true;
    return false;
}

void CDefinitionFileGuard::KeepRefused(const QString& strPath, const QString& strRefusal, bool bDamaged,
                                       const QString& strWhen)
{
    // Nothing goes over the file; what could not be saved is named as lost
    // at closing with every other file closing cannot write, unless a save
    // writes the file before (the operator took the unreadable one away).
    const QString why = (bDamaged ? QStringLiteral("it could not be read whole ")
                                  : QStringLiteral("it could not be read ")) +
                        strWhen;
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
    m_bDamaged = false;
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
    // Another guard's file under this name: nothing is kept to go over it.
    if (file.IsRefused()) {
        if (!g_bClosing)
            Tell(file.GetLastError(), true);
        return false;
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

QString CDefinitionFileGuard::DamagedText(const QString& strPath, const QString& strWhy,
                                          const QString& strOutcome) const
{
    const QString noun = m_layout.fileNoun.isEmpty() ? m_strNoun : m_layout.fileNoun;
    return QStringLiteral("The %1 definitions file \"%2\" cannot be read whole (%3).\n%4")
        .arg(noun, QDir::toNativeSeparators(strPath), strWhy, strOutcome);
}

void CDefinitionFileGuard::TellNotLoaded(const QString& strPath, const QString& strReason, QWidget* pParent) const
{
    if (!strReason.isEmpty() && strReason == m_strDamage)
        TellDamaged(strPath, strReason, pParent);
    else
        TellUnread({{NotThisKind(strPath, strReason)}, {}}, pParent);
}

void CDefinitionFileGuard::TellDamaged(const QString& strPath, const QString& strWhy, QWidget* pParent) const
{
    RefuseChosen(strPath);
    TellUnread({{}, {DamagedText(strPath, strWhy, QStringLiteral("Nothing was loaded."))}}, pParent);
}

bool CDefinitionFileGuard::CheckWhole(const QString& strPath, QWidget* pParent) const
{
    return CheckChosen(strPath, pParent, false);
}

bool CDefinitionFileGuard::CheckCutShort(const QString& strPath, QWidget* pParent) const
{
    return CheckChosen(strPath, pParent, true);
}

bool CDefinitionFileGuard::CheckChosen(const QString& strPath, QWidget* pParent, bool bOnlyOfTheKind) const
{
    CTextFile file(strPath, true);
    QStringList lines;
    if (file.Exists())
        file.ReadLines(lines);
    const QString damage = Damage(lines);
    if (damage.isEmpty())
        return true;
    if (bOnlyOfTheKind && !Recognises(lines))
        return true;
    TellDamaged(strPath, damage, pParent);
    return false;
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
    // A file damaged since (another copy cut off while writing it) has no
    // records to go by.
    if (!file.IsOk() || !Recognises(current) || !Damage(current).isEmpty())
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
