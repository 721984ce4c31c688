#include "shared/ui/OwnFileDialog.h"

#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "shared/ProgramFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Where the last file was chosen in this run: the next chooser starts there.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

// Where the last file was saved in this run.
QString& LastSaveFolder()
{
    static QString folder;
    return folder;
}

// A name without a folder starts where the operator last chose a file, else
// in the documents folder, never in whatever folder the program was started in.
// A save starts where the operator last saved: a folder a file was only
// read from (the program's own, where its alarm sounds lie) may be one
// nothing can be written to.
QString StartPath(const QString& strFileName, bool bOpen)
{
    if (!strFileName.isEmpty() && !QFileInfo(strFileName).isRelative())
        return strFileName;
    QString folder = bOpen ? LastFolder() : LastSaveFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = CProgramFolders().GetDocumentsFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return strFileName.isEmpty() ? folder + QLatin1Char('/') : QDir(folder).filePath(strFileName);
}
} // namespace

COwnFileDialog::COwnFileDialog(bool bOpenFileDialog, const QString& strDefExt, const QString& strFileName,
                               unsigned dwFlags, const QString& strFilter, QWidget* pParentWnd)
    : m_bOpen(bOpenFileDialog), m_strDefExt(strDefExt), m_strFileName(strFileName), m_dwFlags(dwFlags),
      m_strFilter(strFilter), m_pParent(pParentWnd)
{
}

QString COwnFileDialog::GetLastSaveFolder()
{
    return LastSaveFolder();
}

QString COwnFileDialog::QtFilter(const QString& strFilter)
{
    const QStringList parts = strFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break; // the "||" that ends the filter
        // Qt reads the patterns from the last bracket of the description.
        const qsizetype bracket = description.lastIndexOf(QLatin1String(" ("));
        if (bracket > 0 && description.endsWith(QLatin1Char(')')))
            description.truncate(bracket);
        QStringList globs;
        for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            if (p == QLatin1String("*.*") || p == QLatin1String("*")) {
                globs << QStringLiteral("*");
                continue;
            }
            for (const QString& variant : {p, p.toUpper(), p.toLower()})
                if (!globs.contains(variant))
                    globs << variant;
        }
        filters << QStringLiteral("%1 (%2)").arg(description, globs.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString COwnFileDialog::WithDefaultExtension(const QString& strPath, const QString& strDefExt)
{
    if (strDefExt.isEmpty() || QFileInfo(strPath).fileName().contains(QLatin1Char('.')))
        return strPath;
    return strPath + (strDefExt.startsWith(QLatin1Char('.')) ? strDefExt : QLatin1Char('.') + strDefExt);
}

QString COwnFileDialog::FilterExtension(const QString& strQtFilter)
{
    // The first pattern of the first filter, when it names one extension.
    const QString first = strQtFilter.section(QStringLiteral(";;"), 0, 0);
    const qsizetype open = first.lastIndexOf(QLatin1Char('('));
    const qsizetype close = first.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QString();
    const QString pattern = first.mid(open + 1, close - open - 1).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.size() < 3)
        return QString();
    const QString extension = pattern.mid(1);
    for (const QChar c : extension.mid(1))
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('.') || c == QLatin1Char('['))
            return QString();
    return extension;
}

QString COwnFileDialog::SaveExtension(const QString& strSelectedFilter, const QString& strQtFilter,
                                      const QString& strDefExt)
{
    // The extension of the filter the operator saves under, as that filter
    // names it; the default one where the filter names none, or names it too.
    const QString extension = FilterExtension(strSelectedFilter.isEmpty() ? strQtFilter : strSelectedFilter);
    const QString defExt = strDefExt.isEmpty() || strDefExt.startsWith(QLatin1Char('.')) ? strDefExt
                                                                                         : QLatin1Char('.') + strDefExt;
    if (extension.isEmpty() || strDefExt.isEmpty() || extension.compare(defExt, Qt::CaseInsensitive) == 0)
        return strDefExt;
    return extension;
}

QString COwnFileDialog::ChosenPath(const QString& strChosen, const QString& strSelectedFilter,
                                  const QString& strQtFilter) const
{
    // A file named as it stands is taken so: an open adds the default
    // extension only to a name of no file (a folder's name is none).
    if (m_bOpen) {
        const QFileInfo named(strChosen);
        return named.exists() && !named.isDir() ? strChosen : WithDefaultExtension(strChosen, m_strDefExt);
    }
    return WithDefaultExtension(strChosen, SaveExtension(strSelectedFilter, strQtFilter, m_strDefExt));
}

int COwnFileDialog::DoModal()
{
    platform::Prompter& prompter = platform::Prompter::instance();
    const QString filter = QtFilter(m_strFilter);
    QString start = StartPath(m_strFileName, m_bOpen);
    for (;;) {
        QString selected;
        const QString chosen = m_bOpen ? prompter.openFileName(m_pParent, m_strTitle, start, filter, &selected)
                                       : prompter.saveFileName(m_pParent, m_strTitle, start, filter, &selected);
        if (chosen.isEmpty())
            return platform::IDCANCEL;
        const QString path = ChosenPath(chosen, selected, filter);
        const QString caption = !m_strTitle.isEmpty() ? m_strTitle
                                : m_bOpen            ? QStringLiteral("Open")
                                                     : QStringLiteral("Save As");
        start = path;
        if ((m_dwFlags & OFN_FILEMUSTEXIST) && !QFileInfo::exists(path)) {
            prompter.messageBox(m_pParent,
                                QStringLiteral("%1\nFile not found.\nCheck the file name and try again.")
                                    .arg(QFileInfo(path).fileName()),
                                caption, int(platform::MB_OK) | int(platform::MB_ICONWARNING));
            continue;
        }
        // A pipe or a device would hold the program until someone wrote to
        // it, and a save would put a file in its place. (The chooser opens a
        // folder rather than return it; one named otherwise is left to the
        // reader, which says it cannot open it.)
        if (const QString reason = platform::notAFileReason(path); !reason.isEmpty() && !QFileInfo(path).isDir()) {
            prompter.messageBox(m_pParent,
                                QStringLiteral("%1\n%2%3.\nChoose a file.")
                                    .arg(QDir::toNativeSeparators(path), reason.left(1).toUpper(), reason.mid(1)),
                                caption, int(platform::MB_OK) | int(platform::MB_ICONWARNING));
            continue;
        }
        // Asked here, not by the chooser, in the caller's words, and on the
        // name with its extension.
        if (!m_bOpen && (m_dwFlags & OFN_OVERWRITEPROMPT) && QFileInfo::exists(path) && !QFileInfo(path).isDir()) {
            const bool replaces = m_strExistingQuestion.isEmpty();
            const QString question = replaces ? QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                              : m_strExistingQuestion;
            const int style = replaces ? platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2
                                       : platform::MB_YESNO | platform::MB_ICONQUESTION;
            if (prompter.messageBox(m_pParent, question.arg(QFileInfo(path).fileName()), caption, style) !=
                platform::IDYES)
                continue;
        }
        m_strPath = path;
        LastFolder() = QFileInfo(path).absolutePath();
        if (!m_bOpen)
            LastSaveFolder() = LastFolder();
        return platform::IDOK;
    }
}

const QList<FileChooserSpec>& FileChooserSpecs()
{
    static const QList<FileChooserSpec> specs = {
        {"ChooseTextFileToOpen", true, "Text Files (*.TXT)|*.TXT||", ".txt"},
        {"ChooseWaveFileToOpen", true, "Wave Files (*.WAV)|*.WAV||", ".wav"},
        {"ChoosePaletteFileToOpen", true, "Palette Files (*.PAL)|*.PAL||", ".pal"},
        {"ChooseColourFileToOpen", true, "Colour Files (*.PBR_PAL)|*.PBR_PAL||", ".pbr_pal"},
        {"ChooseBitmapFileToSave", false, "Bitmap Files (*.BMP)|*.BMP||", ".bmp"},
        // A logbook file is only ever added to.
        {"ChooseAdifFileToSave", false,
         "ADIF Files (*.ADF)|*.ADF|ADIF Files (*.ADI)|*.ADI|Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*||", ".txt",
         "%1 already exists.\nNew log entries will be added at its end; what it holds is kept.\nUse this file?"},
        {"ChooseTextFileToSave", false, "Text Files (*.TXT)|*.TXT||", ".txt"},
        {"ChooseMapPlotFileToSave", false, "Map Plot Files (*.PNT)|*.PNT||", ".pnt"},
        {"ChooseRtfFileToSave", false, "Rich Text Files (*.RTF)|*.RTF||", ".rtf"},
        {"ChoosePaletteFileToSave", false, "Palette Files (*.PAL)|*.PAL||", ".pal"},
        {"ChooseWaveFileToSave", false, "Wave Files (*.WAV)|*.WAV||", ".wav"},
        {"ChooseColourFileToSave", false, "Colour Files (*.PBR_PAL)|*.PBR_PAL||", ".pbr_pal"},
    };
    return specs;
}

namespace {

bool RunChooser(int nIndex, QWidget* pParent, QString& strPath, const QString& strTitle, bool bAskToReplace = true)
{
    const FileChooserSpec& spec = FileChooserSpecs()[nIndex];
    const unsigned ask = bAskToReplace ? unsigned(OFN_OVERWRITEPROMPT) : 0u;
    const unsigned flags = spec.bOpen ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST
                                      : OFN_HIDEREADONLY | ask;
    COwnFileDialog dialog(spec.bOpen, QString::fromLatin1(spec.pDefExt), strPath, flags,
                          QString::fromLatin1(spec.pFilter), pParent);
    if (!strTitle.isEmpty())
        dialog.SetTitle(strTitle);
    if (spec.pExistingQuestion)
        dialog.SetExistingFileQuestion(QString::fromLatin1(spec.pExistingQuestion));
    if (dialog.DoModal() != platform::IDOK)
        return false;
    strPath = dialog.GetPathName();
    return true;
}

} // namespace

bool ChooseTextFileToOpen(QWidget* p, QString& s, const QString& t) { return RunChooser(0, p, s, t); }
bool ChooseWaveFileToOpen(QWidget* p, QString& s, const QString& t) { return RunChooser(1, p, s, t); }
bool ChoosePaletteFileToOpen(QWidget* p, QString& s, const QString& t) { return RunChooser(2, p, s, t); }
bool ChooseColourFileToOpen(QWidget* p, QString& s, const QString& t) { return RunChooser(3, p, s, t); }
bool ChooseBitmapFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(4, p, s, t); }
bool ChooseAdifFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(5, p, s, t); }
bool ChooseTextFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(6, p, s, t); }
bool ChooseTextFileToSaveUnasked(QWidget* p, QString& s, const QString& t) { return RunChooser(6, p, s, t, false); }
bool ChooseMapPlotFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(7, p, s, t); }
bool ChooseRtfFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(8, p, s, t); }
bool ChoosePaletteFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(9, p, s, t); }
bool ChooseWaveFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(10, p, s, t); }
bool ChooseColourFileToSave(QWidget* p, QString& s, const QString& t) { return RunChooser(11, p, s, t); }
