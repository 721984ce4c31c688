/*
 * Chooses toolbar pictures. Names from a fixed set of desktop action names are looked up in the
 * icon theme, after chooseTheme has once widened the search paths and picked a theme, and they are
 * kept only when hasColour finds enough colour. Any other name, or a rejected one, is drawn from
 * the program's own artwork at several sizes. Both lookups cache per name, misses included. The
 * program's application icon is built here too and can be written out as a PNG file.
 */
#include "shared/artwork/ToolbarIcons.h"

#include "platform/DataFolder.h"
#include "platform/Program.h"
#include "shared/artwork/Artwork.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QFileInfo>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QStandardPaths>

namespace artwork {

namespace {

// Read only by toolbarIcon; turning it off bypasses the theme cache without clearing it.
bool g_useTheme = true;

const QSet<QString>& standardNames()
{
    static const QSet<QString> names{
        QStringLiteral("bookmark-new"),        QStringLiteral("changes-prevent"),
        QStringLiteral("document-new"),        QStringLiteral("document-open"),
        QStringLiteral("document-properties"), QStringLiteral("document-save"),
        QStringLiteral("document-save-as"),    QStringLiteral("edit-clear"),
        QStringLiteral("edit-copy"),           QStringLiteral("edit-delete"),
        QStringLiteral("edit-find"),           QStringLiteral("edit-redo"),
        QStringLiteral("edit-undo"),           QStringLiteral("go-down"),
        QStringLiteral("go-up"),               QStringLiteral("help-contents"),
        QStringLiteral("list-add"),            QStringLiteral("mail-message-new"),
        QStringLiteral("media-playback-start"), QStringLiteral("media-playback-stop"),
        QStringLiteral("media-seek-backward"), QStringLiteral("multimedia-volume-control"),
        QStringLiteral("preferences-system"),  QStringLiteral("system-users"),
        QStringLiteral("utilities-terminal"),  QStringLiteral("view-fullscreen"),
        QStringLiteral("view-refresh"),        QStringLiteral("view-sort-ascending"),
        QStringLiteral("web-browser"),
    };
    return names;
}

// Without a desktop (a bare X server, a window manager alone) Qt knows no
// theme but "hicolor", which has no actions: take the theme that scripts/setup
// installs.
void chooseTheme()
{
    // Later calls return at once, so the search paths and theme are settled by the first standard
    // action asked for.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Some platform plug-ins (offscreen, a bare X server) name no folders of
    // icon themes: the desktop's standard ones count all the same.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    const QString current = QIcon::themeName();
    // A theme the platform already names, other than hicolor, is kept as it is.
    if (!current.isEmpty() && current != QLatin1String("hicolor"))
        return;
    for (const QString& folder : QIcon::themeSearchPaths()) {
        // The first search folder holding an Adwaita theme wins; with none, the theme stays as it
        // was.
        if (QFileInfo::exists(folder + QStringLiteral("/Adwaita/index.theme"))) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            return;
        }
    }
}

QIcon ownIcon(const QString& name)
{
    static QHash<QString, QIcon> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    // Sizes with no drawing are skipped; if none exists, the null icon is cached and returned.
    for (int size : {16, 20, 32, 40}) {
        const QImage image = artwork::icon(name, QSize(size, size));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    cache.insert(name, icon);
    return icon;
}

// Some themes draw an action in grey alone ("media-seek-backward"), or in
// grey with a few coloured dots ("view-sort-ascending"): on a toolbar such a
// picture reads as a button that is off while it is on, since the disabled
// rendering is grey too. A third of the picture in colour tells them apart.
bool hasColour(const QIcon& icon)
{
    // Judged on the 20 x 20 rendering alone.
    const QImage image = icon.pixmap(QSize(20, 20)).toImage();
    int inked = 0;
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pixels at half opacity or less count as background and are not counted.
            if (c.alpha() <= 128)
                continue;
            ++inked;
            if (c.hsvSaturation() > 80 && c.value() > 60)
                ++coloured;
        }
    // Example: 300 inked pixels need at least 100 coloured ones, and 99 makes the picture count as
    // grey. A picture with no inked pixel at all counts as grey too.
    return inked > 0 && 3 * coloured >= inked;
}

QIcon themeIcon(const QString& name)
{
    static QHash<QString, QIcon> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    if (QIcon::hasThemeIcon(name)) {
        icon = QIcon::fromTheme(name);
        // Rejected icons are cached as null, so the theme is not asked again for that name, and
        // toolbarIcon falls back to ownIcon each time.
        if (!hasColour(icon))
            icon = QIcon();
    }
    cache.insert(name, icon);
    return icon;
}

} // namespace

bool isStandardAction(const QString& name)
{
    return standardNames().contains(name);
}

void setUseIconTheme(bool bUse)
{
    g_useTheme = bUse;
}

QIcon toolbarIcon(const QString& name)
{
    if (name.isEmpty())
        return {};
    // Non-standard names skip the theme entirely and never trigger chooseTheme.
    if (g_useTheme && isStandardAction(name)) {
        chooseTheme();
        const QIcon icon = themeIcon(name);
        if (!icon.isNull())
            return icon;
    }
    return ownIcon(name);
}

QIcon programIcon(const QString& program)
{
    QIcon icon;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
        const QImage image = artwork::icon(program, QSize(size, size));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon applicationIcon()
{
    // Chosen once per process from the program name; applicationImage makes the same choice on
    // every call.
    static const QIcon icon = programIcon(platform::program().name.contains(QStringLiteral("Brevio"))
                                              ? QStringLiteral("brevio")
                                              : QStringLiteral("corvane"));
    return icon;
}

QImage applicationImage(int nSize)
{
    return artwork::icon(platform::program().name.contains(QStringLiteral("Brevio")) ? QStringLiteral("brevio")
                                                                                      : QStringLiteral("corvane"),
                         QSize(nSize, nSize));
}

} // namespace artwork

namespace artwork {

QString applicationIconFile()
{
    const QImage image = applicationImage(256);
    QByteArray png;
    QBuffer buffer(&png);
    // Encodes into memory first, so a failed render or encode writes nothing.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    const QString path = platform::dataFilePath(platform::program().name + QStringLiteral(".png"));
    // Empty when the write fails; otherwise the path of the written file.
    return platform::writeFileAtomically(path, png) ? path : QString();
}

} // namespace artwork
