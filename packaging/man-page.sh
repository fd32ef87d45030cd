#!/bin/sh
# packaging/man-page.sh PROGRAM DATE TEMPLATE OUT.gz
# The manual page of section 6: TEMPLATE's hand-written text, with its lines @TH@,
# @SYNOPSIS@, @COMMANDS@, @OPTIONS@ and @SECTIONS@ made from the program's own --version and
# --help (so it lists every command and option the program has), compressed as
# Debian wants.
set -eu
program=$1 date=$2 template=$3 out=$4
# An AddressSanitizer build reports leaks at exit; a help text has none worth a failure.
export ASAN_OPTIONS=detect_leaks=0
version=$("$program" --version)
help=$("$program" --help)

# The help text: entries "picture-quiz COMMAND ..." (after "usage:" or indented),
# their continuation lines, their descriptions from column 47, "options:" lines
# of options separated by two spaces, other "name: text" paragraphs (a section
# each, with their indented lines); any other line is kept as it stands.
printf '%s\n' "$help" | awk -v version="$version" -v date="$date" -v template="$template" '
function esc(s) {
    gsub(/\\/, "\\e", s)
    gsub(/-/, "\\-", s)
    if (s ~ /^[.\047]/) s = "\\&" s
    return s
}
function flush() {
    if (synopsis == "") return
    n++
    syn[n] = synopsis
    what[n] = description
    synopsis = ""
    description = ""
}
/^(usage: |       )picture-quiz/ {
    flush()
    block = 0
    line = $0
    sub(/^(usage: |       )/, "", line)
    if (match(line, /  +[^ ]/)) {
        synopsis = substr(line, 1, RSTART - 1)
        description = substr(line, RSTART + RLENGTH - 1)
    } else {
        synopsis = line
    }
    next
}
/^ +[^ ]/ && synopsis != "" {
    match($0, /^ +/)
    line = substr($0, RLENGTH + 1)
    if (RLENGTH >= 46)
        description = description == "" ? line : description " " line
    else
        synopsis = synopsis " " line
    next
}
/^options:/ {
    flush()
    line = $0
    sub(/^options: */, "", line)
    options = options == "" ? line : options "  " line
    block = -1
    next
}
/^[a-z][a-z ]*: / {
    flush()
    blocks++
    title[blocks] = toupper(substr($0, 1, index($0, ":") - 1))
    line = substr($0, index($0, ":") + 1)
    sub(/^ +/, "", line)
    body[blocks] = line
    block = blocks
    next
}
/^ +[^ ]/ && block != 0 {
    line = $0
    sub(/^ +/, "", line)
    if (block < 0) options = options "  " line
    else body[block] = body[block] " " line
    next
}
{
    flush()
    other = other esc($0) "\n"
}
END {
    flush()
    while ((getline line < template) > 0) {
        if (line == "@TH@") {
            print ".TH PICTURE\\-QUIZ 6 \"" date "\" \"" esc(version) "\" \"Games\""
        } else if (line == "@SYNOPSIS@") {
            for (i = 1; i <= n; i++) {
                cut = index(syn[i] " ", " ")
                print ".B " esc(substr(syn[i], 1, cut - 1))
                if (cut <= length(syn[i])) print esc(substr(syn[i], cut + 1))
                print ".br"
            }
        } else if (line == "@COMMANDS@") {
            for (i = 1; i <= n; i++) print ".TP\n\\fB" esc(syn[i]) "\\fR\n" esc(what[i])
        } else if (line == "@OPTIONS@") {
            count = split(options, list, /  +/)
            for (i = 1; i <= count; i++) print "\\fB" esc(list[i]) "\\fR\n.br"
        } else if (line == "@SECTIONS@") {
            for (i = 1; i <= blocks; i++) print ".SH \"" title[i] "\"\n" esc(body[i])
        } else {
            print line
        }
    }
    if (other != "") {
        print ".SH NOTES"
        print ".nf"
        printf "%s", other
        print ".fi"
    }
}' > "${out%.gz}"
gzip -9nf "${out%.gz}"
