// Feeds arbitrary line traffic to the record readers of a pager read, as the
// read dialogue calls them: stop at the first failing record of a command.
#include "image/pager_image.h"
#include "link/read_protocol.h"
#include "link/serial_line.h"
#include "platform/serial.h"
#include "platform/timing.h"
#include "support/fake_time.h"
#include "support/scripted_line.h"

#include <cstddef>
#include <cstdint>

namespace {

using Reader = LinkResult (*)();
constexpr Reader system_records[] = {sysfrd1, sysfrd2, sysfrd3, sysfrd4, sysfrd5};
constexpr Reader message_records[] = {teird1, teird2, teird3, teird4,  teird5,  teird6,
                                      teird7, teird8, teird9, teird10, teird11, teird12};

template <std::size_t N>
void read_all(const Reader (&readers)[N]) {
    for (Reader r : readers)
        if (r() < 0) return;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tim::FakeTime fake_time;
    tim::set_time_source(&fake_time);
    link_set_pause_scale(0);

    serial::ScriptedLine line;
    for (std::size_t i = 0; i < size; ++i) line.reply_byte(data[i]);
    link_use_line(&line);

    reset_pager_image();
    read_all(system_records);
    read_all(message_records);

    for (int entry : rom)
        if (entry < 0 || entry > 255) __builtin_trap();  // entries stay bytes
    link_use_line(nullptr);
    return 0;
}
