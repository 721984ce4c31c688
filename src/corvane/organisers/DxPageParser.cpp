#include "corvane/organisers/DxPageParser.h"

#include <QMetaObject>
#include <memory>

CDxPageParser::CDxPageParser(QObject* pParent) : QObject(pParent)
{
    // One page at a time; a newer one waits its turn and the older result is dropped.
    m_pool.setMaxThreadCount(1);
}

CDxPageParser::~CDxPageParser()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void CDxPageParser::Parse(const QStringList& lines)
{
    const uint64_t page = ++m_nNewest;
    m_bParsing = true;
    // A page still waiting is not worth cutting any more.
    m_pool.clear();
    m_pool.start([this, lines, page] {
        auto digest = std::make_shared<const CDxSpotPage::Digest>(CDxSpotPage::DigestLines(lines));
        // Posted to this object: the destructor waits for this task first,
        // and takes what is still posted with it.
        QMetaObject::invokeMethod(
            this,
            [this, digest, page] {
                if (page != m_nNewest)
                    return;
                m_bParsing = false;
                emit Parsed(*digest);
            },
            Qt::QueuedConnection);
    });
}

void CDxPageParser::Drop()
{
    ++m_nNewest;
    m_bParsing = false;
    m_pool.clear();
}
