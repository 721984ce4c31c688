#pragma once
// The band sets and the scans files: records that end with a line of their
// own, read and compared the same way when another copy of the program may
// have changed the file.
#include "shared/DefinitionFileGuard.h"
#include "shared/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace DefinitionRecords {
// Each record's lines as one text; comment lines left out.
QStringList RecordsEndingWith(const QStringList& lines, const QString& strEnd);
// Lines that hold something while none made a record: not a file of its kind.
bool HoldsTextButNoRecord(const QStringList& lines, int nRecordsRead);
// In a box, or in the main window's status bar when there is one and no box
// is asked for.
void Tell(const QString& strText, bool bBox);

enum class Before { Refused, AsItWas, TookIn };

// Before list is saved over strPath: a file not read at start is never
// replaced (the refusal is said and named at closing), and what another copy
// saved there since it was read (base) is taken in and said. strWhat names
// the records ("band sets"); recordsOf gives a list's records.
template <class List, class RecordsOf>
Before ReadyToSave(List& list, const QString& strPath, bool bUnread, QStringList& base, const QString& strWhat,
                   RecordsOf recordsOf)
{
    const QString shown = QDir::toNativeSeparators(strPath);
    if (bUnread && QFileInfo::exists(strPath)) {
        const QString refusal = QStringLiteral("The %1 were not saved: \"%2\" could not be read when the program "
                                               "started, and saving would replace the %1 it holds.")
                                    .arg(strWhat, shown);
        CDefinitionFileGuard::KeepRefused(strPath, refusal);
        Tell(refusal, true);
        return Before::Refused;
    }
    CTextFile file(strPath, true);
    if (bUnread || !file.Exists())
        return Before::AsItWas;
    QStringList lines;
    file.ReadLines(lines);
    List current;
    current.ParseLines(lines);
    const QStringList theirs = recordsOf(current);
    if (!file.IsOk() || HoldsTextButNoRecord(lines, current.GetCount()) || theirs == base)
        return Before::AsItWas;
    const QStringList ours = recordsOf(list);
    const QStringList merged = CDefinitionFileGuard::Merged(base, theirs, ours);
    base = theirs;
    if (merged == ours)
        return Before::AsItWas;
    list.ParseLines(merged.join(QLatin1Char('\n')).split(QLatin1Char('\n')));
    Tell(QStringLiteral("\"%1\" was changed by another copy of the program since it was read here: the %2 it "
                        "added or removed there were taken in with the changes made here.")
             .arg(shown, strWhat),
         false);
    return Before::TookIn;
}
} // namespace DefinitionRecords
