#pragma once
// Whether the radio an over of ours keyed through a radio program has been
// returned to receive by something else (that program's own window, the
// operator at the radio), as the program's status words tell it.
#include <cstdint>

class CKeyedOverWatch {
public:
    // Receive read this long after a transmitting reading: not a gap between
    // two readings of the meters.
    static constexpr int64_t kReceiveAfterKeyedMs = 1000;
    // Receive read this long with no transmitting reading at all: the program
    // may answer from a reading of the radio taken before it keyed it.
    static constexpr int64_t kReceiveUnreadKeyMs = 3000;

    // Bits 24-31 carry the transmit meters only while the program reads the
    // radio transmitting.
    static bool ReadsTransmitting(uint32_t nStatus) { return (nStatus >> 24) != 0; }

    // The radio keyed for our over and the sound going to it.
    void Keyed(int64_t nNowMs);
    // Our own end of the over (or the stop this watch asked for).
    void Ended() { m_bArmed = false; }
    bool IsArmed() const { return m_bArmed; }
    // A status word read during the over: true once the radio has been
    // reported in receive long enough to stop the over. nOnAir is how much
    // of the text had gone out when the word was asked for.
    bool ReportedReceive(uint32_t nStatus, int64_t nNowMs, int nOnAir = 0);
    // Of the reading in receive that the stop rests on, the first one: what
    // went out after it was asked for went nowhere.
    int OnAirAtFirstReceive() const { return m_nOnAirAtReceive; }

private:
    bool m_bArmed = false;
    bool m_bSeenKeyed = false;
    int64_t m_nKeyedMs = 0;
    int64_t m_nReceiveSinceMs = -1;
    int m_nOnAirAtReceive = 0;
};
