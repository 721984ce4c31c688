#include "brevio/core/LogbookFile.h"

#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "brevio/core/Components.h"
#include "brevio/core/PSK31Settings.h"
#include "shared/PendingWrites.h"
#include "shared/StringEx.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <utility>

QList<CLogbookFile> CLogbookFile::ConfiguredFiles()
{
    const CPSK31Settings& s = CurrentSettings();
    QList<CLogbookFile> files;
    if (s.m_bLogbookEnable1 && !s.m_strLogbookFile1.isEmpty())
        files.append({s.m_strLogbookFile1, s.m_bLogbookInclude1 != 0});
    if (s.m_bLogbookEnable2 && !s.m_strLogbookFile2.isEmpty())
        files.append({s.m_strLogbookFile2, s.m_bLogbookInclude2 != 0});
    return files;
}

QByteArray CLogbookFile::EntryBytes(const QString& strRecord, bool bInclude, const QString& strReceived)
{
    QByteArray out;
    if (bInclude) {
        QString text = strReceived;
        text.remove(QLatin1Char('\r'));
        text.remove(QChar(QChar::ObjectReplacementCharacter));
        // The receive pane shows the digit 0 as a slashed zero: the file
        // gets the digit.
        if (CurrentSettings().m_bRxSlashZero)
            text.replace(QChar(0xD8), QLatin1Char('0'));
        QStringList lines;
        CStringEx(text).Split('\n', lines);
        for (const QString& line : lines)
            out += "# " + line.toLatin1() + "\r\n";
    }
    out += strRecord.toLatin1() + "\r\n\r\n";
    return out;
}

namespace {
// Entries a file could not take yet, in their order: the next entry goes
// after them.
QHash<QString, QByteArray>& keptEntries()
{
    static QHash<QString, QByteArray> kept;
    return kept;
}

// Added at the end of the file in place, under its lock: a logbook program
// that keeps the file open and locked while it writes finds the entry
// after its own, never a new file put in place of the one it writes (its
// lines would go to the old one, lost). A lock held longer than a moment
// leaves the entry unwritten, kept and said. The entry goes in whole or
// not at all.
bool appendNow(const QString& strPath, const QByteArray& entry, QString* pstrError, int nLockWaitMs)
{
    if (!QFileInfo::exists(strPath) && platform::notAFileReason(strPath).isEmpty() &&
        !QFileInfo(strPath).isSymLink())
        return platform::writeFileAtomically(strPath, entry, pstrError);
    // A file cut inside a line (a crash, a full disk) would have the entry
    // glued to its broken last field, and an ADIF reader loses the contact.
    return platform::appendToRegularFile(strPath, entry, pstrError, nullptr, nLockWaitMs,
                                         platform::AppendStart::OnItsOwnLine);
}

void keep(const QString& strPath, const QByteArray& entry, const QString& strWhy)
{
    keptEntries()[strPath] += entry;
    // Told with the file's own error below; tried again and told at closing.
    CPendingWrites::Keep(
        strPath,
        [strPath](QString* why) {
            // Tried again every few seconds: a lock still held is not
            // waited for, the window goes on.
            const QByteArray kept = keptEntries().value(strPath);
            if (kept.isEmpty() || appendNow(strPath, kept, why, 0)) {
                keptEntries().remove(strPath);
                return true;
            }
            return false;
        },
        strWhy, false);
}
} // namespace

bool CLogbookFile::Append(const QString& strPath, const QByteArray& entry, QString* pstrError)
{
    const QByteArray kept = CPendingWrites::IsKept(strPath) ? keptEntries().value(strPath) : QByteArray();
    if (!appendNow(strPath, kept + entry, pstrError, platform::kLockWaitMs))
        return false;
    if (!kept.isEmpty()) {
        keptEntries().remove(strPath);
        CPendingWrites::Written(strPath);
    }
    return true;
}

QList<CLogbookFile> CLogbookFile::AppendToAll(QWidget* pParent, const QList<CLogbookFile>& files,
                                              const QString& strRecord, const QString& strReceived,
                                              const std::function<void(const QString&)>& setMessage, bool bKeep,
                                              bool* pbWritten)
{
    QList<std::pair<QString, QString>> failures;  // the text and its reason
    QList<CLogbookFile> failed;
    for (const CLogbookFile& file : files) {
        setMessage(QStringLiteral("Logbook: ") + file.m_strPath);
        QString reason;
        const QByteArray entry = EntryBytes(strRecord, file.m_bInclude, strReceived);
        if (Append(file.m_strPath, entry, &reason)) {
            if (pbWritten)
                *pbWritten = true;
            setMessage(QStringLiteral("Logbook: updated"));
        } else {
            failed.append(file);
            if (bKeep) {
                keep(file.m_strPath, entry, reason);
                reason += QLatin1Char('\n') + CPendingWrites::KeptText();
            }
            failures.append({QStringLiteral("Logbook error: ") + file.m_strPath, reason});
        }
    }
    if (failures.isEmpty())
        return failed;
    setMessage(failures.last().first);
    // The message pane is hidden with the transmit pane and the next status
    // replaces it: a contact that missed a logbook is told until the
    // operator closes the box.
    for (const auto& [text, reason] : failures)
        platform::errorBox(pParent, text, reason);
    return failed;
}

bool CLogbookFile::AddContact(QWidget* pParent, const QList<CLogbookFile>& files, const QString& strRecord,
                              const QString& strReceived, const std::function<void(const QString&)>& setMessage)
{
    bool written = false;
    if (!CurrentSettings().m_bLogbookConfirm || !PskComponents().runAddToLogfile) {
        AppendToAll(pParent, files, strRecord, strReceived, setMessage, true, &written);
        return written;
    }
    QList<CLogbookFile> left = files;
    QString record = strRecord;
    auto add = [&](const QString& edited) {
        left = AppendToAll(pParent, left, edited, strReceived, setMessage, false, &written);
        return left.isEmpty();
    };
    PskComponents().runAddToLogfile(pParent, record, add);
    return written;
}
