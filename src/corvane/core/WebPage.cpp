/*
 * Fetches one page over HTTP with Qt's network classes by running a local event loop until the
 * reply finishes, stalls, overruns its total time, grows past the size limit or is aborted. The
 * body is then kept as text lines. The two time limits are process-wide atomics shared by every
 * instance. Abort reaches a running Read through m_pLoop, which Read publishes and clears under
 * m_mutex.
 */
#include "corvane/core/WebPage.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QVariant>
#include <atomic>
#include <memory>
#include <utility>

namespace {
std::atomic<int> g_transferTimeout{CWebPage::kDefaultTransferTimeout};
std::atomic<int> g_totalTimeout{CWebPage::kDefaultTotalTimeout};
constexpr int kMaxError = 1024;
constexpr qint64 kReadBuffer = 256 * 1024;

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Older pages are often single-byte text; keep every byte then.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Lines without their line ends; a CR before the LF goes too.
QStringList splitLines(const QString& text)
{
    // For example, "a\r\nb\n" gives "a" and "b": the empty piece after the final newline is
    // dropped, then each trailing CR.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}
} // namespace

CWebPage::CWebPage(const QString& strUrl) : m_strUrl(strUrl) {}

CWebPage::~CWebPage() = default;

void CWebPage::SetTransferTimeout(int nMs)
{
    g_transferTimeout = nMs;
}

int CWebPage::GetTransferTimeout()
{
    return g_transferTimeout;
}

void CWebPage::SetTotalTimeout(int nMs)
{
    g_totalTimeout = nMs;
}

int CWebPage::GetTotalTimeout()
{
    return g_totalTimeout;
}

QString CWebPage::TooSlowText()
{
    // Rounds milliseconds up to whole seconds: 60000 gives "60 seconds", 1000 gives "1 second" and
    // 1500 gives "2 seconds".
    const int seconds = (GetTotalTimeout() + 999) / 1000;
    return QStringLiteral("It did not arrive within %1 second%2")
        .arg(seconds)
        .arg(seconds == 1 ? QString() : QStringLiteral("s"));
}

QString CWebPage::TooLargeText()
{
    return QStringLiteral("It is larger than %1 MB, and no DX-spot page is that large")
        .arg(kMaxPageBytes / (1024 * 1024));
}

void CWebPage::Abort()
{
    std::lock_guard lock(m_mutex);
    m_bAbort = true;
    // Abort runs on another thread, so the quit is queued to the loop's thread instead of called
    // directly. The flag also stops a Read that has not yet reached its loop.
    if (m_pLoop)
        QMetaObject::invokeMethod(m_pLoop, &QEventLoop::quit, Qt::QueuedConnection);
}

bool CWebPage::Read()
{
    m_strError.clear();
    m_lines.clear();

    // One session per read, closed on every way out with this scope.
    QNetworkAccessManager session;
    QNetworkRequest request{QUrl(m_strUrl)};
    // Always from the server, never into a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    QTimer overall;
    overall.setSingleShot(true);
    bool timedOut = false;
    bool tooSlow = false;
    bool aborted = false;
    bool headers = false;
    bool tooLarge = false;
    QByteArray body;

    // The reply is declared last so it is deleted first, before the timers, loop and manager its
    // handlers refer to.
    std::unique_ptr<QNetworkReply> reply(session.get(request));
    // What the network side holds for us stays small; the page itself is
    // counted as it arrives.
    reply->setReadBufferSize(kReadBuffer);
    auto refuse = [&] {
        tooLarge = true;
        loop.quit();
    };
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        headers = true;
        // start() without an interval reuses the one set before the loop ran, so each header or
        // data arrival restarts the silence timer.
        silence.start();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxPageBytes)
            refuse();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (tooLarge)
            return;
        // Reads at most one byte past the limit. With 2 MB already held it takes one more byte,
        // enough to tell the page is too large without holding more.
        body += reply->read(kMaxPageBytes + 1 - body.size());
        silence.start();
        if (body.size() > kMaxPageBytes)
            refuse();
    });
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(&overall, &QTimer::timeout, &loop, [&] {
        tooSlow = true;
        loop.quit();
    });
    silence.start(GetTransferTimeout());
    overall.start(GetTotalTimeout());

    {
        // An Abort before this point finds no loop to quit, so the flag is read here; one after it
        // queues a quit to the published loop.
        std::lock_guard lock(m_mutex);
        m_pLoop = &loop;
        aborted = m_bAbort;
    }
    if (!aborted && !reply->isFinished())
        loop.exec();
    {
        std::lock_guard lock(m_mutex);
        // Cleared before the loop goes out of scope, so Abort never posts to a destroyed loop.
        m_pLoop = nullptr;
        aborted = m_bAbort;
    }

    if (tooLarge) {
        // Cutting the reply's links to the loop first keeps the signals that abort raises from
        // reaching the loop or its handlers.
        QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
        reply->abort();
        m_strError = TooLargeText();
        return false;
    }
    QString reason;
    if (!reply->isFinished()) {
        // A total overrun is named before a stall; an unfinished reply with neither timer fired
        // was aborted.
        if (tooSlow)
            reason = TooSlowText();
        else if (timedOut)
            reason = QStringLiteral("The operation timed out");
        else
            reason = QStringLiteral("The operation was canceled");
        QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
        reply->abort();
    } else {
        body += reply->read(kMaxPageBytes + 1 - body.size());
        // Data still waiting after the limit-capped read also means the page is over the limit.
        if (body.size() > kMaxPageBytes || reply->bytesAvailable() > 0) {
            m_strError = TooLargeText();
            return false;
        }
        if (reply->error() != QNetworkReply::NoError)
            reason = reply->errorString();
    }

    if (reason.isEmpty()) {
        m_lines = splitLines(decode(std::exchange(body, {})));
        return true;
    }
    // The reason becomes a single line of at most 1024 characters, with line ends turned into
    // spaces and no trailing blanks.
    if (!headers && body.isEmpty()) {
        // The page never opened: one line of text for the window that asked.
        QString error = reason.left(kMaxError);
        error.replace(QLatin1Char('\r'), QLatin1Char(' '));
        error.replace(QLatin1Char('\n'), QLatin1Char(' '));
        while (!error.isEmpty() && error.back().isSpace())
            error.chop(1);
        m_strError = error;
        return false;
    }
    // Part of the page arrived, so its lines are kept alongside the error.
    m_lines = splitLines(decode(std::exchange(body, {})));
    m_strError = reason.left(kMaxError);
    return false;
}
