# Tidies the roff that scdoc writes, so that mandoc -T lint finds nothing:
# a paragraph break that would open an indented block's end moves after it,
# paragraph breaks that start nothing (after a heading, before a heading or
# another break, at the end) go, and no hyphenation and ragged right are
# set after .TH, which resets both.
function is_break(l) { return l == ".P" || l == ".PP" }
{ n++; line[n] = $0 }
END {
  # A break just before .RE moves after it (repeatedly, for nested blocks).
  for (changed = 1; changed;) {
    changed = 0
    for (i = 1; i < n; i++)
      if (is_break(line[i]) && line[i + 1] ~ /^\.RE( |$)/) { t = line[i]; line[i] = line[i + 1]; line[i + 1] = t; changed = 1 }
  }
  last = ""
  for (i = 1; i <= n; i++) {
    l = line[i]
    if (l == ".nh" || l == ".ad l") continue
    if (is_break(l)) {
      j = i + 1
      while (j <= n && line[j] ~ /^\.\\"/) j++
      if (last ~ /^\.(SH|SS|TH)( |$)/ || is_break(last) || j > n || line[j] ~ /^\.(SH|SS|P|PP)( |$)/) continue
    }
    print l
    if (l ~ /^\.TH /) { print ".nh"; print ".ad l" }
    if (l !~ /^\.\\"/) last = l
  }
}
