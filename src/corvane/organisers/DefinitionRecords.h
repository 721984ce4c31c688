#pragma once
// The band sets and the scans files: records that end with a line of their
// own, read and compared the same way when another copy of the program may
// have changed the file.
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
} // namespace DefinitionRecords
