#include "platform/FileChooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>

namespace platform {

namespace {
QMimeType typeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}
} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (info.isRoot())
        return QFileIconProvider::icon(Drive);
    if (info.isDir())
        return QFileIconProvider::icon(Folder);
    const QIcon themed = QIcon::fromTheme(typeByName(info).iconName());
    return themed.isNull() ? QFileIconProvider::icon(File) : themed;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info); // a drive, a folder, a link: told without reading
    const QMimeType mime = typeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

QFileDialog* NewFileChooser(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    // One provider serves every chooser, on the chooser's own thread and on
    // the one that gathers file details; it keeps no state.
    static NameOnlyIconProvider provider;
    auto* dialog = new QFileDialog(parent, caption, folder, filter);
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog->setIconProvider(&provider);
    return dialog;
}

} // namespace platform
