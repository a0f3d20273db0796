// The lines between the parent of the cradles and its workers: every
// message reads back as it was sent, and a line that is not a whole, valid
// message is refused with words that say what is wrong with it.
#include <gtest/gtest.h>

#include "workflow/cradle_messages.h"

namespace {

using namespace cradle;

// Each message goes through encode, decode and encode again, and the two lines must be equal. That
// catches a field the decoder loses or alters, but not one that encode() leaves out, so some
// fields are also compared directly at the end.
TEST(CradleMessages, EveryWorkerMessageReadsBackAsSent) {
    // A pager that failed at a step: failed_step is set while the refusal text and refused_by stay
    // empty.
    PagerDone failed{7, -2, "", RefusedBy::none, Step::write_system, ""};
    // The opposite case: a refusal with its text and kind, no failed step, and a mismatch text
    // with a colon and a comma in it to show that punctuation survives the trip.
    PagerDone refused{
        8, -4, "cap code 123456 is held", RefusedBy::held_cap_code, std::nullopt, "alert: sent 1, read 2"};
    // Out is sent with and without its second value. Stopped is sent with 0 as well as 12, because
    // 0 is a valid pager number there, while a "done" message starts at 1.
    const std::vector<WorkerMessage> sent = {Ready{},
                                             Waiting{},
                                             PlaceWanted{},
                                             StepReport{Step::read_message, StepState::failed, -2},
                                             PagerDone{1, 1, "", RefusedBy::none, std::nullopt, ""},
                                             failed,
                                             refused,
                                             Out{"the port went away"},
                                             Out{"the pager reports model 98", true},
                                             Stopped{0},
                                             Stopped{12}};
    for (const WorkerMessage& message : sent) {
        const std::string line = encode(message);
        const Decoded<WorkerMessage> back = decode_worker_message(line);
        // The assertion has to come before the dereferences below, since a refused line leaves
        // message empty and has its reason in error.
        ASSERT_TRUE(back.message) << line << ": " << back.error;
        // The index tells which alternative of the variant was decoded, so a line read back as
        // another message type fails here.
        EXPECT_EQ(back.message->index(), message.index()) << line;
        EXPECT_EQ(encode(*back.message), line);
    }
    // failed and refused are decoded once more to look at single values, a negative result and the
    // two enumerations among them, without going through encode() again.
    const Decoded<WorkerMessage> done = decode_worker_message(encode(failed));
    const auto& d = std::get<PagerDone>(*done.message);
    EXPECT_EQ(d.pager, 7);
    EXPECT_EQ(d.result, -2);
    EXPECT_EQ(d.failed_step, Step::write_system);
    const Decoded<WorkerMessage> refusal = decode_worker_message(encode(refused));
    EXPECT_EQ(std::get<PagerDone>(*refusal.message).refused_by, RefusedBy::held_cap_code);
}

TEST(CradleMessages, EveryParentMessageReadsBackAsSent) {
    // The six addresses include 0 and 2097151, the two ends of the range that the decoder accepts.
    const Deal deal{3, {1234, 0, 2097151, 8, 0, 99}};
    const Decoded<ParentMessage> back = decode_parent_message(encode(deal));
    ASSERT_TRUE(back.message) << back.error;
    EXPECT_EQ(std::get<Deal>(*back.message).pager, 3);
    EXPECT_EQ(std::get<Deal>(*back.message).ids, deal.ids);
    const Decoded<ParentMessage> end = decode_parent_message(encode(End{"the batch is given out"}));
    ASSERT_TRUE(end.message) << end.error;
    EXPECT_EQ(std::get<End>(*end.message).reason, "the batch is given out");
}

// Both decoders are given broken lines together with the full text they must answer with. The
// texts are compared whole, so rewording an error means changing its row here.
TEST(CradleMessages, AMalformedLineIsRefusedWithItsReason) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The rows go from the outside in: no JSON object, no usable type, an unknown type, then a bad
    // field. The first fault found is the one reported: the row with result 1.5 also lacks
    // refused_by, yet the error names the result. "deal" is unknown here because it belongs to the
    // other direction.
    const Case worker_cases[] = {
        {"", "a line that is not a JSON object"},
        {"{\"type\":\"done\",\"pager\":", "a line that is not a JSON object"},
        {"[1,2]", "a line that is not a JSON object"},
        {"{\"pager\":1}", "a message without its \"type\""},
        {"{\"type\":7}", "a message without its \"type\""},
        {"{\"type\":\"deal\",\"pager\":1}", "a message of unknown type \"deal\""},
        {"{\"type\":\"done\",\"result\":1,\"refusal\":\"\",\"failed_step\":\"\",\"mismatch\":\"\"}",
         "a \"done\" message that cannot be read: it has no \"pager\""},
        {"{\"type\":\"done\",\"pager\":\"1\",\"result\":1,\"refusal\":\"\",\"failed_step\":\"\",\"mismatch\":"
         "\"\"}",
         "a \"done\" message that cannot be read: its \"pager\" is not a whole number"},
        {"{\"type\":\"done\",\"pager\":0,\"result\":1,\"refusal\":\"\",\"failed_step\":\"\",\"mismatch\":"
         "\"\"}",
         "a \"done\" message that cannot be read: its \"pager\" is 0, outside 1..2147483647"},
        {"{\"type\":\"done\",\"pager\":2,\"result\":1.5,\"refusal\":\"\",\"failed_step\":\"\",\"mismatch\":"
         "\"\"}",
         "a \"done\" message that cannot be read: its \"result\" is not a whole number"},
        {"{\"type\":\"done\",\"pager\":2,\"result\":-1,\"refusal\":\"\",\"refused_by\":\"\",\"failed_step\":"
         "\"fly\",\"mismatch\":"
         "\"\"}",
         "a \"done\" message that cannot be read: its step \"fly\" is no step of a pager"},
        {"{\"type\":\"step\",\"step\":\"entry\",\"state\":\"halfway\",\"rc\":0}",
         "a \"step\" message that cannot be read: its state \"halfway\" is none of started, passed, failed"},
        {"{\"type\":\"step\",\"step\":\"entry\",\"state\":\"passed\"}",
         "a \"step\" message that cannot be read: it has no \"rc\""},
        {"{\"type\":\"out\",\"reason\":null}",
         "a \"out\" message that cannot be read: its \"reason\" is not a text"},
        {"{\"type\":\"stopped\",\"pager\":-1}",
         "a \"stopped\" message that cannot be read: its \"pager\" is -1, outside 0..2147483647"},
    };
    for (const Case& c : worker_cases) {
        const Decoded<WorkerMessage> d = decode_worker_message(c.line);
        // A refused line must yield no message at all, not a partly filled one.
        EXPECT_FALSE(d.message) << c.line;
        EXPECT_EQ(d.error, c.error) << c.line;
    }
    // The parent's messages have a decoder of their own, which knows "deal" and "end" but not the
    // worker's "ready". Three ids are refused, not filled up with zeros, and 2097152 is one above
    // the highest address. A bad element is reported as "address", a wrong count as "ids".
    const Case parent_cases[] = {
        {"{\"type\":\"ready\"}", "a message of unknown type \"ready\""},
        {"{\"type\":\"deal\",\"pager\":1,\"ids\":[1,2,3]}",
         "a \"deal\" message that cannot be read: its \"ids\" are not six addresses"},
        {"{\"type\":\"deal\",\"pager\":1,\"ids\":[1,2,3,4,5,2097152]}",
         "a \"deal\" message that cannot be read: its \"address\" is 2097152, outside 0..2097151"},
        {"{\"type\":\"deal\",\"pager\":1,\"ids\":[1,2,3,4,5,\"6\"]}",
         "a \"deal\" message that cannot be read: its \"address\" is not a whole number"},
        {"{\"type\":\"end\"}", "a \"end\" message that cannot be read: it has no \"reason\""},
    };
    for (const Case& c : parent_cases) {
        const Decoded<ParentMessage> d = decode_parent_message(c.line);
        EXPECT_FALSE(d.message) << c.line;
        EXPECT_EQ(d.error, c.error) << c.line;
    }
}

}  // namespace
