#!/usr/bin/env bash
# A real printer for the printing tests: cupsd with a cups-pdf queue "PDF" as
# the server's default printer, writing its PDF files into a folder of the
# caller's choice. Needs root (cupsd, lpadmin, /etc/cups).
#
#   cups_pdf_printer.sh start OUT_DIR   start cupsd (unless it runs), add the
#                                       queue, make it the default, send the
#                                       PDF files to OUT_DIR
#   cups_pdf_printer.sh add QUEUE       add another cups-pdf queue, which
#                                       writes into the same folder
#   cups_pdf_printer.sh stop            stop cupsd and put cups-pdf's output
#                                       folder back
#   cups_pdf_printer.sh running         exit status 0 when cupsd runs
set -euo pipefail

pid_file=/run/cups/cupsd.pid
conf=/etc/cups/cups-pdf.conf
conf_saved=/etc/cups/cups-pdf.conf.kubeln-test
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

# A stopped cupsd may linger as a zombie where no init reaps it: that does
# not count as running.
running() {
    local state
    [[ -s $pid_file ]] || return 1
    state=$(ps -o stat= -p "$(cat "$pid_file")" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

wait_until() {
    local tries=300
    until "$@"; do
        ((--tries)) || { echo "cups_pdf_printer.sh: timed out waiting for: $*" >&2; exit 1; }
        sleep 0.1
    done
}

scheduler_answers() {
    lpstat -r 2>/dev/null | grep -q 'is running'
}

stopped() {
    ! running
}

start() {
    local out=$1
    mkdir -p "$out"
    running || /usr/sbin/cupsd
    wait_until scheduler_answers
    # Jobs left over from an earlier run must not land in the new folder.
    cancel -a PDF 2>/dev/null || true
    add PDF
    lpadmin -d PDF
    # The saved copy is made once, so a second start without a stop keeps the
    # original settings for the stop to put back.
    [[ -e $conf_saved ]] || cp -p "$conf" "$conf_saved"
    if grep -q '^Out ' "$conf"; then
        sed -i "s|^Out .*|Out $out|" "$conf"
    else
        echo "Out $out" >>"$conf"
    fi
}

# Idempotent; also makes a queue that refused jobs take them again.
add() {
    lpadmin -p "$1" -v cups-pdf:/ -E -P "$ppd" 2>/dev/null
}

stop() {
    if running; then
        kill "$(cat "$pid_file")"
        wait_until stopped
    fi
    if [[ -e $conf_saved ]]; then
        mv "$conf_saved" "$conf"
    fi
}

case ${1:-} in
    start) start "${2:?output folder missing}" ;;
    add) add "${2:?queue name missing}" ;;
    stop) stop ;;
    running) running ;;
    *)
        echo "usage: $0 start OUT_DIR | add QUEUE | stop | running" >&2
        exit 2
        ;;
esac
