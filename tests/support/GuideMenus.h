#pragma once
// A program's user guide read against its menu bar: every menu and item of
// the bar, submenus included, by the path the operator reads ("Tools > Clone
// > Save to File"), and whether the guide tells of each.
#include <QString>
#include <QStringList>

class QMenuBar;

namespace testsupport {

// Every visible menu and item of the bar as "Menu > Submenu > Item", in menu
// order: the texts without their '&' (a "&&" is one '&') and without the key
// shown after a tab.
QStringList MenuPaths(const QMenuBar* bar);

// The guide's paragraphs, list items, table rows and headings, each as the
// plain text a reader sees ("&gt;" read as ">", white space made single).
QStringList GuideBlocks(const QString& html);

// The paths the guide does not tell of. A path is told of where one block
// names it whole; an item of a submenu also where one block names the
// submenu's path and the item's own text ("Browser > Active Channels" with
// "5, 10, 15, ... 40").
QStringList PathsNotInGuide(const QStringList& paths, const QString& html);

} // namespace testsupport
