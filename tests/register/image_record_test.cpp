#include "register/image_record.h"

#include "config/config_file.h"
#include "image/addresses.h"
#include "image/model.h"
#include "image/pager_image.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordOfImage, AddressesThroughTheDecodersAndTheConfigurationAsItsFile) {
    reset_pager_image();
    pauid = 97;
    adrs1(1234567);
    adrs2(0);
    adrs3(1234575, 2);
    adrs4(0, 0);
    adrs5(2097151, 0);
    adrs6(2097143, 3);  // addresses 2 to 6 share one frame
    const reg::Record r = reg::record_of_image(reg::Action::backup);
    EXPECT_EQ(r.action, reg::Action::backup);
    EXPECT_EQ(r.model, 97);
    const std::uint32_t codes[] = {1234567, 0, 1234575, 0, 2097151, 2097143};
    const int functions[] = {-1, -1, 2, -1, 0, 3};
    for (int slot = 0; slot < reg::address_count; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(r.addresses[slot].cap_code, codes[slot]);
        EXPECT_EQ(r.addresses[slot].function, functions[slot]);
        EXPECT_FALSE(r.addresses[slot].advanced);
    }
    EXPECT_EQ(r.config, format_config());
    EXPECT_NE(r.config.find("1234567"), std::string::npos);
}

}  // namespace
