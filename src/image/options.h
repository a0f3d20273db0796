// Function settings both families have. Each option has an encoder that
// stores an option index into its bits of the system data block and returns
// the index (or -1, changing nothing, for an invalid argument), and a decoder
// named with a leading "r" that returns the index or -1 when the bits form no
// valid code. Indices count from 1 unless noted.
//
// A few encoders behave differently per family (noted "per family"); the
// options only one family has are in wide/wide_options.h and
// alpha/alpha_options.h.
#pragma once

// Out of range indicator, entry 4 bits 0-2. Per family: wideedit takes 1..5,
// alphaedit counts from 0 (0..4); both return 1..5.
int area(int d);
int rarea();
// Repeat page inhibit, entry 5 bits 0-1; argument counted from 0 (0..3),
// returns argument + 1.
int rpih(int d);
int rrpih();
int rpchk(int d);  // duplicate message detection, 5:2
int rrpchk();
int clkdsp(int d);  // clock display, 5:3
int rclkdsp();
int autdel(int d);  // automatic message erase after one week, 5:4
int rautdel();
int tomem(int d);  // erase tone only messages, 6:3
int rtomem();
int msgnoi(int d);  // "INF" prefix on mail drop calls, 6:4
int rmsgnoi();
int msgnop(int d);  // number each message on normal calls, 6:5
int rmsgnop();
int dspart(int d);  // screen reset time, 6:6
int rdspart();
int artim(int d);  // auto reset time, 6:7
int rartim();
// Preset message function, 7:0-1. Per family: index 1 stores 2 (wideedit) or
// 0 (alphaedit).
int fwrd(int d);
int rfwrd();
int pwron(int d);  // change power-on message from menu, 7:2
int rpwron();
int rcvinh(int d);  // receive inhibition function, 7:3
int rrcvinh();
// Prompt alert time, 7:4-5. Per family: wideedit 1..4, alphaedit 0..3.
int memalt(int d);
int rmemalt();
int length(int d);  // maximum message length, 7:6-7
int rlength();
int erralt(int d);  // message error alert function, 8:0
int rerralt();
int wrdcnv(int d);  // preset message code, 8:1
int rwrdcnv();
// Escalation time, 8:2-3. Per family: wideedit 1..3, alphaedit 0..2.
int esc(int d);
int resc();
int memm(int d);  // 8:4
int rmemm();
int memn(int d);  // 8:5
int rmemn();
int arm(int d);  // secondary auto reset, 8:6
int rarm();
int arn(int d);  // primary auto reset, 8:7
int rarn();
int unuend(int d);  // 9:0, also clears 9:1-5
int runuend();
int dspm(int d);  // message display, 9:6, also clears 9:1-5
int rdspm();
int brrc(int d);  // baud-rate bit, 53:7 (1 = 512/1200 baud, 2 = 2400 baud)
int rbrrc();

// Data type of each address slot (1 AlphaNumeric ... 5 Tone Only).
int rxdt1a(int d);
int rxdt1b(int d);
int rxdt1c(int d);
int rxdt1d(int d);
int rxdt2a(int d);
int rxdt2b(int d);
int rxdt2c(int d);
int rxdt2d(int d);
int rxdt3(int d);
int rxdt4(int d);
int rxdt5(int d);
int rxdt6(int d);
int rrxdt1a();
int rrxdt1b();
int rrxdt1c();
int rrxdt1d();
int rrxdt2a();
int rrxdt2b();
int rrxdt2c();
int rrxdt2d();
int rrxdt3();
int rrxdt4();
int rrxdt5();
int rrxdt6();

// Mail drop mode of each address slot (1 with alert ... 4 urgent call).
// Per family: the code of index 4 and which codes read back as 4.
int inmod1a(int d);
int inmod1b(int d);
int inmod1c(int d);
int inmod1d(int d);
int inmod2a(int d);
int inmod2b(int d);
int inmod2c(int d);
int inmod2d(int d);
int inmod3(int d);
int inmod4(int d);
int inmod5(int d);
int inmod6(int d);
int rinmod1a();
int rinmod1b();
int rinmod1c();
int rinmod1d();
int rinmod2a();
int rinmod2b();
int rinmod2c();
int rinmod2d();
int rinmod3();
int rinmod4();
int rinmod5();
int rinmod6();
