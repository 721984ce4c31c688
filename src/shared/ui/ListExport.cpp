/*
 * Turns a report list into a bordered plain-text table and shows lines in a text viewer. The list
 * constructor reads every column's heading (cut to 255 characters) and format, then every cell,
 * and hands them to BuildTable, which widens each column to its longest text and frames the
 * heading and rows with rules. ShowInNotepad writes the lines, behind a header, into the private
 * temporary folder and opens them with the launcher set by SetViewerLauncher, or with the
 * desktop's default opener while none is set.
 */
#include "shared/ui/ListExport.h"

#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/TextFile.h"
#include "shared/ui/OwnListCtrl.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <algorithm>

namespace {
const QString kSeparator = QStringLiteral(" | ");

// Empty until SetViewerLauncher is called; ShowInNotepad then falls back to the desktop's opener.
CListExport::ViewerLauncher& Launcher()
{
    static CListExport::ViewerLauncher launcher;
    return launcher;
}

QString Blanks(qsizetype n) { return QString(std::max<qsizetype>(0, n), QLatin1Char(' ')); }

QString Cell(const QString& text, qsizetype width, int format)
{
    // Never negative, and a text wider than its column is not cut; centred "ab" in width 7 gives
    // pad 5, two blanks before and three after.
    const qsizetype pad = std::max<qsizetype>(0, width - text.size());
    // Only the low two bits choose the alignment; 3, like 0, aligns left.
    switch (format & 3) {
    case 1: return Blanks(pad) + text + kSeparator;
    case 2: return Blanks(pad / 2) + text + Blanks(pad - pad / 2) + kSeparator;
    default: return text + Blanks(pad) + kSeparator;
    }
}

// A row shorter than the widths gets blank cells and one longer loses its extra cells; formats
// must be at least as long as widths.
QString Line(const QStringList& cells, const QList<qsizetype>& widths, const QList<int>& formats)
{
    QString line = QStringLiteral("| ");
    for (int c = 0; c < widths.size(); ++c)
        line += Cell(c < cells.size() ? cells[c] : QString(), widths[c], formats[c]);
    // Trailing white space goes, so every line ends " |".
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    line.truncate(end);
    return line;
}
} // namespace

CListExport::CListExport(const COwnListCtrl& list)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList headings;
    QList<int> formats;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        headings << list.GetColumnHeading(c).left(255);
        formats << list.GetColumnFormat(c);
    }
    QList<QStringList> rows;
    rows.reserve(list.GetItemCount());
    for (int i = 0; i < list.GetItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < headings.size(); ++c)
            row << list.GetItemText(i, c);
        rows << row;
    }
    QStringList::operator=(BuildTable(headings, formats, rows));
    QApplication::restoreOverrideCursor();
}

CListExport::CListExport(const QStringList& lines) : QStringList(lines) {}

QStringList CListExport::BuildTable(const QStringList& headings, const QList<int>& formats,
                                    const QList<QStringList>& rows)
{
    QList<qsizetype> widths;
    QList<int> fmts;
    for (int c = 0; c < headings.size(); ++c) {
        widths << headings[c].size();
        fmts << (c < formats.size() ? formats[c] : 0);
    }
    // Cells beyond the last heading take no part in the widths.
    for (const QStringList& row : rows)
        for (int c = 0; c < headings.size() && c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());

    QStringList lines;
    // Room for the three rules and the heading besides the rows.
    lines.reserve(rows.size() + 4);
    const QString heading = Line(headings, widths, fmts);
    // The rule spans the heading exactly: "| A |" has size 5, giving "+---+"; with no columns the
    // heading trims to "|", giving "+".
    QString rule = heading.size() <= 1 ? QStringLiteral("+")
                                       : QLatin1Char('+') + QString(heading.size() - 2, QLatin1Char('-')) + QLatin1Char('+');
    lines << rule << heading << rule;
    for (const QStringList& row : rows)
        lines << Line(row, widths, fmts);
    lines << rule;
    return lines;
}

void CListExport::QuoteCsvField(QString& strField)
{
    // A field without a comma or double quote is left as it is; a"b,c becomes "a""b,c".
    if (!strField.contains(QLatin1Char(',')) && !strField.contains(QLatin1Char('"')))
        return;
    QString quoted;
    // Every character doubled plus both quotes is the most the result can need.
    quoted.reserve(2 * strField.size() + 3);
    quoted += QLatin1Char('"');
    for (const QChar c : std::as_const(strField)) {
        if (c == QLatin1Char('"'))
            quoted += QLatin1Char('"');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    strField = quoted;
}

void CListExport::SetViewerLauncher(ViewerLauncher launcher) { Launcher() = std::move(launcher); }

void CListExport::ShowInNotepad(unsigned nFileKind, const QString& strFileName, QWidget* pOwner) const
{
    QWidget* owner = pOwner ? pOwner : QApplication::activeWindow();
    QString reason;
    // An empty folder means it could not be made; the reason text goes into the error box.
    const QString folder = platform::privateTempFolder(&reason);
    if (folder.isEmpty()) {
        platform::errorBox(owner, QStringLiteral("Error creating %1").arg(strFileName), reason);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = folder + QLatin1Char('/') + strFileName;
    // A copy, so the header is added to the file and not to this list.
    QStringList lines = *this;
    CTextFile::AddHeader(lines, int(nFileKind));
    // A write failure is reported by the text file itself; the viewer is
    // started on the path all the same.
    CTextFile(path, false).WriteLines(lines, false);
    // A launcher that has been set is used instead of the desktop's opener.
    const bool started = Launcher() ? Launcher()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    QApplication::restoreOverrideCursor();
    if (!started) {
        platform::messageBox(owner,
                             QStringLiteral("Unable to find a text viewer to show ") + QDir::toNativeSeparators(path) +
                                 QStringLiteral(" - please contact support."),
                             QStringLiteral("Text Viewer"), int(platform::MB_OK) | int(platform::MB_ICONERROR));
    }
}
