// A pager link on a scripted line and a fake clock, and the record text a
// pager would send, built independently of the link's own writer.
#pragma once

#include "image/model.h"
#include "image/pager_image.h"
#include "link/serial_line.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/timing.h"
#include "support/fake_time.h"
#include "support/scripted_keys.h"
#include "support/scripted_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_pager_image();
        pajid = 0;
        tim::set_time_source(&clock);
        kbd::set_key_source(&keys);
        link_use_line(&line);
        line.timeout_limit = 1000;
    }
    void TearDown() override {
        link_use_line(nullptr);
        kbd::set_key_source(nullptr);
        tim::set_time_source(nullptr);
        trace_close();
    }

    serial::ScriptedLine line;
    tim::FakeTime clock;
    kbd::ScriptedKeys keys;
};

inline std::string hex2(int v) {
    char s[3];
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}

// An Intel HEX data record with every data byte XORed with the link mask.
inline std::string masked_record(int address, const std::vector<int>& data) {
    const int n = static_cast<int>(data.size());
    int sum = n + (address >> 8) + (address & 0xFF);
    std::string r = ":" + hex2(n) + hex2(address >> 8) + hex2(address) + "00";
    for (const int b : data) {
        const int m = (b ^ link_mask()) & 0xFF;
        r += hex2(m);
        sum += m;
    }
    return r + hex2(0x100 - (sum & 0xFF)) + "\r\n";
}

inline const std::string end_record = ":00000001FF\r\n";

inline std::vector<int> byte_run(int first, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back((first + i) & 0xFF);
    return v;
}
