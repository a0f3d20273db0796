// The edit session: the loop over the fifteen form pages and the dispatch of
// the keys with which a page's field editor ends.
#pragma once

// Runs the session until the user confirms leaving with Esc. Starts on page 1
// with no changes and the receive-inhibition code page (14) locked.
void editpager();

// Acts on the key a field editor returned. All three by address: the key
// (`rc`, set to 0 when an Esc is refused), the page number 1..15 and the
// changes flag `rd_wrt`.
//   Esc 27  caution 4/7 (changes, pager/file mode) or 5; refused -> key 0
//   F2  60  caution 1 when changed; get_defaults(); page 1, no changes
//   F3  61  caution 2 (changed) or 3; pager_rdwrt(0)
//   F4  62  pager mode: caution 3, pager_rdwrt(1); file mode: file_rdwrt(1),
//           error 14 when it fails
//   PgUp 73 next page (15 -> 1), PgDn 81 previous page (1 -> 15)
// F2, F3 and F4 redraw the frame afterwards.
void inc_pgnum(int* key, int* pgnum, int* rdwrt);
