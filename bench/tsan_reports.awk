# Sorts the ThreadSanitizer reports of one process's report file for
# bench/run_tsan.sh: one line per report, "ours" or "library", a tab, the
# report's kind, a tab, and the top frames of its accesses.
#
#   awk -v root=SOURCE_ROOT/ -f bench/tsan_reports.awk REPORT_FILE
#
# A data race is ours when both of its accesses have a function of this
# tree's sources in their stacks (the program's main() alone, at the bottom
# of the main thread's Qt loop, does not count): two threads of ours
# touched the same memory. A race one of whose accesses is all a library's
# is that library's hand-off: Qt's thread pool frees a task on its worker
# (operator delete, nothing of ours in that stack) that it took under a
# caller of ours (operator new in QThreadPoolPrivate::enqueueTask), under
# futex-based locks the tool cannot see; and no rule in bench/tsan.supp
# could name it without also naming code of ours that calls the same
# library function. Any other kind of report (a lock order, a use after
# free) is counted as ours whatever its frames.
/WARNING: ThreadSanitizer:/ {
  inrep = 1
  what = $0
  sub(/^.*WARNING: ThreadSanitizer: /, "", what)
  race = (what ~ /^data race/)
  sides = 0
  sect = 0
  sectmine = 0
  tops = ""
  next
}
!inrep { next }
/^SUMMARY: ThreadSanitizer/ {
  sides += sectmine
  print ((!race || sides >= 2) ? "ours" : "library") "\t" what "\t" tops
  inrep = 0
  next
}
/^  [A-Z]/ {
  sides += sectmine
  sectmine = 0
  sect = ($0 ~ /^  (Read|Write|Atomic|Previous)/)
  top = 1
  next
}
sect && /^    #[0-9]+ / {
  if (index($0, root) && $2 != "main") sectmine = 1
  if (top <= 2) {
    f = $2
    sub(/\(.*/, "", f)
    tops = tops (tops == "" ? "" : ", ") f
    top++
  }
}
