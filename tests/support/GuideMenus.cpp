/*
 * MenuPaths walks the menu bar depth first through Collect, joining each visible item's cleaned
 * text onto its parent's path with " > ". GuideBlocks drops scripts and styles, splits the guide's
 * HTML at block-level tags and flattens each piece to plain text with PlainText. PathsNotInGuide
 * joins both: each path is sought in the blocks by whole-phrase matching, so both inputs must be
 * cleaned the same way for a match to occur.
 */
#include "support/GuideMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace testsupport {

namespace {

QString ItemText(const QAction* action)
{
    QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    // A "&&" is parked as \x01 so that removing the mnemonic '&' keeps the literal one: "Save &&
    // E&xit" becomes "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

void Collect(const QList<QAction*>& actions, const QString& path, QStringList& paths)
{
    for (const QAction* action : actions) {
        // A skipped item takes its whole submenu with it, since recursion happens only below a
        // kept item.
        if (action->isSeparator() || !action->isVisible() || ItemText(action).isEmpty())
            continue;
        const QString here = path.isEmpty() ? ItemText(action) : path + QStringLiteral(" > ") + ItemText(action);
        paths << here;
        if (action->menu())
            Collect(action->menu()->actions(), here, paths);
    }
}

QString PlainText(QString html)
{
    // Cells of a row stand apart; the other tags are within running text.
    html.replace(QRegularExpression(QStringLiteral("</?(td|th|br)\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral(" "));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // "&amp;" is decoded last, so "&amp;gt;" yields the text "&gt;" rather than ">".
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

bool NamesPhrase(const QString& block, const QString& phrase)
{
    // The lookarounds demand no word character on either side, so "Save" is not found inside
    // "Saved" and is found in "Save, then".
    const QRegularExpression whole(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(phrase) +
                                   QStringLiteral("(?![\\w])"));
    return whole.match(block).hasMatch();
}

} // namespace

QStringList MenuPaths(const QMenuBar* bar)
{
    QStringList paths;
    if (bar)
        Collect(bar->actions(), QString(), paths);
    return paths;
}

QStringList GuideBlocks(const QString& html)
{
    // Scripts and styles are no text a reader sees.
    QString body = html;
    body.remove(QRegularExpression(QStringLiteral("<(script|style)\\b.*?</\\1>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    const QRegularExpression edge(
        QStringLiteral("</?(p|li|tr|h[1-6]|dt|dd|ul|ol|table|section|header|main|div|pre)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList blocks;
    for (const QString& part : body.split(edge, Qt::SkipEmptyParts)) {
        const QString text = PlainText(part);
        if (!text.isEmpty())
            blocks << text;
    }
    return blocks;
}

QStringList PathsNotInGuide(const QStringList& paths, const QString& html)
{
    const QStringList blocks = GuideBlocks(html);
    QStringList missing;
    for (const QString& path : paths) {
        const qsizetype cut = path.lastIndexOf(QStringLiteral(" > "));
        // A submenu exists only when the part before the last " > " itself holds a " > ": "Tools >
        // Clone > Save to File" gives "Tools > Clone", while "Tools > Clone" gives none.
        const QString submenu = cut > 0 && path.left(cut).contains(QStringLiteral(" > ")) ? path.left(cut) : QString();
        const QString item = path.mid(cut + 3);
        bool told = false;
        for (const QString& block : blocks) {
            // Submenu and item must appear in the same block; appearing in two different blocks
            // does not count.
            if (NamesPhrase(block, path) || (!submenu.isEmpty() && NamesPhrase(block, submenu) && NamesPhrase(block, item))) {
                told = true;
                break;
            }
        }
        if (!told)
            missing << path;
    }
    return missing;
}

} // namespace testsupport
