// Frame assembly, the line check and injected faults, without a pseudo-terminal.
#include "CatSession.h"
#include "Faults.h"
#include "FrameAssembler.h"

#include <gtest/gtest.h>

using namespace ft817sim;

namespace {

// WrongLineSettingsGetSilence changes each of these four fields on its own and gets silence every
// time, so run() always sends with exactly these settings.
const LineSettings kRightLine{38400, 8, false, 2};

// A parse failure is recorded through EXPECT, not ASSERT, together with the parser's message, so
// the test goes on; the rule is returned either way.
FaultRule rule(const std::string& text)
{
    FaultRule r;
    std::string error;
    EXPECT_TRUE(parseFaultRule(text, &r, &error)) << text << ": " << error;
    return r;
}

Outcome run(CatSession& s, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t opcode)
{
    return s.process(Frame::of(p1, p2, p3, p4, opcode), kRightLine);
}

} // namespace

TEST(SimFrameAssembler, JoinsPiecesAndDropsAPartialFrameAfterAPause)
{
    // The timestamps below go 1000, 1100, 1200, 1600. The 100 ms gaps keep a partial frame and the
    // 400 ms gap drops it, so 250 lies between the two.
    FrameAssembler a(250);
    const uint8_t bytes[] = {0, 0, 0, 0, 3, 0, 0x55, 0, 0, 0xBB, 0xAA};
    auto r = a.feed(bytes, 2, 1000);
    EXPECT_TRUE(r.frames.empty());
    // The three bytes at 1100 complete 00 00 00 00 03 together with the two bytes held since 1000,
    // so the opcode is the fifth byte.
    r = a.feed(bytes + 2, 3, 1100);
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].opcode(), 0x03);

    // Two frames and the start of a third in one read.
    const uint8_t two[] = {0, 0, 0, 0, 0xE7, 0, 0, 0, 0, 0xF7, 0x01};
    r = a.feed(two, sizeof two, 1200);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[1].opcode(), 0xF7);
    EXPECT_EQ(a.pending(), 1u);

    // A stray byte is forgotten after the gap, so the next frame lines up.
    r = a.feed(bytes + 5, 5, 1600);
    // The 0x01 waiting since 1200 is 400 ms old at 1600, which is past 250. It is therefore
    // dropped, instead of leading the new frame and shifting every byte by one.
    ASSERT_EQ(r.dropped.size(), 1u);
    EXPECT_EQ(r.dropped[0], std::vector<uint8_t>{0x01});
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].address(), 0x0055);
    EXPECT_EQ(r.frames[0].opcode(), 0xBB);
}

TEST(SimFaults, ParsesRulesAndRejectsNonsense)
{
    FaultRule r = rule("short-reply:op=03,keep=2,after=1,every=3,count=4");
    EXPECT_EQ(r.kind, FaultKind::ShortReply);
    EXPECT_EQ(r.opcode, 0x03);
    EXPECT_EQ(r.keep, 2);
    EXPECT_EQ(r.after, 1);
    EXPECT_EQ(r.every, 3);
    EXPECT_EQ(r.count, 4);
    // Only addr= is given. The kind itself supplies opcode 0xBB and every=2, and the address
    // digits are hex, so 0057 is 0x57.
    r = rule("inconsistent-eeprom:addr=0057");
    EXPECT_EQ(r.opcode, 0xBB);
    EXPECT_EQ(r.address, 0x57);
    EXPECT_EQ(r.every, 2);
    r = rule("late-answer:delay=50,op=0xF7");
    EXPECT_EQ(r.delayMs, 50);
    EXPECT_EQ(r.opcode, 0xF7);
    EXPECT_EQ(rule("corrupt-reply:xor=01").xorMask, 0x01);

    // Every text here must be refused and must also leave a non-empty message.
    for (const char* bad : {"loud-answer", "no-answer:op", "no-answer:op=1FF", "no-answer:every=0",
                            "no-answer:delay=5", "short-reply:keep=9", "write-not-stick:op=BB",
                            "corrupt-reply:xor=00", "no-answer:count=-1", "late-answer:delay=abc"}) {
        FaultRule ignored;
        std::string error;
        EXPECT_FALSE(parseFaultRule(bad, &ignored, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(SimFaults, AfterEveryAndCountPickTheSameFramesEveryRun)
{
    FaultPlan plan;
    // after=1 passes the first matching frame, every=2 then takes every second frame of the rest,
    // and count=2 stops after two hits.
    plan.add(rule("no-answer:op=03,after=1,every=2,count=2"));
    const Frame read = Frame::of(0, 0, 0, 0, 0x03);
    const Frame other = Frame::of(0, 0, 0, 0, 0xE7);
    std::string hits;
    for (int i = 0; i < 8; ++i) {
        // The 0xE7 frames decided between the reads match no rule and, as the expected pattern
        // shows, do not advance the rule's counting.
        EXPECT_FALSE(plan.decide(other).any());
        hits += plan.decide(read).ignoreFrame ? 'x' : '.';
    }
    // Reads 0 and 1 pass (the skipped one and the first of the rest), reads 2 and 4 are dropped,
    // and from read 5 on the count is spent.
    EXPECT_EQ(hits, "..x.x...");
}

// A rule with data= hits only the frames that carry that byte third: the
// start of a scan (00 79 40 00 BC) and not its stop (00 79 00 00 BC).
TEST(SimFaults, DataPicksTheFramesThatCarryTheByte)
{
    FaultPlan plan;
    plan.add(rule("late-answer:op=BC,addr=0079,data=40,delay=700"));
    EXPECT_EQ(plan.rules().front().data, 0x40);
    // The rule matches on opcode 0xBC, address 0x0079 from the first two bytes, and 0x40 in the
    // third; the delay comes back in the decision.
    EXPECT_EQ(plan.decide(Frame::of(0x00, 0x79, 0x40, 0x00, 0xBC)).delayMs, 700);
    EXPECT_EQ(plan.decide(Frame::of(0x00, 0x79, 0x00, 0x00, 0xBC)).delayMs, 0);
    EXPECT_EQ(plan.decide(Frame::of(0x00, 0x55, 0x40, 0x00, 0xBC)).delayMs, 0);
    EXPECT_EQ(plan.decide(Frame::of(0x00, 0x79, 0x40, 0x00, 0xBC)).delayMs, 700);
    FaultRule ignored;
    std::string error;
    EXPECT_FALSE(parseFaultRule("late-answer:data=140", &ignored, &error));
}

TEST(SimSession, WrongLineSettingsGetSilence)
{
    Radio radio;
    CatSession s(radio, 38400);
    const Frame read = Frame::of(0, 0, 0, 0, 0x03);
    for (const LineSettings& line : {LineSettings{9600, 8, false, 2}, LineSettings{38400, 8, false, 1},
                                     LineSettings{38400, 7, false, 2}, LineSettings{38400, 8, true, 2}}) {
        // Each line differs from kRightLine in one field only, so the silence here comes from that
        // one field.
        const Outcome o = s.process(read, line);
        EXPECT_TRUE(o.reply.empty()) << describeLine(line);
        EXPECT_NE(o.note.find("silent"), std::string::npos);
    }
    // Nothing the radio does not hear changes it.
    EXPECT_TRUE(s.process(Frame::of(0, 0, 0, 0, 0x08), LineSettings{4800, 8, false, 2}).reply.empty());
    // At the right line the same 0x08 frame does turn transmitting on (see FaultsShapeTheReply),
    // so this shows the unheard frame was not acted on.
    EXPECT_FALSE(radio.isTransmitting());
    EXPECT_EQ(s.process(read, kRightLine).reply.size(), 5u);
}

TEST(SimSession, FaultsShapeTheReply)
{
    Radio radio;
    CatSession s(radio, 38400);
    // Each rule has count=1, so the second frame of each opcode gets the radio's normal answer.
    s.faults().add(rule("no-answer:op=08,count=1"));
    s.faults().add(rule("short-reply:op=03,count=1"));
    s.faults().add(rule("corrupt-reply:op=F7,count=1"));
    s.faults().add(rule("late-answer:op=E7,delay=300,count=1"));

    Outcome o = run(s, 0, 0, 0, 0, 0x08);
    EXPECT_TRUE(o.reply.empty());
    EXPECT_EQ(o.note, "fault no-answer");
    EXPECT_FALSE(radio.isTransmitting()) << "an unheard frame has no effect";
    EXPECT_EQ(run(s, 0, 0, 0, 0, 0x08).reply, Reply{0x00});
    EXPECT_TRUE(radio.isTransmitting());

    o = run(s, 0, 0, 0, 0, 0x03);
    // No keep= is given: the five-byte answer, 01 40 70 00 01 when unfaulted, loses only its last
    // byte.
    EXPECT_EQ(o.reply, (Reply{0x01, 0x40, 0x70, 0x00}));
    EXPECT_EQ(run(s, 0, 0, 0, 0, 0x03).reply.size(), 5u);

    // No xor= is given, so every bit is flipped: 0x0C ^ 0xFF = 0xF3.
    EXPECT_EQ(run(s, 0, 0, 0, 0, 0xF7).reply, Reply{0x0C ^ 0xFF});
    EXPECT_EQ(run(s, 0, 0, 0, 0, 0xF7).reply, Reply{0x0C});

    o = run(s, 0, 0, 0, 0, 0xE7);
    EXPECT_EQ(o.delayMs, 300);
    EXPECT_EQ(o.reply.size(), 1u);
    EXPECT_EQ(run(s, 0, 0, 0, 0, 0xE7).delayMs, 0);
}

TEST(SimSession, InconsistentEepromMakesThreeReadsDisagree)
{
    Radio radio;
    CatSession s(radio, 38400);
    s.faults().add(rule("inconsistent-eeprom:addr=0057"));
    const uint8_t value = radio.peek(0x57);
    std::vector<uint8_t> firsts;
    for (int i = 0; i < 3; ++i)
        firsts.push_back(run(s, 0x00, 0x57, 0, 0, 0xBB).reply.at(0));
    // With every=2 by default, only the second read is hit; it returns the stored value with its
    // lowest bit flipped, while the first and third reads are true.
    EXPECT_EQ(firsts, (std::vector<uint8_t>{value, uint8_t(value ^ 1), value}));
    // Other addresses read true.
    EXPECT_EQ(run(s, 0x00, 0x59, 0, 0, 0xBB).reply.at(0), radio.peek(0x59));
    EXPECT_EQ(run(s, 0x00, 0x59, 0, 0, 0xBB).reply.at(0), radio.peek(0x59));
    EXPECT_EQ(radio.peek(0x57), value) << "the EEPROM itself is unchanged";
}

TEST(SimSession, WriteNotStickIsAcknowledgedButNotStored)
{
    Radio radio;
    CatSession s(radio, 38400);
    s.faults().add(rule("write-not-stick:addr=0079,count=3"));
    const uint8_t before = radio.peek(0x79);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // An 0xBC frame writes its third byte at the address and its fourth at the next one, so
        // passing the current 0x7A value leaves that neighbour as it is. The write is acknowledged
        // with 0x00, while the read-back still shows the old byte.
        EXPECT_EQ(run(s, 0x00, 0x79, 0x03, radio.peek(0x7A), 0xBC).reply, Reply{0x00});
        EXPECT_EQ(run(s, 0x00, 0x79, 0, 0, 0xBB).reply.at(0), before);
    }
    // Other addresses, and this one once the count is used up, take the write.
    run(s, 0x00, 0x57, 0xC1, radio.peek(0x58), 0xBC);
    EXPECT_EQ(radio.peek(0x57), 0xC1);
    // On the fourth attempt the three counted ones are used up, so 0x03 is stored.
    run(s, 0x00, 0x79, 0x03, radio.peek(0x7A), 0xBC);
    EXPECT_EQ(radio.peek(0x79), 0x03);
}

TEST(SimSession, JournalLineShowsFrameReplyAndNote)
{
    Outcome o;
    o.reply = {0x01, 0x40};
    o.note = "fault short-reply";
    // The line holds the time, the elapsed milliseconds after +, the five frame bytes in
    // upper-case hex, the reply after ->, and the note in brackets; an empty reply prints as -.
    EXPECT_EQ(journalLine("12:00:00.000", 42, Frame::of(0, 0, 0, 0, 0x03), o),
              "12:00:00.000 +42ms 00 00 00 00 03 -> 01 40 [fault short-reply]");
    EXPECT_EQ(journalLine("12:00:00.000", 7, Frame::of(0xFF, 0xFF, 0xFF, 0xFF, 0xFF), Outcome{}),
              "12:00:00.000 +7ms FF FF FF FF FF -> -");
}
