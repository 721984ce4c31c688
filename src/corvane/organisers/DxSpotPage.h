#pragma once
// The DX-spot pages: the 29 pages of the DX-spot server, and the cutting of
// a page's preformatted block into spots by fixed character columns.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class CDxSpotPage {
public:
    struct Page {
        const char* pName;
        const char* pPath;
    };
    static constexpr int kPageCount = 29;
    static const Page* Pages();
    static QStringList PageNames();
    // The path of the page with exactly that name; empty for none.
    static QString PathOf(const QString& strName);
    // "http://<host><path>"; the host may carry a port ("host:8080").
    static QString Address(const QString& strHost, const QString& strPath);
    static QString HomePath() { return QStringLiteral("/dxs/"); }

    // One spot as the list shows it.
    struct Spot {
        QString strDx;
        QString strFrequency;
        QString strTime;
        QString strSpotter;
        QString strComment;
        bool operator==(const Spot&) const = default;
    };
    struct Parsed {
        QString strCaption;  // the last "<H4>" heading, as the page shows it; empty when there was none
        QList<Spot> spots;
        bool bTooMany = false;  // more than kMaxSpots: none are kept
    };
    // The most spots a page may hold. The longest DX-spot page lists 250;
    // a page with many times that is no such page, and listing it would
    // hold up the window.
    static constexpr int kMaxSpots = 2000;

    // Up to nCount characters from position nFirst (empty when the line is
    // shorter), blanks trimmed on both sides.
    static QString GetCell(const QString& strLine, int nFirst, int nCount);
    // The text a piece of the page shows: its character references ("&lt;",
    // "&eacute;", "&#38;"; every name of HTML) made the characters they stand
    // for; one it does not know stays.
    static QString DecodeEntities(const QString& strText);
    // GetCell's cell as the page shows it.
    static QString DecodedCell(const QString& strLine, int nFirst, int nCount);
    // The spot of one line of the preformatted block: cut by the columns of
    // the page's own characters, each field then shown as the page shows it.
    static Spot ParseSpotLine(const QString& strLine);
    // The heading and the spots of a page (none past kMaxSpots).
    static Parsed ParseLines(const QStringList& lines);
    // A page as the window takes it: its lines joined with "," (to tell an
    // unchanged page), its heading and its spots.
    struct Digest {
        QString strText;
        Parsed parsed;
    };
    static Digest DigestLines(const QStringList& lines);
    // The frequency to tune to, in Hz, from a "Frequency" cell in kHz
    // ("7012.5" is 7012500); FALSE above 500000 kHz.
    static bool FrequencyToHz(const QString& strFrequency, uint32_t& nHz);
};
