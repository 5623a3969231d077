#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of the five programs, loaded the way bash-completion
# loads it (by the command's name, from a completions folder), asked for the
# words it offers on a table of command lines in a folder of sample files; and
# for each program, every option its --help names is among the offered ones.
#
# Usage: completion_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
source_dir=$(cd "${1:?usage: completion_test.sh SOURCE_DIR BIN_DIR}" && pwd)
bin=$(cd "${2:?usage: completion_test.sh SOURCE_DIR BIN_DIR}" && pwd)
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "skipped: bash-completion is not installed"; exit 0; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The completions folder of a user, which bash-completion searches first.
mkdir -p "$work/data/bash-completion"
ln -s "$source_dir/completion" "$work/data/bash-completion/completions"
export BASH_COMPLETION_USER_DIR="$work/data/bash-completion"
# A fake lpstat: the CUPS printers for brevanto-print --lp -d.
mkdir -p "$work/fake-bin"
printf '#!/bin/sh\n[ "$1" = -e ] && printf "Buero\\nBuero_Farbe\\nLabor\\n"\n' >"$work/fake-bin/lpstat"
chmod +x "$work/fake-bin/lpstat"
export PATH="$work/fake-bin:$PATH"

# shellcheck disable=SC1090
. "$bash_completion"

programs=(brevanto brevanto-setup brevanto-command brevanto-print brevanto-convert)
status=0
for program in "${programs[@]}"; do
  __load_completion "$program" && complete -p "$program" >/dev/null 2>&1 ||
    { echo "FAIL: bash-completion finds no completion for $program"; status=1; }
done
[ "$status" -eq 0 ] || exit 1

# The words offered for a command line that ends where the cursor stands, one
# a line, sorted, each once (as readline shows them). The line is split as
# bash splits it: at blanks, and at "=" and ":" (COMP_WORDBREAKS), which stand
# as words of their own.
offered() {
  local line=$1 word
  local -a split=() words=()
  read -r -a split <<<"$line"
  for word in "${split[@]}"; do
    while [[ $word =~ ^([^=:]*)([=:])(.*)$ ]]; do
      [ -n "${BASH_REMATCH[1]}" ] && words+=("${BASH_REMATCH[1]}")
      words+=("${BASH_REMATCH[2]}")
      word=${BASH_REMATCH[3]}
    done
    [ -n "$word" ] && words+=("$word")
  done
  # A line that ends in a blank or a word break goes on with an empty word.
  [[ $line == *[[:blank:]=:] ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  local function
  function=$(complete -p "${words[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  "$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort -u
}

# A folder as a user has it: address files in both cases, contacts, a PDF,
# other files and two directories.
mkdir -p "$work/files/arbeit" "$work/files/archiv.qmd"
touch "$work/files/"{PRIVAT.QMD,kunden.qmd,kontakte.vcf,google.csv,liste.pdf,LISTE2.PDF,notiz.txt}
cd "$work/files" || exit 1

# Each case: the command line | the words offered, separated by blanks.
cases=(
  "brevanto |/D /L"
  "brevanto /|/D /L"
  "brevanto /L|/L"
  "brevanto /L |"
  "brevanto /D -|"
  "brevanto -|--dir --help --version -h"
  "brevanto --dir |arbeit archiv.qmd"
  "brevanto --dir arbeit |/D /L"
  "brevanto --v|--version"
  "brevanto-setup |arbeit archiv.qmd"
  "brevanto-setup --force ar|arbeit archiv.qmd"
  "brevanto-setup -|--force --help --version -h"
  "brevanto-setup arbeit |"
  "brevanto-command |/C"
  "brevanto-command -|--help --version -h"
  "brevanto-command /C |BACKUP RESTORE"
  "brevanto-command /c re|restore"
  "brevanto-command /C BACKUP C:\\*.QMD A: |/S"
  "brevanto-command /C backup C:\\*.qmd a: /|/s"
  "brevanto-command /C RESTORE A: C:\\*.QMD /S /|/P /S"
  "brevanto-command /C RESTORE A: |"
  "brevanto-command /X |"
  "brevanto-print |--help --labels --lp --margin --paper --version -h -o"
  "brevanto-print --labels |2x7 2x8 3x7 3x8"
  "brevanto-print --paper |a4 letter"
  "brevanto-print --paper=l|letter"
  "brevanto-print -o |LISTE2.PDF arbeit archiv.qmd liste.pdf"
  "brevanto-print --margin |"
  "brevanto-print --lp -d |Buero Buero_Farbe Labor"
  "brevanto-print --paper a4 --lp -d Bu|Buero Buero_Farbe"
  "brevanto-print --lp -|-E -H -P -U -c -d -h -m -n -o -q -s -t"
  "brevanto-convert |export import query"
  "brevanto-convert im|import"
  "brevanto-convert -|--help --version -h"
  "brevanto-convert export |PRIVAT.QMD arbeit archiv.qmd kunden.qmd"
  "brevanto-convert export PRIVAT.QMD -|--help --to --version -h -o"
  "brevanto-convert export PRIVAT.QMD --to |dbase google outlook textmaker textomat vcard3 vcard4 vdir"
  "brevanto-convert export PRIVAT.QMD --to=vc|vcard3 vcard4"
  "brevanto-convert query |PRIVAT.QMD arbeit archiv.qmd kunden.qmd"
  "brevanto-convert export PRIVAT.QMD --to google -o |LISTE2.PDF PRIVAT.QMD arbeit archiv.qmd google.csv kontakte.vcf kunden.qmd liste.pdf notiz.txt"
  "brevanto-convert export PRIVAT.QMD --to google |"
  "brevanto-convert import |LISTE2.PDF PRIVAT.QMD arbeit archiv.qmd google.csv kontakte.vcf kunden.qmd liste.pdf notiz.txt"
  "brevanto-convert import --from |auto google outlook thunderbird vcard"
  "brevanto-convert import --from google kontakte.vcf k|kunden.qmd"
  "brevanto-convert import kontakte.vcf PRIVAT.QMD -|--from --help --replace --version -h"
  "brevanto-convert import kontakte.vcf PRIVAT.QMD |"
)
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=$(tr ' ' '\n' <<<"${case#*|}" | sed '/^$/d' | LC_ALL=C sort)
  actual=$(offered "$line")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: '$line' offers [$(echo $actual)], expected [$(echo $expected)]"
    status=1
  fi
done

# Every option a program's --help names is offered where it belongs: the
# options of brevanto-convert after its command word, those of the others at once.
option_lines() {
  local program=$1
  case $program in
    brevanto-convert) printf '%s\n' "brevanto-convert -" "brevanto-convert export x.qmd -" "brevanto-convert import a b -" ;;
    *) printf '%s\n' "$program -" ;;
  esac
}
for program in "${programs[@]}"; do
  help=$("$bin/$program" --help) || { echo "FAIL: $program --help failed"; status=1; continue; }
  # "  -o DATEI.pdf  ...", "  -h, --help  ...": the option words at the start of a help line.
  named=$(sed -n -E 's/^ {1,4}(-[-A-Za-z]+)(, (-[-A-Za-z]+))?.*/\1 \3/p' <<<"$help" | tr ' ' '\n' | sed '/^$/d' | sort -u)
  [ -n "$named" ] || { echo "FAIL: no options found in $program --help"; status=1; }
  all_offered=$(while read -r line; do offered "$line"; done < <(option_lines "$program") | sort -u)
  for option in $named; do
    grep -qxF -- "$option" <<<"$all_offered" || { echo "FAIL: $program --help names $option, the completion does not offer it"; status=1; }
  done
done

[ "$status" -eq 0 ] && echo "bash completion: ${#cases[@]} command lines and the options of ${#programs[@]} programs checked"
exit "$status"
