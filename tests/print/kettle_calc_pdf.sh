#!/usr/bin/env bash
# kettle-calc --pdf as a batch run starts it: no platform chosen, no printer
# in reach. It must write a complete PDF of the report and say nothing. A
# device or a pipe as the PDF file is written and never read back; a write
# that fails is told as such.
set -euo pipefail
calc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
export CUPS_SERVER=/nonexistent/kettle-test-cups.sock
# The memory is limited where no sanitizer needs its large reservations, so
# that a read without end (of /dev/zero or /dev/full) fails here rather than
# on the machine.
if ! ldd "$calc" | grep -q 'libasan\|libtsan'; then ulimit -v 4000000; fi

"$calc" --sample sensible --fin --si >"$work/case"
"$calc" --pdf "$work/report.pdf" --date 24/05/17 "$work/case" >"$work/out" 2>"$work/err"
test ! -s "$work/out" || { echo "wrote to standard output:"; cat "$work/out"; exit 1; }
test ! -s "$work/err" || { echo "said on standard error:"; cat "$work/err"; exit 1; }
pdfinfo "$work/report.pdf" | grep -q '^Pages: *1$' || { echo "no complete one-page PDF"; exit 1; }
pdftotext "$work/report.pdf" - | grep -q '24/05/17' || { echo "no report text in the PDF"; exit 1; }

# --checks: the report with the note of its failed check after its last
# line, then the check lines, in that order (a 400 mm shell leaves too little
# freeboard over the sensible sample).
"$calc" --sample sensible >"$work/shell.case"
echo "Dshell = 400" >>"$work/shell.case"
# The check lines in the language of --lang (English by default), the
# report and its note Japanese in both.
check_order() {
  "$calc" "$@" --checks --pdf "$work/checks.pdf" --date 24/05/17 "$work/shell.case" 2>"$work/err" ||
    { echo "kettle-calc $* --checks --pdf failed:"; cat "$work/err"; exit 1; }
  pdftotext -raw "$work/checks.pdf" - | tr -d ' ' >"$work/checks.txt"
}
check_lines() {
  lines=($(grep -n "$@" "$work/checks.txt" | cut -d: -f1 | tr '\n' ' '))
  test "${#lines[@]}" -eq 5 || { echo "the checks are not all in the PDF:"; cat "$work/checks.txt"; exit 1; }
  for i in 1 2 3 4; do
    test "${lines[i-1]}" -lt "${lines[i]}" ||
      { echo "the checks do not follow the report in order:"; cat "$work/checks.txt"; exit 1; }
  done
}
check_order --lang ja
check_lines -e 'Qk/Qt=' -e '^※基準外：蒸気空間（胴内径400mm）$' -e '^熱流束' \
  -e '^蒸気空間：胴内径400mm' -e '^液面の蒸気速度'
check_order
check_lines -e 'Qk/Qt=' -e '^※基準外：蒸気空間（胴内径400mm）$' -e '^heatflux' \
  -e '^vapourspace:shellinsidediameter400mm' -e '^vapourvelocityattheliquidsurface'

if "$calc" --pdf "$work/missing/report.pdf" "$work/case" 2>"$work/err"; then
  echo "an unwritable PDF file passed"
  exit 1
fi
grep -q '^kettle-calc: PDFファイル「.*」に書き込めないので、印刷しませんでした$' "$work/err" ||
  { echo "unexpected message:"; cat "$work/err"; exit 1; }
# A full device: told as a failed write, status 1.
if timeout 60 "$calc" --pdf /dev/full "$work/case" 2>"$work/err"; then
  echo "a PDF written into /dev/full passed"
  exit 1
fi
grep -q '^kettle-calc: PDFファイル「/dev/full」に書き込めません: 空き容量がありません。' "$work/err" ||
  { echo "unexpected message for /dev/full:"; cat "$work/err"; exit 1; }

# A device that reads back endlessly: written, not read back.
timeout 60 "$calc" --pdf /dev/zero "$work/case" >"$work/out" 2>"$work/err" ||
  { echo "kettle-calc --pdf /dev/zero failed:"; cat "$work/err"; exit 1; }
test ! -s "$work/err" || { echo "said on standard error for /dev/zero:"; cat "$work/err"; exit 1; }

# Its own standard output, a pipe: the PDF arrives and the run ends.
set +o pipefail
timeout 60 "$calc" --pdf /dev/stdout "$work/case" 2>"$work/err" | cat >"$work/piped.pdf"
status=${PIPESTATUS[0]}
set -o pipefail
test "$status" -eq 0 || { echo "kettle-calc --pdf /dev/stdout | cat: status $status"; cat "$work/err"; exit 1; }
pdfinfo "$work/piped.pdf" | grep -q '^Pages: *1$' || { echo "no complete PDF through the pipe"; exit 1; }
echo "kettle-calc --pdf: ok"
