/*
 * Simulates the radio's answer to one CAT frame. process drops the frame when the line framing
 * differs from the radio's, then asks the fault plan what to do with it. It gets the radio's reply
 * unless a dropped write replaces it, then trims, flips or XORs that reply and sets its delay.
 * journalLine turns a frame and its outcome into one log line of hex bytes and notes.
 */
#include "CatSession.h"

#include <cstdio>

namespace ft817sim {

std::string describeLine(const LineSettings& line)
{
    char text[48];
    // For 9600 baud, 8 bits, no parity and 2 stop bits this gives "9600 8N2".
    std::snprintf(text, sizeof text, "%ld %d%c%d", line.baud, line.dataBits, line.parity ? 'P' : 'N', line.stopBits);
    return text;
}

bool CatSession::lineMatches(const LineSettings& line) const
{
    return line.baud == m_baud && line.dataBits == 8 && !line.parity && line.stopBits == 2;
}

Outcome CatSession::process(const Frame& frame, const LineSettings& line)
{
    Outcome out;
    if (!lineMatches(line)) {
        // At another speed or framing the radio sees only noise.
        out.note = "silent: line " + describeLine(line) + ", radio at " + describeLine({m_baud, 8, false, 2});
        return out;
    }
    const FaultEffect fx = m_faults.decide(frame);
    if (fx.ignoreFrame) {
        out.note = "fault " + fx.names;
        return out;
    }
    // A dropped write is acknowledged with a single 0x00 without reaching the radio, but only
    // while the radio is on; otherwise the radio answers as usual.
    if (fx.dropWrite && (frame.opcode() == op::WriteEeprom || frame.opcode() == op::RepeaterOffset)
        && m_radio.isPoweredOn())
        out.reply = Reply{0x00};
    else
        out.reply = m_radio.handleFrame(frame);
    if (fx.flipRead && frame.opcode() == op::ReadEeprom && !out.reply.empty())
        out.reply[0] ^= 0x01;
    if (fx.keep != -1 && !out.reply.empty()) {
        // -2 means one byte short, so a 5-byte reply keeps 4. A keep of the reply's size or more
        // leaves it whole.
        const size_t keep = fx.keep == -2 ? out.reply.size() - 1 : size_t(fx.keep);
        if (keep < out.reply.size())
            out.reply.resize(keep);
    }
    if (fx.xorMask)
        for (uint8_t& b : out.reply)
            b ^= uint8_t(fx.xorMask);
    out.delayMs = fx.delayMs;
    if (fx.any())
        out.note = "fault " + fx.names;
    return out;
}

std::string hexBytes(const uint8_t* data, size_t count)
{
    std::string s;
    char two[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02X", data[i]);
        if (i)
            s += ' ';
        s += two;
    }
    return s;
}

std::string journalLine(const std::string& clock, int64_t elapsedMs, const Frame& frame, const Outcome& outcome)
{
    char head[64];
    std::snprintf(head, sizeof head, "%s +%lldms ", clock.c_str(), static_cast<long long>(elapsedMs));
    std::string line = head;
    line += hexBytes(frame.bytes.data(), 5);
    line += " -> ";
    line += outcome.reply.empty() ? std::string("-") : hexBytes(outcome.reply.data(), outcome.reply.size());
    if (!outcome.note.empty())
        line += " [" + outcome.note + "]";
    return line;
}

} // namespace ft817sim
