// A headless console and scripted keyboard in a scratch directory of its
// own, with the pager image and the settings as at program start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "../support/scratch_dir.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "support/scripted_keys.h"
#include "tui/system_settings.h"

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        con::reset();
        kbd::set_key_source(&keys);
        reset_pager_image();
        reset_settings();
        ASSERT_TRUE(scratch.ok());
        dir = scratch.path();
        cwd.emplace(dir);
    }
    void TearDown() override {
        kbd::set_key_source(nullptr);
        cwd.reset();
    }

    // The settings as a freshly started program has them, before any file.
    static void reset_settings() {
        for (auto& c : colors) c = 0;
        for (auto& c : version) c = '\0';
        for (auto& c : superpsw) c = '\0';
        system_2400 = 0;
    }

public:
    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Screen text of `len` cells from (col, row), screen coordinates.
    static std::string text_at(int col, int row, int len) {
        std::string s;
        for (int c = col; c < col + len; ++c) s += static_cast<char>(con::cell(c, row).ch);
        return s;
    }
    static bool screen_has(const std::string& text) {
        for (int row = 1; row <= con::screen_height; ++row) {
            if (text_at(1, row, con::screen_width).find(text) != std::string::npos) return true;
        }
        return false;
    }

protected:
    // Files in the scratch directory (temporary files included).
    int entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
        return n;
    }

    kbd::ScriptedKeys keys;
    test_support::ScratchDir scratch{"config_test"};
    std::optional<test_support::WorkingDirectory> cwd;
    std::filesystem::path dir;
};
