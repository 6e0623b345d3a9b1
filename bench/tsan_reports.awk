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
#
# FFmpeg's buffer pools are excused here, not by a rule (a rule matches any
# frame of any stack of a report, the allocation's and the threads'
# creations' among them, so naming a pool function would also hide our
# release of a frame racing with our use of it on another thread). FFmpeg
# is not built with the tool: a pool hands a buffer back (av_buffer_unref),
# out again (av_buffer_pool_get) or makes one for a frame thread to decode
# into (av_buffer_allocz) through atomics it cannot see. An access is the
# pool's when its stack has one of those functions and no frame of ours
# above it (nothing of ours called from inside the pool). A race is the
# pool's when both accesses are, or when one is and the other is made on a
# thread FFmpeg started (its creation called from an FFmpeg library). A
# race between the pool's access and one of ours on a thread of ours (our
# read of a buffer another thread of ours released) stays ours.
function flush_section() {
  if (sect) {
    nacc++
    accmine[nacc] = sectmine
    accpool[nacc] = sectpool
    accthread[nacc] = sectthread
  }
  sect = 0
  thrsect = ""
}
/WARNING: ThreadSanitizer:/ {
  inrep = 1
  what = $0
  sub(/^.*WARNING: ThreadSanitizer: /, "", what)
  race = (what ~ /^data race/)
  sect = 0
  thrsect = ""
  nacc = 0
  split("", ffthread)
  tops = ""
  next
}
!inrep { next }
/^SUMMARY: ThreadSanitizer/ {
  flush_section()
  sides = 0
  for (i = 1; i <= nacc; i++) sides += accmine[i]
  library = race && sides < 2
  if (race && !library && nacc == 2) {
    if (accpool[1] && accpool[2]) library = 1
    if (accpool[1] && (accthread[2] in ffthread)) library = 1
    if (accpool[2] && (accthread[1] in ffthread)) library = 1
  }
  print (library ? "library" : "ours") "\t" what "\t" tops
  inrep = 0
  next
}
/^  [A-Z]/ {
  flush_section()
  top = 1
  if ($0 ~ /^  (Read|Write|Atomic|Previous)/) {
    sect = 1
    sectmine = 0
    sectpool = 0
    sectours_seen = 0
    sectthread = "main"
    if (match($0, / by thread T[0-9]+/)) sectthread = substr($0, RSTART + 11, RLENGTH - 11)
  } else if (match($0, /^  Thread T[0-9]+/)) {
    thrsect = substr($0, 10, RLENGTH - 9)
  }
  next
}
sect && /^    #[0-9]+ / {
  if (index($0, root) && $2 != "main") {
    sectmine = 1
    sectours_seen = 1
  }
  if (!sectours_seen && $2 ~ /^(av_buffer_unref|av_buffer_pool_get|av_buffer_allocz|av_buffer_pool_uninit)$/)
    sectpool = 1
  if (top <= 2) {
    f = $2
    sub(/\(.*/, "", f)
    tops = tops (tops == "" ? "" : ", ") f
    top++
  }
}
# A thread's creation: FFmpeg's own when the frame that called
# pthread_create is in one of its libraries.
thrsect != "" && /^    #1 / {
  if ($0 ~ /\((libav|libsw|libpostproc)[a-z]*\.so/) ffthread[thrsect] = 1
}
