/*
 * Splits the lines of a definitions file into records, tells a file that holds text but no record,
 * and reports messages to the operator.
 */
#include "corvane/organisers/DefinitionRecords.h"

#include "platform/Prompter.h"
#include "shared/MainWindow.h"

#include <QLatin1Char>
#include <QMainWindow>
#include <QStatusBar>

namespace DefinitionRecords {

// Lines starting with '#' are skipped, and a record closes on a line equal to strEnd, which it
// keeps. With END as strEnd, the lines a, #x, b, END, c give one record "a\nb\nEND"; the trailing
// c is never closed and is dropped.
QStringList RecordsEndingWith(const QStringList &lines, const QString &strEnd) {
  QStringList records, current;
  for (const QString &line : lines) {
    if (line.startsWith(QLatin1Char('#')))
      continue;
    current << line;
    if (line == strEnd) {
      records << current.join(QLatin1Char('\n'));
      current.clear();
    }
  }
  return records;
}

bool HoldsTextButNoRecord(const QStringList &lines, int nRecordsRead) {
  if (nRecordsRead > 0)
    return false;
  // Blank lines and comment lines alone count as empty.
  for (const QString &line : lines)
    if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
      return true;
  return false;
}

void Tell(const QString &strText, bool bBox) {
  auto *main = qobject_cast<QMainWindow *>(GetMainWindow());
  if (bBox || !main)
    platform::messageBox(GetMainWindow(), strText, QStringLiteral("Error"),
                         platform::MB_OK | int(platform::MB_ICONERROR));
  else
    main->statusBar()->showMessage(strText);
}

} // namespace DefinitionRecords
