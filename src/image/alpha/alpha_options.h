// Function settings only alphaedit has (see options.h for the contract).
// Every encoder that writes entry 1 or 2 also clears bits 3-4 of it.
#pragma once

int alertf(int d);  // normal alert frequency, 1:0-1, 1..4
int ralertf();
int alertm(int d);  // normal alert mode, 1:2
int ralertm();
int lvalertf(int d);  // low-voltage alert frequency, 2:0-1, 1..4
int rlvalertf();
int lvalertm(int d);  // low-voltage alert mode, 2:2
int rlvalertm();
int language(int d);  // 6:0-2, 1..4
int rlanguage();
int printout(int d);  // 4:3-4, 1..2
int rprintout();
int lvadn(int d);  // 2:5-7 with 3:3, 1..2
int rlvadn();
int lvadm(int d);  // 5:5-7 with 3:4, 1..2
int rlvadm();

// Primary option alert, argument counted from 0 (0..4), returns 1..5; it
// sets the escalation step bit itself for indices 3 and 4.
int nordn(int d);
int rnordn();
// Secondary option alert, 1..12; also sets bits of memm, arm, memalt, dspm.
int nordm(int d);
int rnordm();
