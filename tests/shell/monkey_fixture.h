// The whole editor headless, with the virtual pager in its cradle behind a
// scripted line: the working directory of its own, the program state as the
// program entry leaves it, and everything put back afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "../support/scratch_dir.h"
#include "image/defaults.h"
#include "image/family.h"
#include "image/model.h"
#include "image/pager_image.h"
#include "link/link_family.h"
#include "link/serial_line.h"
#include "pager_engine.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/timing.h"
#include "shell/program_family.h"
#include "support/scripted_line.h"
#include "tui/system_settings.h"

// A fresh temporary directory as the working directory (configuration files
// and the trace land there), removed again with all the test left in it.
// The key source, clock, line and trace of the test are undone too.
class ScratchWorkingDir {
public:
    explicit ScratchWorkingDir(const char* prefix) : dir_(prefix) {
        if (dir_.ok()) cwd_.emplace(dir_.path());
    }
    ~ScratchWorkingDir() {
        kbd::set_key_source(nullptr);
        tim::set_time_source(nullptr);
        link_use_line(nullptr);
        trace_close();
    }
    ScratchWorkingDir(const ScratchWorkingDir&) = delete;
    ScratchWorkingDir& operator=(const ScratchWorkingDir&) = delete;

    bool ok() const { return dir_.ok(); }
    std::filesystem::path path() const { return dir_.path(); }
    std::string trace_path() const { return (path() / "line.trace").string(); }

private:
    test_support::ScratchDir dir_;
    std::optional<test_support::WorkingDirectory> cwd_;  // left before dir_ goes
};

// The state the program entry leaves before the edit session: the image at
// its factory defaults for `model`, the built-in settings, the mode.
inline void start_editor_state(const FamilyModel& model, int help_selector) {
    con::reset();
    reset_pager_image();
    load_default_settings();
    help_key_sel = help_selector;
    pauid = model.id;
    pajid = model.encoding_family >= 0 ? model.encoding_family : 0;
    system_2400 = 1;
    factory_defaults();
}

// The pager family that answers this program's link.
inline sim::Family pager_family() {
    const std::span<const FamilyModel> models = this_family().models;
    return models[0].model_byte == 97 || models[1].model_byte == 97 ? sim::Family::wide : sim::Family::alpha;
}

// The virtual pager behind a scripted line. A few silent receives in a row
// are the quiet after which the pager drops a half-done exchange.
class PagerLine : public serial::ScriptedLine {
public:
    PagerLine(sim::PagerEngine& engine, std::size_t silent_receives_allowed) : engine_(engine) {
        responder = [this](std::uint8_t b, serial::ScriptedLine& line) { line.reply(engine_.on_byte(b)); };
        timeout_limit = silent_receives_allowed;
    }
    int receive(unsigned timeout_ms) override {
        const int b = serial::ScriptedLine::receive(timeout_ms);
        if (b != serial::none) {
            quiet_ = 0;
        } else if (++quiet_ >= 3) {
            engine_.on_silence();
            quiet_ = 0;
        }
        return b;
    }

private:
    sim::PagerEngine& engine_;
    int quiet_ = 0;
};
