#include "brevio/core/RadioProgramLink.h"

#include <utility>

CRadioProgramLink::CRadioProgramLink(int nProgram, QObject* parent) : QObject(parent), m_nProgram(nProgram)
{
    connect(&m_link, &platform::LocalLink::lost, this, &CRadioProgramLink::Lost);
    connect(&m_link, &platform::LocalLink::requestWritten, this, [this](int kind) {
        if (kind == REMOTE_PTT_ON)
            emit PttOnWritten();
    });
}

bool CRadioProgramLink::Open(const QString& strClass)
{
    m_eReported = Reported::Unknown;
    m_bWishKeyed = false;
    return m_link.open(strClass);
}

void CRadioProgramLink::Command(int nCommand, int nArgument, Reply reply)
{
    m_link.request(WM_REMOTE_COMMAND, uint32_t(nCommand), nArgument, std::move(reply));
}

void CRadioProgramLink::WishPtt(bool bKeyed, Reply reply)
{
    m_bWishKeyed = bKeyed;
    // A reported state only counts once its answer is in; until then it is
    // the answer to an older wish.
    auto track = [this, bKeyed, reply = std::move(reply)](std::optional<uint32_t> answer) {
        if (bKeyed == m_bWishKeyed)
            m_eReported = answer.value_or(0) == 0 ? Reported::Unknown
                                                  : (bKeyed ? Reported::Keyed : Reported::Receive);
        if (reply)
            reply(answer);
    };
    if (bKeyed) {
        m_link.requestUrgent(WM_REMOTE_COMMAND, REMOTE_PTT_ON, 0, std::move(track), REMOTE_PTT_ON);
        return;
    }
    // Never sent: the radio was not keyed for it, and a PTT-on behind this
    // PTT-off would undo it.
    m_link.dropQueued(REMOTE_PTT_ON);
    // Not behind a request the program holds back while it is busy (a
    // PTT-on among them): finding it there, the program refuses that one
    // and unkeys at once.
    m_link.requestAtOnce(WM_REMOTE_COMMAND, REMOTE_PTT_OFF, 0, std::move(track), REMOTE_PTT_OFF);
}
