/*
 * Wraps the program's prompter so that each message box and chooser is noted in an in-memory list
 * and an optional tab-separated log file. Each one is answered from the probe's queues first, then
 * by the wrapped prompter when showing is on, and otherwise at once with a default. Shown hands
 * out an id that the matching Answered call reuses, so the log's opening and answer lines pair up.
 * For asynchronous boxes, the answer is logged only when the callback fires. Install puts one
 * static object in place of the global instance and keeps the previous instance as the one that
 * shows.
 */
#include "BoxPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QUrl>
#include <functional>
#include <utility>

namespace probe {

namespace {

// Any value outside the known buttons is logged as its number, so an answer of 42 is logged as
// "42".
QString ButtonName(int answer)
{
    switch (answer) {
    case platform::IDOK: return QStringLiteral("OK");
    case platform::IDCANCEL: return QStringLiteral("Cancel");
    case platform::IDABORT: return QStringLiteral("Abort");
    case platform::IDRETRY: return QStringLiteral("Retry");
    case platform::IDIGNORE: return QStringLiteral("Ignore");
    case platform::IDYES: return QStringLiteral("Yes");
    case platform::IDNO: return QStringLiteral("No");
    default: return QString::number(answer);
    }
}

// What Return answers in a box nobody sees: its default button, but never a
// retry.
int UnshownAnswer(int style)
{
    QList<int> buttons;
    // The low four bits pick the set of buttons.
    switch (style & 0x0F) {
    case platform::MB_OKCANCEL: buttons = {platform::IDOK, platform::IDCANCEL}; break;
    // Both sets that offer a retry return a fixed answer instead of their default button.
    case platform::MB_ABORTRETRYIGNORE: return platform::IDIGNORE;
    case platform::MB_YESNOCANCEL: buttons = {platform::IDYES, platform::IDNO, platform::IDCANCEL}; break;
    case platform::MB_YESNO: buttons = {platform::IDYES, platform::IDNO}; break;
    case platform::MB_RETRYCANCEL: return platform::IDCANCEL;
    default: buttons = {platform::IDOK}; break;
    }
    // Bits 8 to 11 give the index of the default button. With the yes/no set, an index of 1 gives
    // IDNO. An index of 3 is past the two buttons, so value() falls back to IDYES.
    return buttons.value((style & 0xF00) >> 8, buttons.first());
}

QString Encoded(const QString& text)
{
    // Percent-encoding turns tabs and line breaks into escapes, so a caption or text cannot split
    // a log line. The result is ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

BoxPrompter& BoxPrompter::Install()
{
    // The static is built and the environment read on the first call only. Later calls just
    // install the same object again.
    static BoxPrompter prompter(platform::Prompter::instance(), !qEnvironmentVariableIsEmpty("PROBE_SHOW_BOXES"),
                                qEnvironmentVariable("PROBE_BOX_LOG"));
    platform::Prompter::setInstance(&prompter);
    return prompter;
}

BoxPrompter::BoxPrompter(platform::Prompter& shower, bool show, const QString& logPath)
    : m_shower(shower), m_show(show), m_logPath(logPath)
{
}

QString BoxPrompter::Shown(const QString& kind, const QString& caption, const QString& text)
{
    // The counter starts at 1 and grows by one for each box. The process id keeps ids apart when
    // several runs append to one log.
    const QString id = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_count);
    Log({QStringLiteral("shown"), id, kind, Encoded(caption), Encoded(text)});
    return id;
}

void BoxPrompter::Answered(const QString& id, const QString& answer)
{
    Log({QStringLiteral("answered"), id, Encoded(answer)});
}

void BoxPrompter::Log(const QStringList& fields)
{
    // An empty path turns logging off. A file that fails to open drops that line silently.
    if (m_logPath.isEmpty())
        return;
    // Written through at once: the program may be killed with a box open.
    QFile log(m_logPath);
    // The file is opened and closed for each event, so every line is on disk before the box waits
    // for its answer.
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
}

QString BoxPrompter::TakeBoxes()
{
    // With no boxes noted, this returns an empty string.
    const QString text = m_boxes.join(QStringLiteral(" || "));
    m_boxes.clear();
    return text;
}

QString BoxPrompter::TakeFile()
{
    // An empty queue and a queued empty path both yield an empty string, which callers treat as
    // nothing queued.
    if (files.empty())
        return {};
    const QString f = files.front();
    files.pop_front();
    return f;
}

int BoxPrompter::messageBox(QWidget* parent, const QString& text, const QString& caption, int style)
{
    // Line breaks become blanks so that the " || " joined list stays on one line.
    m_boxes << caption + QStringLiteral(": ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString id = Shown(QStringLiteral("message"), caption, text);
    int answer;
    // A queued answer wins even when boxes are shown. Each box takes exactly one answer from the
    // queue.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else if (m_show) {
        answer = m_shower.messageBox(parent, text, caption, style);
    } else {
        answer = UnshownAnswer(style);
    }
    Answered(id, ButtonName(answer));
    return answer;
}

void BoxPrompter::showMessageBox(QWidget* parent, const QString& text, const QString& caption, int style,
                                 std::function<void(int answer)> answered)
{
    m_boxes << caption + QStringLiteral(": ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString id = Shown(QStringLiteral("message"), caption, text);
    // The lambda owns the caller's callback and the id, so when the wrapped prompter answers later
    // the answer is still logged under the right id.
    const auto answer = [this, id, answered = std::move(answered)](int nAnswer) {
        Answered(id, ButtonName(nAnswer));
        // An empty callback is allowed; the answer is still logged.
        if (answered)
            answered(nAnswer);
    };
    if (!answers.empty()) {
        const int queued = answers.front();
        answers.pop_front();
        answer(queued);
    } else if (m_show) {
        m_shower.showMessageBox(parent, text, caption, style, answer);
    } else {
        answer(UnshownAnswer(style));
    }
}

void BoxPrompter::amendMessageBox(QWidget* parent, const QString& text, const QString& newText, int style,
                                  const QString& caption)
{
    m_boxes << QStringLiteral("amended: ") + QString(newText).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Log({QStringLiteral("amended"), Encoded(text), Encoded(newText), Encoded(caption)});
    // Amendments are always forwarded, shown or not, because no queue stands in for them.
    m_shower.amendMessageBox(parent, text, newText, style, caption);
}

void BoxPrompter::amendMessageBoxButtons(QWidget* parent, const QString& text, const QString& newText, int style,
                                         const QString& caption)
{
    m_boxes << QStringLiteral("amended: ") + QString(newText).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Log({QStringLiteral("amended"), Encoded(text), Encoded(newText), Encoded(caption)});
    m_shower.amendMessageBoxButtons(parent, text, newText, style, caption);
}

QString BoxPrompter::ChooseFile(const QString& kind, const QString& caption, const QString& filter,
                               const std::function<QString()>& show)
{
    const QString id = Shown(kind, caption, filter);
    QString path = TakeFile();
    // The real chooser opens only when no file was queued and showing is on. Otherwise an empty
    // result means Cancel.
    if (path.isEmpty() && m_show)
        path = show();
    Answered(id, path.isEmpty() ? QStringLiteral("Cancel") : path);
    return path;
}

QString BoxPrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter, QString* selectedFilter)
{
    // Capturing by reference works because ChooseFile calls the lambda before this function
    // returns.
    return ChooseFile(QStringLiteral("open file"), caption, filter,
                      [&] { return m_shower.openFileName(parent, caption, folder, filter, selectedFilter); });
}

QStringList BoxPrompter::openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter, QString* selectedFilter)
{
    const QString id = Shown(QStringLiteral("open files"), caption, filter);
    QStringList paths;
    // A queued file yields a one-element list. Only one queued file is used per chooser.
    if (const QString path = TakeFile(); !path.isEmpty())
        paths << path;
    else if (m_show)
        paths = m_shower.openFileNames(parent, caption, folder, filter, selectedFilter);
    // Several chosen paths are joined with line breaks, which the encoding keeps within one log
    // field.
    Answered(id, paths.isEmpty() ? QStringLiteral("Cancel") : paths.join(QLatin1Char('\n')));
    return paths;
}

QString BoxPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                  const QString& filter, QString* selectedFilter)
{
    return ChooseFile(QStringLiteral("save file"), caption, filter,
                      [&] { return m_shower.saveFileName(parent, caption, path, filter, selectedFilter); });
}

QString BoxPrompter::existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    const QString id = Shown(QStringLiteral("folder"), caption, folder);
    // Folder, colour and font have no queue, so when boxes are not shown these always answer
    // Cancel.
    const QString chosen = m_show ? m_shower.existingFolder(parent, caption, folder) : QString();
    Answered(id, chosen.isEmpty() ? QStringLiteral("Cancel") : chosen);
    return chosen;
}

std::optional<QColor> BoxPrompter::colour(QWidget* parent, const QColor& initial, const QString& caption)
{
    const QString id = Shown(QStringLiteral("colour"), caption, initial.name());
    const std::optional<QColor> chosen = m_show ? m_shower.colour(parent, initial, caption) : std::nullopt;
    Answered(id, chosen ? chosen->name() : QStringLiteral("Cancel"));
    return chosen;
}

std::optional<QFont> BoxPrompter::font(QWidget* parent, const QFont& initial, const QString& caption)
{
    const QString id = Shown(QStringLiteral("font"), caption, initial.toString());
    const std::optional<QFont> chosen = m_show ? m_shower.font(parent, initial, caption) : std::nullopt;
    Answered(id, chosen ? chosen->toString() : QStringLiteral("Cancel"));
    return chosen;
}

} // namespace probe
