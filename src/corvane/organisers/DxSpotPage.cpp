#include "corvane/organisers/DxSpotPage.h"

#include "corvane/organisers/HtmlCharacterNames.h"

#include <QStringView>

namespace {
const CDxSpotPage::Page kPages[CDxSpotPage::kPageCount] = {
    {"25 DX", "/dxs/dx25.html?"},
    {"250 DX", "/dxs/dx250.html?"},
    {"50 HF", "/dxs/hfdx25.html?"},
    {"50 HF CW", "/dxs/hfcwdx50.html?"},
    {"50 HF Phone", "/dxs/hffonedx50.html?"},
    {"50 VHF", "/dxs/vhfdx25.html?"},
    {"50 VHF CW", "/dxs/vhfcwdx50.html?"},
    {"50 VHF Phone", "/dxs/vhffonedx50.html?"},
    {"137kHz", "/dxs/137.html"},
    {"1.8MHz", "/dxs/1.html"},
    {"3.5MHz", "/dxs/3.html?"},
    {"7MHz", "/dxs/7.html?"},
    {"10MHz", "/dxs/10.html?"},
    {"14MHz", "/dxs/14.html?"},
    {"18MHz", "/dxs/18.html?"},
    {"21MHz", "/dxs/21.html?"},
    {"24MHz", "/dxs/24.html?"},
    {"28MHz", "/dxs/28.html?"},
    {"50MHz", "/dxs/50.html?"},
    {"70MHz", "/dxs/70.html?"},
    {"144MHz", "/dxs/144.html?"},
    {"430MHz", "/dxs/430.html?"},
    {"1.2GHz", "/dxs/1g2.html?"},
    {"10GHz", "/dxs/10g.html?"},
    {"Beacon", "/dxs/beacon.html?"},
    {"Digital", "/dxs/digi.html?"},
    {"IOTA", "/dxs/iota.html?"},
    {"QRP", "/dxs/qrp.html?"},
    {"Satellite", "/dxs/sat.html?"},
};

// Spot line columns (character positions from 0).
constexpr int kHeadLength = 17;
constexpr int kSplitWithoutBlank = 9;
constexpr int kDxFirst = 18, kDxCount = 12;
constexpr int kCommentFirst = 30, kCommentCount = 30;
constexpr int kTimeFirst = 60, kTimeCount = 11;
constexpr uint32_t kHighestKhz = 500000;
} // namespace

const CDxSpotPage::Page* CDxSpotPage::Pages()
{
    return kPages;
}

QStringList CDxSpotPage::PageNames()
{
    QStringList names;
    for (const Page& page : kPages)
        names << QString::fromLatin1(page.pName);
    return names;
}

QString CDxSpotPage::PathOf(const QString& strName)
{
    for (const Page& page : kPages)
        if (strName == QLatin1String(page.pName))
            return QString::fromLatin1(page.pPath);
    return {};
}

QString CDxSpotPage::Address(const QString& strHost, const QString& strPath)
{
    return QStringLiteral("http://") + strHost.trimmed() + strPath;
}

QString CDxSpotPage::GetCell(const QString& strLine, int nFirst, int nCount)
{
    if (strLine.size() <= nFirst)
        return {};
    return strLine.mid(nFirst, nCount).trimmed();
}

QString CDxSpotPage::DecodedCell(const QString& strLine, int nFirst, int nCount)
{
    // A "&nbsp;" at either end is a blank as well.
    return DecodeEntities(GetCell(strLine, nFirst, nCount)).trimmed();
}

QString CDxSpotPage::DecodeEntities(const QString& strText)
{
    // Longest reference between '&' and ';': a name of HTML, or "#x10FFFF".
    constexpr qsizetype kLongest = CHtmlCharacterNames::kLongestName + 1;
    QString text;
    text.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        // A reference is short: a ';' is looked for only as far as the
        // longest one reaches, so a line of lone '&'s is read in one pass.
        const qsizetype semicolon =
            strText[i] == QLatin1Char('&') ? QStringView(strText).mid(i + 1, kLongest).indexOf(QLatin1Char(';')) : -1;
        const qsizetype end = semicolon < 0 ? -1 : i + 1 + semicolon;
        if (end < 0) {
            text += strText[i];
            continue;
        }
        const QStringView name = QStringView(strText).mid(i + 1, end - i - 1);
        QString decoded;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
            const uint value = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && value > 0 && value < 0xD800)
                decoded = QChar(char16_t(value));
        } else if (name == QLatin1String("nbsp")) {
            // A blank, as the page shows it: a cell is trimmed of it too.
            decoded = QStringLiteral(" ");
        } else {
            decoded = CHtmlCharacterNames::Text(name);
        }
        if (decoded.isEmpty()) {
            text += strText[i];
            continue;
        }
        text += decoded;
        i = end;
    }
    return text;
}

CDxSpotPage::Spot CDxSpotPage::ParseSpotLine(const QString& strLine)
{
    Spot spot;
    // The server lays the columns out by the characters of its page, a
    // reference ("&amp;") taking its full width: the fields are cut there
    // first, and only then is each shown as the page shows it.
    const QString head = strLine.left(kHeadLength);
    int split = int(head.lastIndexOf(QLatin1Char(' ')));
    if (split < 0)
        split = kSplitWithoutBlank;
    QString spotter = DecodeEntities(head.left(split));
    while (!spotter.isEmpty() && spotter.back() == QLatin1Char(' '))
        spotter.chop(1);
    spot.strSpotter = spotter;
    // The frequency keeps the blank it was cut at, so it lines up on the right.
    QString frequency = DecodeEntities(head.mid(split));
    if (!frequency.contains(QLatin1Char('.')))
        frequency += QStringLiteral(".0");
    else if (frequency.endsWith(QLatin1Char('.')))
        frequency += QLatin1Char('0');
    spot.strFrequency = frequency;
    spot.strDx = DecodedCell(strLine, kDxFirst, kDxCount);
    spot.strTime = DecodedCell(strLine, kTimeFirst, kTimeCount);
    spot.strComment = DecodedCell(strLine, kCommentFirst, kCommentCount);
    return spot;
}

CDxSpotPage::Parsed CDxSpotPage::ParseLines(const QStringList& lines)
{
    Parsed parsed;
    bool inBlock = false;
    for (const QString& line : lines) {
        // No page lists that many: the rest is not worth cutting.
        if (parsed.spots.size() > kMaxSpots) {
            parsed.bTooMany = true;
            parsed.spots.clear();
            return parsed;
        }
        const qsizetype heading = line.indexOf(QLatin1String("<H4>"));
        if (heading >= 0) {
            QString caption = line.mid(heading + 4);
            const qsizetype tag = caption.indexOf(QLatin1Char('<'));
            if (tag > 0)
                caption = caption.left(tag);
            // Cut at its tag first: a "&lt;" is text of the heading.
            parsed.strCaption = DecodeEntities(caption);
        }
        if (!inBlock) {
            const qsizetype pre = line.indexOf(QLatin1String("<PRE>"));
            if (pre >= 0) {
                inBlock = true;
                const QString rest = line.mid(pre + 5);
                if (!rest.isEmpty())
                    parsed.spots.append(ParseSpotLine(rest));
            }
            continue;
        }
        if (line.contains(QLatin1String("</PRE>")))
            inBlock = false;
        else if (!line.isEmpty())
            parsed.spots.append(ParseSpotLine(line));
    }
    if (parsed.spots.size() > kMaxSpots) {
        parsed.bTooMany = true;
        parsed.spots.clear();
    }
    return parsed;
}

CDxSpotPage::Digest CDxSpotPage::DigestLines(const QStringList& lines)
{
    Digest digest;
    digest.strText = lines.join(QLatin1Char(','));
    digest.parsed = ParseLines(lines);
    return digest;
}

bool CDxSpotPage::FrequencyToHz(const QString& strFrequency, uint32_t& nHz)
{
    int i = 0;
    while (i < strFrequency.size() && strFrequency[i] == QLatin1Char(' '))
        ++i;
    uint64_t khz = 0;
    int digits = 0;
    while (i < strFrequency.size() && strFrequency[i].isDigit() && khz <= kHighestKhz) {
        khz = khz * 10 + uint64_t(strFrequency[i].digitValue());
        ++i;
        ++digits;
    }
    // A cell without a number is not tuned to 0 Hz.
    if (digits == 0 || khz > kHighestKhz)
        return false;
    uint64_t hz = khz * 1000;
    const qsizetype dot = strFrequency.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString fraction = (strFrequency.mid(dot + 1) + QStringLiteral("000")).left(3);
        int value = 0;
        for (const QChar c : fraction) {
            if (!c.isDigit())
                break;
            value = value * 10 + c.digitValue();
        }
        hz += uint64_t(value);
    }
    nHz = uint32_t(hz);
    return true;
}
