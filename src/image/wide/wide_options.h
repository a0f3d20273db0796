// Function settings only wideedit has (see options.h for the contract).
#pragma once

// Alert frequencies, entries 1 and 2 bits 0-3: the codes depend on the
// encoding family pajid (97: 512 baud, 100: 1200 and 2400 baud); any other
// pajid gives -1 and stores nothing.
int altfad(int d);
int raltfad();
int lvafad(int d);
int rlvafad();
int altf512(int d);
int raltf512();
int altf1200(int d);
int raltf1200();
int lvaf512(int d);
int rlvaf512();
int lvaf1200(int d);
int rlvaf1200();

int altm(int d);  // normal alert mode, 1:4
int raltm();
int lvam(int d);  // low-voltage alert mode, 2:4
int rlvam();
int prout(int d);  // 4:3-4, 1..3
int rprout();
int lang(int d);  // 6:0-2, 1..8
int rlang();
int crp(int d);  // secondary extension flag, 9:7
int rcrp();

// Primary option alert (1..4) and secondary option alert (1..12); they also
// set bits of memn, memm, arn, arm, esc, memalt, dspm and crp, and their
// decoders read those bits.
int ndevn(int d);
int rndevn();
int ndevm(int d);
int rndevm();
int ldevn(int d);  // 2:5-7 with 3:3, 1..2
int rldevn();
int ldevm(int d);  // 5:5-7 with 3:4, 1..2
int rldevm();
