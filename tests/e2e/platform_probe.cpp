// A small program on the real terminal backend: a full-screen frame of code
// page 437 pieces in colours, and an echo of every key byte it reads.
//   q   ends (status 0)      w   waits in a long delay      b   rings the bell
//   o   overlays itself with ./MENU.EXE (MENU.EXE MENU.EXE 100); when that
//       fails, takes the terminal again and goes on
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/overlay.h"
#include "platform/terminal.h"
#include "platform/timing.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void put_at(int col, int row, int ch, int attr) {
    const unsigned char cell[2] = {static_cast<unsigned char>(ch), static_cast<unsigned char>(attr)};
    con::puttext(col, row, col, row, cell);  // also the bottom-right cell, without scrolling
}

constexpr int frame = 0x1E;  // yellow on blue

void draw_frame() {
    for (int col = 2; col < 80; ++col) {
        put_at(col, 1, 205, frame);
        put_at(col, 3, 205, frame);
        put_at(col, 25, 205, frame);
    }
    for (int row = 2; row < 25; ++row) {
        put_at(1, row, 186, frame);
        put_at(80, row, 186, frame);
    }
    put_at(1, 1, 201, frame);
    put_at(80, 1, 187, frame);
    put_at(1, 25, 200, frame);
    put_at(80, 25, 188, frame);
    put_at(1, 3, 204, frame);
    put_at(80, 3, 185, frame);
}

void draw_samples() {
    con::window(2, 2, 79, 2);
    con::textattr(frame);
    con::clrscr();
    con::cputs(" PLATFORM PROBE");
    con::window(2, 4, 79, 24);
    con::textattr(0x07);
    con::clrscr();
    for (int i = 0; i < 3; ++i) put_at(3 + i, 5, 176, 0x2F);  // light shade, white on green
    put_at(7, 5, 219, 0x0C);                                  // full block, light red
    put_at(9, 5, 249, 0x70);                                  // small dot, black on light grey
    put_at(11, 5, 'B', 0x8E);                                 // blinking yellow
    put_at(13, 5, 0, 0x47);                                   // cell 0: a blank on red
    con::gotoxy(2, 10);
    con::cprintf("pid %ld", static_cast<long>(::getpid()));
}

void show_key(int n, int first, int second) {
    con::window(2, 4, 79, 24);
    con::textattr(0x07);
    con::gotoxy(2, 17);
    con::clreol();
    if (first == 0) {
        con::cprintf("key %d: 0 %d", n, second);
    } else {
        con::cprintf("key %d: %d", n, first);
    }
}

void show_status(const char* text) {
    con::gotoxy(2, 19);
    con::clreol();
    con::cputs(text);
}

}  // namespace

int main() {
    const std::string why = term::start();
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    draw_frame();
    draw_samples();
    show_status("ready");
    for (int n = 1;; ++n) {
        const int first = kbd::getch();
        const int second = first == 0 ? kbd::getch() : 0;
        show_key(n, first, second);
        if (first == 'q') break;
        if (first == 'b') con::putch(7);
        if (first == 'o') {
            const int rc = overlay::exec_program("MENU.EXE", {"MENU.EXE", "MENU.EXE", "100"});
            if (const std::string again = term::start(); !again.empty()) {
                std::fprintf(stderr, "%s\n", again.c_str());
                return 2;
            }
            show_status(rc == -1 ? "overlay failed" : "overlay returned");
        }
        if (first == 'w') {
            show_status("waiting");
            tim::delay_ms(60000);
            show_status("waited");
        }
    }
    term::stop();
    return 0;
}
