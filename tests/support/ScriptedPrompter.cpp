/*
 * Stands in for the platform prompter in tests. Each box or chooser takes the next entry from its
 * own queue in the script and records what it was asked. Every file and folder chooser goes
 * through openFileName, so one queue of files and one of selected filters serve them all, in the
 * order the choosers come up. amendMessageBox is noted only while messageBox holds that text in
 * m_shown, that is, from inside the m_whileBoxShown hook. prompter() hands out one shared
 * instance, and clear() empties both the script and the record between tests.
 */
#include "support/ScriptedPrompter.h"

namespace testsupport {

using namespace platform;

int ScriptedPrompter::messageBox(QWidget*, const QString& text, const QString& caption, int style)
{
    int answer;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    } else {
        // With no answer left in the script, the low four bits of style pick the set of buttons,
        // and the first button of that set answers; a plain box gets IDOK.
        switch (style & 0x0F) {
        case MB_ABORTRETRYIGNORE: answer = IDABORT; break;
        case MB_YESNOCANCEL:
        case MB_YESNO: answer = IDYES; break;
        case MB_RETRYCANCEL: answer = IDRETRY; break;
        default: answer = IDOK; break;
        }
    }
    // The text is in m_shown only while the hook runs, so an amendment made from inside the hook
    // is noted and one made after the box returns is not.
    m_shown << text;
    if (m_whileBoxShown)
        m_whileBoxShown(text);
    // removeOne takes out a single copy, so a box with the same text raised inside the hook leaves
    // the outer box still marked as shown.
    m_shown.removeOne(text);
    // A box is recorded only once it is answered, so a box raised inside the hook is listed before
    // the box around it.
    m_boxes << Box{text, caption, style, answer};
    return answer;
}

void ScriptedPrompter::amendMessageBox(QWidget*, const QString& text, const QString& newText, int style,
                                       const QString& caption)
{
    if (m_shown.contains(text))
        m_amendments << Amendment{text, newText, style, caption};
}

QString ScriptedPrompter::openFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter,
                                       QString* selectedFilter)
{
    m_chooserCaptions << caption;
    m_chooserPaths << folder;
    m_chooserFilters << filter;
    // A filter is taken from the queue even when the caller passes no selectedFilter, so the queue
    // stays in step with the choosers.
    if (!m_selectedFilters.empty()) {
        if (selectedFilter)
            *selectedFilter = m_selectedFilters.front();
        m_selectedFilters.pop_front();
    }
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

QStringList ScriptedPrompter::openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                            const QString& filter, QString* selectedFilter)
{
    const QString f = openFileName(parent, caption, folder, filter, selectedFilter);
    // Only one file can be scripted for each chooser, and an empty answer gives an empty list.
    return f.isEmpty() ? QStringList() : QStringList{f};
}

QString ScriptedPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                       const QString& filter, QString* selectedFilter)
{
    return openFileName(parent, caption, path, filter, selectedFilter);
}

QString ScriptedPrompter::existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    // A folder chooser records an empty filter and still uses up one entry of m_selectedFilters.
    return openFileName(parent, caption, folder, QString(), nullptr);
}

std::optional<QColor> ScriptedPrompter::colour(QWidget*, const QColor&, const QString& caption)
{
    m_chooserCaptions << caption;
    // A scripted nullopt answers as a cancel, the same as an empty queue.
    if (m_colours.empty())
        return std::nullopt;
    auto c = m_colours.front();
    m_colours.pop_front();
    return c;
}

std::optional<QFont> ScriptedPrompter::font(QWidget*, const QFont&, const QString& caption)
{
    m_chooserCaptions << caption;
    if (m_fonts.empty())
        return std::nullopt;
    auto f = m_fonts.front();
    m_fonts.pop_front();
    return f;
}

void ScriptedPrompter::clear()
{
    m_answers.clear();
    m_files.clear();
    m_selectedFilters.clear();
    m_colours.clear();
    m_fonts.clear();
    m_boxes.clear();
    m_amendments.clear();
    m_chooserCaptions.clear();
    m_chooserFilters.clear();
    m_chooserPaths.clear();
    // The hook is dropped too, so it cannot run during a later test.
    m_whileBoxShown = nullptr;
}

ScriptedPrompter& prompter()
{
    // One instance per process, made on the first call.
    static ScriptedPrompter p;
    return p;
}

} // namespace testsupport
