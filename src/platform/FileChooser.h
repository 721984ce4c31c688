#pragma once
// The file and folder choosers the programs show. They list a folder by the
// names in it alone: a file's type is told by its name and no file is read
// to show it, since reading some never ends (/proc/kmsg waits for the
// kernel's next message) and the chooser would stop the whole program.
#include <QFileIconProvider>
#include <QString>

class QFileDialog;
class QWidget;

namespace platform {

// Icons and type names from a file's name and kind (folder, drive, file),
// never from its contents.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// A chooser that lists by names only; the caller sets its mode and shows it.
// The folder may end in a file name, which the chooser then selects.
QFileDialog* NewFileChooser(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

} // namespace platform
