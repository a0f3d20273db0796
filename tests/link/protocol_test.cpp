// The entry handshake, the write commands and the read records, as bytes on
// the line; built once per family.
#include "image/family.h"
#include "link/entry.h"
#include "link/link_family.h"
#include "link/read_protocol.h"
#include "link/records.h"
#include "link/write_protocol.h"
#include "link_fixture.h"
#include "support/scripted_line.h"

#include <array>

namespace {

// Plays the pager's side of the link: each test puts replies on the fixture's scripted line, calls
// link routines, and checks their result, the bytes sent and the image left behind. A result of 1
// is success, -1 means the command letter got no ACK, and -2 means the exchange failed later;
// entry() has further results of its own. The read routines share one answer: the first of a group
// sends the command letter and takes the ACK, and the rest go on from where the line stands, so
// they must run in order. Model byte and wrong-model result come from the family tables, so the
// same tests hold for both families.
int model_byte() { return this_family().models[0].model_byte; }

std::vector<int> rom_slice(int first, int count) {
    return std::vector<int>(rom.begin() + first, rom.begin() + first + count);
}

std::vector<int> wire_bytes(const WireText& t) { return std::vector<int>(t.begin(), t.end()); }

// ---- entry ----------------------------------------------------------------

TEST_F(LinkTest, EntryRepeatsStxUntilAckThenIdentifiesAndEchoesTheModel) {
    // Replies are made as bytes go out, so the ACK comes after the third STX and entry() has to
    // repeat itself to get there.
    int stx_seen = 0;
    line.responder = [&](std::uint8_t b, serial::ScriptedLine& l) {
        if (b == STX && ++stx_seen == 3) l.reply_byte(ACK);
        if (b == 'A') l.reply_byte(model_byte());
        if (b == model_byte()) l.reply_byte(ACK);
    };
    EXPECT_EQ(entry(), 1);
    EXPECT_EQ(line.sent_text(), std::string("\x02\x02\x02") + "A" + char(model_byte()));
}

TEST_F(LinkTest, EntryVerdicts) {
    struct Case {
        int verdict;
        int result;
    };
    // After the model byte is echoed, the last reply picks the result: ACK gives 1, 'J' gives 2,
    // 'K' gives -3, and other bytes, 0 among them, give -2.
    for (const Case c :
         {Case{ACK, 1}, Case{'J', 2}, Case{'K', -3}, Case{'I', -2}, Case{0, -2}, Case{0x15, -2}}) {
        // Assigning a new object drops old replies and sent text, while the link keeps its pointer
        // to the fixture's line from SetUp.
        line = serial::ScriptedLine{};
        // Queued in the order they are used: the answer to STX, the answer to 'A', then the
        // verdict on the echoed model byte.
        line.reply_byte(ACK).reply_byte(model_byte()).reply_byte(c.verdict);
        EXPECT_EQ(entry(), c.result) << c.verdict;
    }
}

TEST_F(LinkTest, EntryStopsForAWaitingKeyAndLeavesItUnread) {
    int stx_seen = 0;
    line.responder = [&](std::uint8_t b, serial::ScriptedLine&) {
        // The key arrives during the second STX. entry() may notice it but must not consume it, so
        // getch() below still returns 27.
        if (b == STX && ++stx_seen == 2) keys.key(27);
    };
    EXPECT_EQ(entry(), -1);
    EXPECT_EQ(line.sent_text(), "\x02\x02");
    EXPECT_EQ(kbd::getch(), 27);
}

TEST_F(LinkTest, EntryRefusesAModelByteOfAnotherFamilyWithoutEchoingIt) {
    // 65 is 'A', the request byte itself, so a line that merely echoes what is sent is refused
    // too.
    for (const int m : {103, 0, 65}) {
        line = serial::ScriptedLine{};
        // The last ACK would turn a wrongly echoed model byte into a result of 1, so accepting the
        // model could not go unnoticed.
        line.reply_byte(ACK).reply_byte(m).reply_byte(ACK);
        EXPECT_EQ(entry(), link_family().wrong_model_result) << m;
        // The literal is split because "\x02A" would be read as the single hex escape 0x2A.
        EXPECT_EQ(line.sent_text(), "\x02"
                                    "A")
            << m;
    }
}

TEST_F(LinkTest, PasswordFrameCarriesTheBytesUnmaskedAndUnencoded) {
    tlp1 = {' ', ' ', ' ', ' '};
    tpasst();
    EXPECT_EQ(line.sent_text(), "\x02    \x03");
}

// ---- write ----------------------------------------------------------------

TEST_F(LinkTest, NoAckToACommandLetterSendsNothingMore) {
    struct Case {
        LinkResult (*fn)();
        char letter;
    };
    const auto before = rom;
    // sysfwt and datwt send the same letter 'E'; the record address that follows, 0x0000 or
    // 0xF000, tells them apart.
    for (const Case c : {Case{sysfwt, 'E'}, Case{frwrwt, 'G'}, Case{datwt, 'E'}, Case{tpaswt, 'B'}}) {
        line = serial::ScriptedLine{};
        line.reply_byte(0x15);
        EXPECT_EQ(c.fn(), -1) << c.letter;
        EXPECT_EQ(line.sent_text(), std::string(1, c.letter));
    }
    EXPECT_EQ(rom, before);  // sysfwt fixes the image only after its ACK
}

TEST_F(LinkTest, SystemDataGoesOutAsFourMaskedRecordsAndTheEndRecord) {
    // 37 is odd, so these 52 values all differ and a swapped or repeated entry would show in the
    // records.
    for (int i = 0; i < 52; ++i) rom[i] = (i * 37) & 0xFF;
    // One ACK answers the command letter, the other the end record.
    line.reply_byte(ACK).reply_byte(ACK);
    EXPECT_EQ(sysfwt(), 1);
    // rom_slice reads the image after sysfwt has run, so the expected records include the entries
    // it fixed up.
    EXPECT_EQ(line.sent_text(), "E" + masked_record(0x00, rom_slice(0, 16)) +
                                    masked_record(0x10, rom_slice(16, 16)) +
                                    masked_record(0x20, rom_slice(32, 16)) +
                                    masked_record(0x30, rom_slice(48, 8)) + end_record);
    int sum = 0;
    for (const int v : rom) sum += v;
    EXPECT_EQ(sum % 256, 0);
}

TEST_F(LinkTest, SystemDataChecksumAndBaudBit) {
    struct Case {
        int entry53;
        int fixed53;
    };
    // Bit 7 of entry 53 survives and the lower seven bits become 0x22: 0xFF gives 0x80 + 0x22 =
    // 0xA2, and 0x7F gives 0x22.
    for (const Case c : {Case{0x80, 0xA2}, Case{0xFF, 0xA2}, Case{0x7F, 0x22}, Case{0, 0x22}}) {
        rom.fill(0);
        rom[53] = c.entry53;
        line = serial::ScriptedLine{};
        line.reply_byte(ACK).reply_byte(ACK);
        EXPECT_EQ(sysfwt(), 1);
        EXPECT_EQ(rom[53], c.fixed53);
        EXPECT_EQ(rom[52], link_family().system_entry52);
        // The other entries are zero here, so these three alone must add up to a multiple of 256.
        EXPECT_EQ((rom[52] + rom[53] + rom[55]) % 256, 0);
    }
}

TEST_F(LinkTest, SystemChecksumIsZeroWhenTheEntriesAlreadyAddUp) {
    rom.fill(0);
    // Entry 54 makes 0..54 a multiple of 256 after entries 52 and 53 are fixed.
    rom[54] = (256 - ((link_family().system_entry52 + 0x22) & 0xFF)) & 0xFF;
    line.reply_byte(ACK).reply_byte(ACK);
    sysfwt();
    // With a remainder of 0, a plain 256 - 0 would give 256, which does not fit in a byte; the
    // stored checksum has to wrap to 0.
    EXPECT_EQ(rom[55], 0);
    EXPECT_NE(line.sent_text().find(":08003000"), std::string::npos);
}

TEST_F(LinkTest, WrongFinalReplyIsMinusTwo) {
    for (LinkResult (*fn)() : {sysfwt, frwrwt, datwt}) {
        line = serial::ScriptedLine{};
        line.reply_byte(ACK).reply_byte('I');
        EXPECT_EQ(fn(), -2);
        line = serial::ScriptedLine{};
        line.reply_byte(ACK);  // and silence
        EXPECT_EQ(fn(), -2);
    }
}

TEST_F(LinkTest, MessageMemoryGoesOutAsTwelveRecordsIncludingTheEleventhSlot) {
    stp01.fill('P');
    // A different fill per slot exposes messages sent in the wrong order. The tenth is ':' ('0' +
    // 10), harmless inside a record because data travels as hex digits.
    for (int n = 1; n <= 10; ++n) preset_wire(n).fill(static_cast<std::uint8_t>('0' + n));
    line.reply_byte(ACK).reply_byte(ACK);
    EXPECT_EQ(frwrwt(), 1);
    std::string expected = "G" + masked_record(0x40, wire_bytes(stp01));
    // Slots lie 16 bytes apart: message 1 at 0x50, message 10 at 0xE0, which leaves 0xF0 for the
    // eleventh slot.
    for (int n = 1; n <= 10; ++n) expected += masked_record(0x40 + 16 * n, wire_bytes(preset_wire(n)));
    expected += masked_record(0xF0, wire_bytes(func011)) + end_record;
    EXPECT_EQ(line.sent_text(), expected);
}

TEST_F(LinkTest, ClockRecordGoesToF000) {
    timst = {6, 0x23, 0x59};
    line.reply_byte(ACK).reply_byte(ACK);
    EXPECT_EQ(datwt(), 1);
    EXPECT_EQ(line.sent_text(), "E" + masked_record(0xF000, {6, 0x23, 0x59}) + end_record);
    // The checksum starts from 0x03 + 0xF0 + 0x00.
    EXPECT_EQ(masked_record(0xF000, {0, 0, 0}).substr(0, 9), ":03F00000");
}

TEST_F(LinkTest, NewPasswordIsSentTwiceAndConfirmed) {
    struct Case {
        std::vector<int> replies;
        int result;
        int frames;
    };
    // Replies are, in order, to the letter 'B', to the first frame and to the second; frames
    // counts how many password frames must have gone out by the time tpaswt gives up or succeeds.
    const Case cases[] = {
        {{ACK, 'J', ACK}, 1, 2}, {{ACK, 'J', 'I'}, -2, 2},
        {{ACK, ACK}, -2, 1},  // the first frame must be answered "J"
        {{ACK}, -2, 1},       // silence after the first frame
        {{'K'}, -1, 0},
    };
    tlp1 = {'A', 'B', '1', '2'};
    for (const Case& c : cases) {
        line = serial::ScriptedLine{};
        for (const int r : c.replies) line.reply_byte(r);
        EXPECT_EQ(tpaswt(), c.result);
        std::string expected = "B";
        for (int i = 0; i < c.frames; ++i)
            expected += "\x02"
                        "AB12\x03";
        EXPECT_EQ(line.sent_text(), expected);
    }
}

// ---- read -----------------------------------------------------------------

std::string system_answer(const std::vector<int>& block) {
    std::string a(1, static_cast<char>(ACK));
    // Three records of 16 bytes and one of 8 make up the 56 entries, at addresses 0x00, 0x10, 0x20
    // and 0x30.
    for (int r = 0; r < 4; ++r)
        a += masked_record(
            16 * r, std::vector<int>(block.begin() + 16 * r, block.begin() + 16 * r + (r < 3 ? 16 : 8)));
    return a + end_record;
}

int read_system() {
    int rc = 1;
    // Stops at the first failure, since the later routines would otherwise read from the middle of
    // a broken answer.
    for (LinkResult (*fn)() : {sysfrd1, sysfrd2, sysfrd3, sysfrd4, sysfrd5})
        if ((rc = fn()) < 0) break;
    return rc;
}

TEST_F(LinkTest, SystemDataIsReadIntoRom) {
    // The values run from 200 to 255, so bit 7 must survive the mask and the hex digits. They add
    // up to 12740, which is 196 modulo 256: reading does not demand the zero sum that sysfwt sets
    // up.
    const std::vector<int> block = byte_run(200, 56);
    line.reply(system_answer(block));
    EXPECT_EQ(read_system(), 1);
    EXPECT_EQ(line.sent_text(), "F");
    EXPECT_EQ(std::vector<int>(rom.begin(), rom.end()), block);
    EXPECT_TRUE(line.pending.empty());
}

TEST_F(LinkTest, MessageMemoryIsReadIntoWireImagesAndEditStrings) {
    std::string answer(1, static_cast<char>(ACK));
    // Eleven records, 0x40 to 0xE0. Unlike the write, the read has no record at 0xF0; the twelfth
    // routine takes the end record.
    for (int n = 0; n <= 10; ++n) answer += masked_record(0x40 + 16 * n, std::vector<int>(16, 'a' + n));
    line.reply(answer + end_record);
    LinkResult (*const routines[])() = {teird1, teird2, teird3, teird4,  teird5,  teird6,
                                        teird7, teird8, teird9, teird10, teird11, teird12};
    for (LinkResult (*fn)() : routines) ASSERT_EQ(fn(), 1);
    EXPECT_EQ(line.sent_text(), "H");
    // Building the string from a bare pointer also checks that the edit text ends in a null right
    // after its 16 characters.
    EXPECT_EQ(std::string(pwr01.data()), std::string(16, 'a'));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(std::string(preset_edit(n).data()), std::string(16, static_cast<char>('a' + n)));
        EXPECT_EQ(preset_wire(n)[0], 'a' + n);
    }
    EXPECT_EQ(tei03[0], 'c');  // preset message 2
}

// Replaces the character at `pos` of the text.
std::string with_char(std::string s, std::size_t pos, char c) {
    s[pos] = c;
    return s;
}

TEST_F(LinkTest, FaultyFirstSystemRecord) {
    // The record has 45 characters: ':' at 0, count at 1, address at 3, type at 7, data from 9 to
    // 40, checksum at 41, CR at 43 and LF at 44. The positions changed below follow from this.
    const std::string good = masked_record(0x00, byte_run(1, 16));
    struct Case {
        const char* what;
        std::string record;
        int result;
        // Bytes go into rom as they arrive. A header fault therefore leaves the image alone, while
        // a fault in the checksum or line end is found after all 16 entries have been replaced.
        int entries_overwritten;
    };
    std::string lower = good;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const Case cases[] = {
        {"good", good, 1, 16},
        {"wrong start", with_char(good, 0, ';'), -2, 0},
        {"wrong address", with_char(good, 5, '1'), -2, 0},
        {"wrong type", with_char(good, 8, '1'), -2, 0},
        {"wrong checksum", with_char(good, 41, good[41] == '0' ? '1' : '0'), -2, 16},
        {"lower-case hex", ":10000000" + lower.substr(9), -2, 16},
        {"no CR", with_char(good, 43, ' '), -2, 16},
        {"no LF", with_char(good, 44, ' '), -2, 16},
        {"cut after 5 bytes", good.substr(0, 9 + 10), -2, 5},
        {"nothing", "", -2, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh image, because entries beyond the overwritten ones are compared
        // with the start-up values.
        reset_pager_image();
        line = serial::ScriptedLine{};
        line.reply_byte(ACK).reply(c.record);
        EXPECT_EQ(sysfrd1(), c.result) << c.what;
        // Lower-case digits are stored as some other value, so for that case only the byte range
        // is checked.
        const bool garbled = std::string(c.what) == "lower-case hex";
        for (int i = 0; i < 16; ++i) {
            if (i >= c.entries_overwritten) {
                EXPECT_EQ(rom[i], PagerImage{}.rom[i]) << c.what << " entry " << i;
            } else if (!garbled) {
                EXPECT_EQ(rom[i], i + 1) << c.what << " entry " << i;
            }
            EXPECT_TRUE(rom[i] >= 0 && rom[i] <= 255) << c.what;
        }
    }
}

// A line that goes quiet inside a record ends the record at that time-out:
// waiting out every character still missing would take a second each.
TEST_F(LinkTest, RecordReaderStopsAtTheFirstTimeOutInsideARecord) {
    const std::string good = masked_record(0x00, byte_run(1, 16));
    struct Case {
        const char* what;
        // A cut at 10 leaves half of the first byte, which must not be stored; a cut at 41
        // delivers all the data but no checksum.
        std::size_t cut;  // characters that arrive
        int bytes_stored;
    };
    const Case cases[] = {
        {"silent after the header", 9, 0},
        {"silent between the two digits of a byte", 10, 0},
        {"silent after 5 bytes", 9 + 10, 5},
        {"silent before the checksum", 41, 16},
    };
    for (const Case& c : cases) {
        line = serial::ScriptedLine{};
        line.reply(good.substr(0, c.cut));
        int stored = 0;
        EXPECT_EQ(read_data_record(0x00, 16, [&stored](int, std::uint8_t) { ++stored; }), -2) << c.what;
        // One time-out however much is missing: after a cut at 9, 36 characters never come.
        EXPECT_EQ(line.timeouts, 1u) << c.what;
        EXPECT_EQ(stored, c.bytes_stored) << c.what;
    }
}

TEST_F(LinkTest, BadMessageRecordLeavesTheEditStringAlone) {
    const std::string good = masked_record(0x40, std::vector<int>(16, 'Z'));
    line.reply_byte(ACK).reply(with_char(good, 41, good[41] == 'F' ? 'E' : 'F'));
    const EditText before = pwr01;
    EXPECT_EQ(teird1(), -2);
    // The wire image already holds the new bytes when the checksum fails; the edit string is
    // filled only from a record that passed.
    EXPECT_EQ(stp01[0], 'Z');
    EXPECT_EQ(pwr01, before);
}

TEST_F(LinkTest, AnswerWithTheEleventhSlotFailsAtTheEndRecord) {
    const std::string extra = masked_record(0xF0, std::vector<int>(16, 0xFF));
    line.reply(extra);
    EXPECT_EQ(teird12(), -2);
    EXPECT_EQ(line.pending.size(), extra.size() - 2);  // stopped at the "1" of ":10"
}

TEST_F(LinkTest, EndRecordFaults) {
    // In turn: wrong start character, wrong checksum digit, missing LF, and silence.
    for (const std::string& bad : {std::string(";00000001FF\r\n"), std::string(":00000001FE\r\n"),
                                   std::string(":00000001FF\r"), std::string("")}) {
        line = serial::ScriptedLine{};
        line.reply(bad);
        EXPECT_EQ(sysfrd5(), -2) << bad;
    }
    line = serial::ScriptedLine{};
    line.reply(end_record);
    EXPECT_EQ(teird12(), 1);
}

TEST_F(LinkTest, NoAckToAReadCommandReadsNothing) {
    for (LinkResult (*fn)() : {sysfrd1, teird1}) {
        line = serial::ScriptedLine{};
        line.reply_byte(0x15).reply(masked_record(0, byte_run(0, 16)));
        EXPECT_EQ(fn(), -1);
        // The whole record is still waiting, so nothing past the refused reply was taken from the
        // line.
        EXPECT_EQ(line.pending.size(), masked_record(0, byte_run(0, 16)).size());
    }
}

}  // namespace
