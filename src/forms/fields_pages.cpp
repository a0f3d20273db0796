// The field editor of each page with the label tables it shows.
#include "forms/fields.h"

int page_fields(int pg_num, int* rdwrt, int* cinhcodes) {
    switch (pg_num) {
    case 1: return fields01(rdwrt, subaddr);
    case 2: return fields02(rdwrt, datatype);
    case 3: return fields03(rdwrt, datatype);
    case 4: return page04_fields(rdwrt);
    case 5: return fields05(rdwrt, onoff, calltime);
    case 6: return fields06(rdwrt, msgfunc, msgcode);
    case 7: return fields07(rdwrt);
    case 8: return fields08(rdwrt);
    case 9: return fields09(rdwrt, srsttime, msglength, alfreq, almode);
    case 10: return fields10(rdwrt, maildrop);
    case 11: return fields11(rdwrt, maildrop);
    case 12: return fields12(rdwrt, yesno, rngind);
    case 13: return fields13(rdwrt, onoff, yesno, cinhcodes);
    case 14: return fields14(rdwrt);
    case 15: return fields15(rdwrt, yesno);
    default: return 0;
    }
}
