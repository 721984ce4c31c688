#include "brevio/core/TxFileText.h"

#include "platform/RegularFile.h"
#include "shared/ui/OneLineField.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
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

// Windows' Western European set: Latin-1 but for 0x80-0x9F, which hold
// signs there; its five unused places stay the control characters Latin-1
// has in them.
QString FromWindows1252(const QByteArray& bytes)
{
    static const char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : char16_t(b));
    }
    return text;
}

// A control character that text files do not hold: not a tab, line end,
// vertical tab, form feed or backspace (which typewriter-style files hold).
bool IsStrayControl(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == u'\b')
        return false;
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

// A file whose characters are control characters all through is no text: a
// program or a picture has one in eight or more. A stray one or two in a
// text (an escape, a zero byte) leave it text, and are left out. A short
// file is judged as its characters would be in a page of text: a few words
// with a bell and an escape in them are as much a text as a page with them.
bool IsText(const QString& text)
{
    constexpr qsizetype kPage = 256;
    const qsizetype stray = std::count_if(text.cbegin(), text.cend(), IsStrayControl);
    return stray * 16 <= std::max(text.size(), kPage);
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
            text = FromWindows1252(bytes);
            result.strEncoding = QStringLiteral("Windows-1252");
        }
    }
    // A DOS editor's end-of-file mark.
    if (bWhole && text.endsWith(QChar(0x1A)))
        text.chop(1);
    if (!IsText(text)) {
        result.outcome = Outcome::NotText;
        return result;
    }
    // CR, LF and CR LF each end a line, as in the program's text files; the
    // lines go into the pane separated by CR LF, each line end one character
    // there. What cannot go on air is left out before the characters are
    // counted, so that the count is what the pane holds.
    QString lines;
    lines.reserve(std::min(text.size(), kMaxChars) + 1024);
    qsizetype taken = 0;
    bool more = false;
    // Left out after the last character that fits: said only when no more
    // follows, as then the file was taken whole.
    QString leftOutAfter;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineEnd = c == QLatin1Char('\r') || c == QLatin1Char('\n');
        const qsizetype end = lineEnd && c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')
                                  ? i + 1
                                  : i;
        // The last line's end ends it: nothing follows it.
        if (lineEnd && bWhole && end + 1 >= text.size())
            break;
        if (!lineEnd && !OneLine::SendsOnAir(c)) {
            (taken < kMaxChars ? result.strLeftOut : leftOutAfter) += c;
            continue;
        }
        if (taken == kMaxChars) {
            more = true;
            break;
        }
        if (lineEnd)
            lines += QStringLiteral("\r\n");
        else
            lines += c;
        ++taken;
        i = end;
    }
    result.bCut = more || !bWhole;
    if (!result.bCut)
        result.strLeftOut += leftOutAfter;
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
