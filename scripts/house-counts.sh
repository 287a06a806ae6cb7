#!/usr/bin/env bash
# Counts of how the house is kept, by grep, so that a change can be measured against them:
# the bill window's parts and how they reach each other, cell rules keyed on a caption or a
# column number, tests that write definition tables or alter the delivered schema, middle-tier
# statuses read outside ServerAsk, shared widgets left in the shell, MyClass headers and amounts
# carried as "%.8f" texts. Each line is "count  what"; -v lists every place under its count.
# A count is of places found by a pattern, not a proof: read the places before trusting a change
# in one.
#   scripts/house-counts.sh [-v] [source root]
set -euo pipefail
verbose=0
if [ "${1:-}" = -v ]; then
  verbose=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# count <what> <places…>: prints the count and, with -v, the places (one a line).
report() {
  local what=$1 places=$2 n=0
  [ -n "$places" ] && n=$(printf '%s\n' "$places" | wc -l)
  printf '%5d  %s\n' "$n" "$what"
  if [ "$verbose" = 1 ] && [ -n "$places" ]; then
    printf '%s\n' "$places" | sed 's/^/         /'
  fi
}

# Places that are not comments: grep -n output whose text does not start with // or *.
code_only() { grep -vE '^[^:]+:[0-9]+:\s*(//|\*)' || true; }

# --- The bill window's parts (client/bill/BillWindowModel.h) ---
# A part is a member built in the window's own list from the others ("BillX m_x{…};"). What every
# part is given alike (the bill, hooks, the session, the server, the rights and the shared checks)
# is the window's and no part.
model=client/bill/BillWindowModel.h
shared=' bill hooks m_session m_server m_rights m_rules '
# "part: referenced parts", one line a part.
part_edges=$(awk -v shared="$shared" '
  /^ private:/ { inside = 1; next }
  inside {
    text = text $0 " "
  }
  END {
    n = 0
    while (match(text, /Bill[A-Za-z]+ m_[A-Za-z]+\{[^}]*\}/)) {
      decl = substr(text, RSTART, RLENGTH)
      text = substr(text, RSTART + RLENGTH)
      split(decl, head, "{")
      split(head[1], words, " ")
      name = words[2]
      if (index(shared, " " name " ")) continue
      args[name] = head[2]
      order[++n] = name
    }
    for (i = 1; i <= n; i++) {
      name = order[i]
      list = args[name]
      gsub(/[{} ]/, "", list)
      count = split(list, refs, ",")
      line = name ":"
      for (j = 1; j <= count; j++)
        if (refs[j] in args) line = line " " refs[j]
      print line
    }
  }' "$model")
parts=$(printf '%s\n' "$part_edges" | grep -c . || true)
references=$(printf '%s\n' "$part_edges" | awk -F: '{ n += split($2, r, " ") } END { print n + 0 }')
# Parts on a cycle: each strongly connected set of more than one part (mutual reach, by closure).
cycles=$(printf '%s\n' "$part_edges" | awk -F: '
  {
    node[++n] = $1; id[$1] = n
    rest[n] = $2
  }
  END {
    for (i = 1; i <= n; i++) {
      k = split(rest[i], r, " ")
      for (j = 1; j <= k; j++) reach[i, id[r[j]]] = 1
    }
    for (m = 1; m <= n; m++)
      for (i = 1; i <= n; i++)
        if (reach[i, m])
          for (j = 1; j <= n; j++)
            if (reach[m, j]) reach[i, j] = 1
    for (i = 1; i <= n; i++) {
      if (done[i]) continue
      set = node[i]; size = 1
      for (j = i + 1; j <= n; j++)
        if (reach[i, j] && reach[j, i]) { set = set " " node[j]; size++; done[j] = 1 }
      if (size > 1) print size ": " set
    }
  }')
printf '%5d  bill window parts (%s)\n' "$parts" "$model"
[ "$verbose" = 1 ] && printf '%s\n' "$part_edges" | sed 's/^/         /'
printf '%5d  references between parts in their constructor lists\n' "$references"
report "cycles among the parts (each: its size and parts)" "$cycles"

# Uses of a fellow part's members inside client/bill (grid_.x, cellEntry_->y, …).
part_fields=$(printf '%s\n' "$part_edges" | cut -d: -f1 | sed 's/^m_//' | paste -sd'|' -)
report "uses of another part's members in client/bill" \
  "$(grep -noE "\b($part_fields)_(\.|->)[A-Za-z_]+" client/bill/*.cpp client/bill/*.h || true)"

# --- Cell rules keyed on what a designer may change ---
# A caption: a rule that reads a column's caption or the grid's caption row for a word.
report "cell rules keyed on a caption (client/)" "$(grep -nE \
  '(Cell|Text)\((0|headingRow), [^;]*\.find\("|caption\s*(==|!=)\s*"|caption\.find\("' \
  client/bill/*.cpp client/query/*.cpp client/master/*.cpp client/finance/*.cpp | code_only)"
# A column number: a body column (grid column 2 on; 0 and 1 are the row marker and number) named
# by its place in the files of the window's parts.
window_files=$(ls client/bill/BillWindowModel*.cpp client/bill/Bill{CellEntry,BodyBuild,StateBody,ItemRows,Loading,Rows,Saving,Discounts,Templates,Transfers,ScaleImport,FinanceHandOff,OrderLinks,Navigation,Audit,Printing,Head}*.cpp 2>/dev/null | grep -v BillHeadField | sort -u)
n='([2-9]|[1-9][0-9])'
# shellcheck disable=SC2086
report "cell rules keyed on a column number (the bill window's parts)" "$(grep -nE \
  "(ColumnOf|SumColumn|IsFormulaSource)\($n\)|[^>]\b(Set)?Cell\([^,;]+, $n[,)]|EvaluateRowFormulas\([^,;]+, $n\)|\b(col|c|col_|gridCol)\s*(==|!=)\s*$n\b" \
  $window_files | code_only)"
# A column number given a name: a constant naming a grid column (kPriceCol, kJoinFirst,
# scalecolumns::kWeightColumn, …) in the bill window, the queries and the console (which reads
# the queries' totals), one line a name. Those a
# file format or the grid's own first columns fix say so beside them; any other is a rule keyed on
# where a designer put a column.
report "named column constants (client/bill, client/query, client/shell)" "$(awk '
  FNR == 1 { inside = 0 }
  /^[[:space:]]*(\/\/|\*)/ { next }
  /constexpr int [^(;]*=/ { inside = 1 }
  inside {
    line = $0
    while (match(line, /k[A-Za-z0-9_]+ = [0-9]+/)) {
      name = substr(line, RSTART, RLENGTH)
      line = substr(line, RSTART + RLENGTH)
      split(name, word, " ")
      if (word[1] ~ /(Col|Column|Join|Unroled)/ && word[1] !~ /s$/)
        print FILENAME ":" FNR ": " name
    }
    if ($0 ~ /;/) inside = 0
  }' client/bill/*.cpp client/bill/*.h client/query/*.cpp client/query/*.h client/shell/*.cpp \
  client/shell/*.h)"

# --- Tests ---
# Test files that write the definition tables by SQL instead of through the designer's writers.
report "test files writing definition tables by SQL" "$(grep -rliE \
  '(insert +into|update|delete +from) +(ta_tablename|ta_tablestruct|ta_billstruct|ta_treequery)\b' \
  tests | sort)"
# Test files that alter the delivered schema: a statement text beginning with ALTER or DROP of a
# table, view, function, trigger or index. Not counted: the upgrade's tests, which make an older
# account set or system database on purpose (quotawatch, the older stock procedures, the frame's
# older system database), a test's own obstacle dropped "if exists", and tablespaces.
report "test files altering the delivered schema" "$(grep -rniE \
  '(Exec|Admin)\(\s*"\s*(alter table|drop (table|view|function|trigger|index) )|^\s*"\s*(alter table|drop (table|view|function|trigger|index) )' \
  tests | grep -vi "if exists" | cut -d: -f1 | grep -vE '^tests/server/admin/quotawatch/|OlderStockProcedures\.h|MethodFrameHostTest\.cpp' | sort -u)"

# --- Program code (everything but tests/ and bench/) ---
program=(platform common standins server delivered client addins print designer tools)
# The middle tier's call status read by hand instead of through ServerAsk (whose reading is
# com::Ask, which the servers' own callers of another server use too).
report ".Failed() outside ServerAsk in program code" "$(grep -rnE '\.Failed\(\)' \
  --include='*.cpp' --include='*.h' "${program[@]}" |
  grep -vE '^(client/widgets/ServerAsk|platform/com/Ask)\.h:' | code_only)"
# Widgets every module shares, still kept in the shell and included from outside it.
widgets='ClientToolTip|CMycombobox|CMyedit|CMyListCtrl|CMyStatic|CMytree|CFlatDatetime1|DateField|DateSectionTyping'
report "includes of client/shell widgets from outside client/shell" "$(grep -rnE \
  "#include \"client/shell/($widgets)\.h\"" --include='*.cpp' --include='*.h' \
  "${program[@]}" tests bench | grep -v '^client/shell/' || true)"
report "MyClass headers" "$(find "${program[@]}" -name MyClass.h | sort)"
# Amounts carried or shown as the "%.8f" text of a double.
report '"%.8f" texts in program code' "$(grep -rn '%\.8f' --include='*.cpp' --include='*.h' \
  "${program[@]}" | code_only)"
