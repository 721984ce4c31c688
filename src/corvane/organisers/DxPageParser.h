#pragma once
// Cuts a fetched DX-spot page into its spots on a thread of its own: a page
// may be up to 2 MB, and the window that shows it also polls the radio and
// answers the other program. Only the newest page's spots are handed back.
#include "corvane/organisers/DxSpotPage.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <cstdint>

class CDxPageParser : public QObject {
    Q_OBJECT
public:
    explicit CDxPageParser(QObject* pParent = nullptr);
    // Waits for a page being cut (a bounded, linear piece of work).
    ~CDxPageParser() override;

    // Cuts the lines; Parsed follows on this object's thread unless another
    // page is given first.
    void Parse(const QStringList& lines);
    // The page being cut is not wanted any more (a failed fetch came after it).
    void Drop();
    // A page is being cut.
    bool IsParsing() const { return m_bParsing; }

signals:
    void Parsed(const CDxSpotPage::Digest& digest);

private:
    QThreadPool m_pool;
    uint64_t m_nNewest = 0;
    bool m_bParsing = false;
};
