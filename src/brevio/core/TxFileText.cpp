#include "brevio/core/TxFileText.h"

#include "platform/RegularFile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

struct Encoding {
    QStringDecoder::Encoding encoding;
    const char* name;
    qsizetype mark;  // bytes of its byte-order mark at the start
};

// The encoding a file says it is in, by its byte-order mark, or for UTF-16
// without one by the zero bytes that plain letters have in every other
// place. None: it is read as the program's text files are.
std::optional<Encoding> MarkedEncoding(const QByteArray& bytes)
{
    const QByteArrayView b(bytes);
    if (b.startsWith("\xEF\xBB\xBF"))
        return Encoding{QStringDecoder::Utf8, "UTF-8", 3};
    if (b.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return Encoding{QStringDecoder::Utf32LE, "UTF-32", 4};
    if (b.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return Encoding{QStringDecoder::Utf32BE, "UTF-32", 4};
    if (b.startsWith("\xFF\xFE"))
        return Encoding{QStringDecoder::Utf16LE, "UTF-16", 2};
    if (b.startsWith("\xFE\xFF"))
        return Encoding{QStringDecoder::Utf16BE, "UTF-16", 2};
    const qsizetype pairs = std::min<qsizetype>(b.size(), 4096) / 2;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += b[2 * i] == 0 ? 1 : 0;
        oddZeros += b[2 * i + 1] == 0 ? 1 : 0;
    }
    // A quarter of the places at least: text of letters beyond Latin-1 has
    // fewer zeros, and is then taken for no text rather than misread.
    if (pairs > 0 && evenZeros == 0 && oddZeros * 4 >= pairs)
        return Encoding{QStringDecoder::Utf16LE, "UTF-16", 0};
    if (pairs > 0 && oddZeros == 0 && evenZeros * 4 >= pairs)
        return Encoding{QStringDecoder::Utf16BE, "UTF-16", 0};
    return std::nullopt;
}

// Control characters that text files hold: tab, the line ends, vertical tab
// and form feed. Any other (a zero byte above all) says the file is no text.
bool IsTextCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

} // namespace

CTxFileText::Result CTxFileText::FromBytes(const QByteArray& bytes, bool bWhole)
{
    Result result;
    result.nFileBytes = bytes.size();
    // A sequence cut short where the bytes end is an error only at the end
    // of the file; in a part of it, it belongs to what was not read.
    const QStringDecoder::Flags flags = bWhole ? QStringDecoder::Flag::Stateless : QStringDecoder::Flag::Default;
    QString text;
    if (const std::optional<Encoding> marked = MarkedEncoding(bytes)) {
        QStringDecoder decoder(marked->encoding, flags);
        text = decoder.decode(QByteArrayView(bytes).sliced(marked->mark));
        result.strEncoding = QString::fromLatin1(marked->name);
        // A file that ends inside a character: Qt leaves such a rest unsaid.
        const qsizetype unit = marked->encoding == QStringDecoder::Utf16LE || marked->encoding == QStringDecoder::Utf16BE
                                   ? 2
                               : marked->encoding == QStringDecoder::Utf8 ? 1
                                                                          : 4;
        if (decoder.hasError() || (bWhole && (bytes.size() - marked->mark) % unit != 0)) {
            result.outcome = Outcome::NotText;
            return result;
        }
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, flags);
        text = utf8.decode(bytes);
        result.strEncoding = QStringLiteral("UTF-8");
        if (utf8.hasError()) {
            text = QString::fromLatin1(bytes);
            result.strEncoding = QStringLiteral("Latin-1");
        }
    }
    // A DOS editor's end-of-file mark.
    if (bWhole && text.endsWith(QChar(0x1A)))
        text.chop(1);
    if (!std::all_of(text.cbegin(), text.cend(), IsTextCharacter)) {
        result.outcome = Outcome::NotText;
        return result;
    }
    // CR, LF and CR LF each end a line, as in the program's text files; the
    // lines go into the pane separated by CR LF.
    QString lines;
    lines.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // The last line's end ends it: nothing follows it.
            if (i + 1 < text.size() || !bWhole)
                lines += QStringLiteral("\r\n");
        } else {
            lines += c;
        }
    }
    if (lines.size() > kMaxChars || !bWhole) {
        qsizetype keep = std::min(lines.size(), kMaxChars);
        // Neither half of a line end nor of a letter beyond the first 65536.
        if (keep > 0 && keep < lines.size() &&
            ((lines[keep - 1] == QLatin1Char('\r') && lines[keep] == QLatin1Char('\n')) ||
             lines[keep - 1].isHighSurrogate()))
            --keep;
        while (keep > 0 && (lines[keep - 1] == QLatin1Char('\r') || lines[keep - 1] == QLatin1Char('\n')))
            --keep;
        lines.truncate(keep);
        result.bCut = true;
    }
    result.strText = lines;
    result.outcome = Outcome::Text;
    return result;
}

CTxFileText::Result CTxFileText::Read(const QString& strPath)
{
    Result failed;
    QFile file(strPath);
    if (!platform::openRegularFile(file, &failed.strError))
        return failed;
    const qint64 size = file.size();
    // Four bytes a character at most, and a byte-order mark.
    const qint64 limit = 4 * qint64(kMaxChars) + 4;
    const QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) {
        failed.strError = file.errorString();
        return failed;
    }
    const bool whole = bytes.size() < limit || file.atEnd();
    Result result = FromBytes(bytes, whole);
    result.nFileBytes = std::max<qint64>(size, bytes.size());
    return result;
}

namespace {
QString Count(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

// Characters as the pane counts them: a line end is one.
qint64 PaneCharacters(const QString& strText)
{
    return strText.size() - strText.count(QStringLiteral("\r\n"));
}
} // namespace

QString CTxFileText::ReadingMessage(const QString& strPath)
{
    return QStringLiteral("Open File: reading %1...").arg(QFileInfo(strPath).fileName());
}

QString CTxFileText::TakenMessage(const QString& strPath, const Result& result)
{
    // A cut is told in a box of its own; the pane's bar is narrow.
    return QStringLiteral("Open File: %1 characters of %2")
        .arg(Count(PaneCharacters(result.strText)), QFileInfo(strPath).fileName());
}

QString CTxFileText::NotTextMessage(const QString& strPath)
{
    return QStringLiteral("%1\nThis is not a text file: nothing was taken from it.")
        .arg(QDir::toNativeSeparators(strPath));
}

QString CTxFileText::CutMessage(const QString& strPath, const Result& result)
{
    return QStringLiteral("%1\nThe file holds %2 bytes. Only its first %3 characters were taken: that much takes "
                          "hours to send.")
        .arg(QDir::toNativeSeparators(strPath), Count(result.nFileBytes), Count(PaneCharacters(result.strText)));
}
