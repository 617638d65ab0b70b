#!/usr/bin/env bash
# kettle-calc --pdf as a batch run starts it: no platform chosen, no printer
# in reach. It must write a complete PDF of the report and say nothing.
set -euo pipefail
calc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
export CUPS_SERVER=/nonexistent/kettle-test-cups.sock

"$calc" --sample sensible --fin --si >"$work/case"
"$calc" --pdf "$work/report.pdf" --date 24/05/17 "$work/case" >"$work/out" 2>"$work/err"
test ! -s "$work/out" || { echo "wrote to standard output:"; cat "$work/out"; exit 1; }
test ! -s "$work/err" || { echo "said on standard error:"; cat "$work/err"; exit 1; }
pdfinfo "$work/report.pdf" | grep -q '^Pages: *1$' || { echo "no complete one-page PDF"; exit 1; }
pdftotext "$work/report.pdf" - | grep -q '24/05/17' || { echo "no report text in the PDF"; exit 1; }

if "$calc" --pdf "$work/missing/report.pdf" "$work/case" 2>"$work/err"; then
  echo "an unwritable PDF file passed"
  exit 1
fi
grep -q '^kettle-calc: PDFファイル「.*」に書き込めないので、印刷しませんでした$' "$work/err" ||
  { echo "unexpected message:"; cat "$work/err"; exit 1; }
echo "kettle-calc --pdf: ok"
