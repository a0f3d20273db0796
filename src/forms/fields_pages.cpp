// The field editor of each page with the label tables it shows.
#include "forms/fields.h"
#include "forms/fields_common.h"
#include "forms/fields_family.h"

// Returns the key that ended the page. An unknown page number gives 0, which is none of the keys
// in ends_page.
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
    // Only page 13 receives cinhcodes. It sets the flag to 0 once the supervisor password is
    // accepted.
    case 13: return fields13(rdwrt, onoff, yesno, cinhcodes);
    case 14: return fields14(rdwrt);
    case 15: return fields15(rdwrt, yesno);
    default: return 0;
    }
}

page_contents shown_page(int pg_num) {
    switch (pg_num) {
    case 1: return shown_page01(subaddr);
    case 2: return shown_slot_page(2, datatype);
    case 3: return shown_slot_page(3, datatype);
    case 4:
        // The tables are matched to alert_page_tables by position. All seven members have the same
        // type, so a swapped pair would still compile and show wrong labels.
        return shown_alert_page({primary, secondary_labels(), onoff, escstep, calltime, arsttime, msgdsp});
    case 5: return shown_page05(onoff, calltime);
    case 6: return shown_page06(msgfunc, msgcode);
    case 7: return shown_page07();
    case 8: return shown_page08();
    case 9: return shown_page09(srsttime, msglength, alfreq, almode);
    case 10: return shown_slot_page(10, maildrop);
    case 11: return shown_slot_page(11, maildrop);
    case 12: return shown_page12(yesno, rngind);
    case 13: return shown_page13(onoff, yesno);
    case 14: return shown_page14();
    // Page 15 also ends here: it is a dialogue without stored field values, so its contents are
    // empty.
    default: return {};
    }
}
