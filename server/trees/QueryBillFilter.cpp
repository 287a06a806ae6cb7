/*
 * Turns a client's condition text into SQL in two passes. Tokenize first cuts the whole text into
 * tokens, then ClauseReader walks them with one position that only moves forward and writes each
 * clause to the caller's statement as soon as it is understood. The Take methods step past a token
 * only when it matches and tell whether it did; the Expect methods step past it or refuse by
 * throwing. A refusal in a later clause leaves the earlier ones already written, so a caller that
 * catches the error must drop the statement.
 */
#include "server/trees/QueryBillFilter.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"

namespace koval::querybill {
namespace {

enum class TokenKind { Word, Number, Text, Symbol };

// A Number carries no sign, a Text holds its content without the quotes, and a Word keeps the case
// it was typed in, since words are matched without regard to case.
struct Token {
  TokenKind kind;
  std::string text;
};

bool IsWordStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsWordChar(char c) {
  return IsWordStart(c) || text::IsAsciiDigit(c);
}
// The symbols a clause may hold, two-character ones first.
constexpr std::string_view kSymbols[] = {"<=", ">=", "<>", "!=", "=", "<",
                                         ">",  "(",  ")",  "+",  ".", "-"};

// Holds only a view of the filter, so the filter's text must outlive it. Because the call never
// returns, readers that answer a value can end in a refusal without a return statement.
class Refused {
 public:
  explicit Refused(std::string_view filter) : filter_(filter) {}
  [[noreturn]] void operator()() const {
    throw db::Error("查询条件无法识别: " + std::string(filter_));
  }

 private:
  std::string_view filter_;
};

// Blanks only separate tokens and are dropped. "b.l_12>=3.5" gives the word b, the symbol ".", the
// word l_12, the symbol ">=" and the number 3.5.
std::vector<Token> Tokenize(std::string_view s, const Refused& refuse) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (IsWordStart(c)) {
      size_t end = i;
      while (end < s.size() && IsWordChar(s[end])) ++end;
      tokens.push_back({TokenKind::Word, std::string(s.substr(i, end - i))});
      i = end;
    } else if (text::IsAsciiDigit(c)) {
      size_t end = i;
      while (end < s.size() && text::IsAsciiDigit(s[end])) ++end;
      // A point belongs to the number only when a digit follows it. "3." gives the number 3 and a
      // symbol ".", which no clause accepts after a value.
      if (end + 1 < s.size() && s[end] == '.' && text::IsAsciiDigit(s[end + 1]))
        for (++end; end < s.size() && text::IsAsciiDigit(s[end]);) ++end;
      tokens.push_back({TokenKind::Number, std::string(s.substr(i, end - i))});
      i = end;
    } else if (c == '\'') {
      // A quoted text; a doubled quote stands for one.
      std::string value;
      for (++i;; ++i) {
        // The text ended before its closing quote.
        if (i >= s.size()) refuse();
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            value += '\'';
            // Lands on the second quote of the pair, and the loop's own step then passes it:
            // 'it''s' is read as it's.
            ++i;
            continue;
          }
          ++i;
          break;
        }
        value += s[i];
      }
      tokens.push_back({TokenKind::Text, std::move(value)});
    } else {
      // The first match wins. If "<" were tried before "<=", the latter would split in two and
      // ReadValue would refuse the "=" left over.
      bool found = false;
      for (std::string_view symbol : kSymbols)
        if (s.substr(i, symbol.size()) == symbol) {
          tokens.push_back({TokenKind::Symbol, std::string(symbol)});
          i += symbol.size();
          found = true;
          break;
        }
      if (!found) refuse();
    }
  }
  return tokens;
}

// A column of the statement: the head table a or the detail table b, and its quoted name.
struct Column {
  std::string sql;
};

// At least one digit must follow the prefix, and nothing else may: l_12 passes for "l_", while l_,
// l_id and ll_12 do not.
bool IsNumbered(std::string_view word, std::string_view prefix) {
  if (word.size() <= prefix.size() || !text::EqualsNoCase(word.substr(0, prefix.size()), prefix))
    return false;
  for (char c : word.substr(prefix.size()))
    if (!text::IsAsciiDigit(c)) return false;
  return true;
}

// Decides between alternatives by the next token alone and never steps back. The refusal and the
// statement are borrowed and must outlive the reader.
class ClauseReader {
 public:
  ClauseReader(std::vector<Token> tokens, const Refused& refuse, showtable::Statement& statement)
      : tokens_(std::move(tokens)), refuse_(refuse), statement_(statement) {}

  void ReadAll() {
    while (pos_ < tokens_.size()) ReadClause();
  }

 private:
  // On a statement with no values yet, "and ll_5 != 10" appends the quoted ll_5 of alias a, then
  // <> $1, with "10" bound as text.
  void ReadClause() {
    ExpectWord("and");
    const Column column = ReadColumn();
    statement_ << " and ";
    if (TakeWord("in")) return ReadSubtree(column);
    // The empty escape makes a backslash in the value an ordinary character, while % and _ keep
    // their meaning as wildcards.
    if (TakeWord("like")) {
      statement_ << column.sql << "::text ilike " << statement_.Bind(ReadValue().text)
                 << " escape ''";
      return;
    }
    const std::string op = ReadOperator();
    // For = and <> a quoted value is bound twice, once for each branch of the case, so that each
    // placeholder can take its own type.
    const Token value = ReadValue();
    // A quoted value is read as the column's own type, as the original database converted it: a
    // date or a number compares as one. Only text columns compare as the original collation
    // did, without regard to case or trailing blanks.
    if (value.kind == TokenKind::Text && (op == "=" || op == "<>"))
      statement_ << "(case when pg_typeof(" << column.sql << ") in ('text'::regtype,"
                 << " 'character varying'::regtype, 'character'::regtype) then rtrim(lower("
                 << column.sql << "::text)) " << op << " rtrim(lower("
                 << statement_.Bind(value.text) << ")) else " << column.sql << " " << op << " "
                 << statement_.Bind(value.text) << " end)";
    else
      statement_ << column.sql << " " << op << " " << statement_.Bind(value.text);
  }

  Column ReadColumn() {
    const std::string first = ExpectKind(TokenKind::Word);
    if (TakeSymbol(".")) {
      const std::string alias = text::AsciiLower(first);
      // The alias is written to the statement unquoted, so nothing but a or b may pass. The name
      // after it can be any word, because it goes through the quoting helper.
      if (alias != "a" && alias != "b") refuse_();
      return {alias + "." + server::SqlName(ExpectKind(TokenKind::Word))};
    }
    if (IsNumbered(first, "ll_")) return {"a." + server::SqlName(first)};
    if (IsNumbered(first, "l_")) return {"b." + server::SqlName(first)};
    refuse_();
  }

  // The answer is written into the SQL as it stands, so it is limited to six operators. Other
  // symbols, such as "(" or "+", are refused.
  std::string ReadOperator() {
    if (pos_ >= tokens_.size() || tokens_[pos_].kind != TokenKind::Symbol) refuse_();
    const std::string op = tokens_[pos_++].text;
    if (op == "!=") return "<>";
    if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") return op;
    refuse_();
  }

  // A number (with its sign) or a quoted text.
  Token ReadValue() {
    // The sign is a token of its own, so "-5" and "- 5" both bind "-5". A sign before a quoted
    // text is refused.
    const bool negative = TakeSymbol("-");
    if (pos_ >= tokens_.size()) refuse_();
    Token value = tokens_[pos_++];
    if (value.kind == TokenKind::Number) {
      if (negative) value.text.insert(0, "-");
      return value;
    }
    if (value.kind != TokenKind::Text || negative) refuse_();
    return value;
  }

  // The rows whose item lies under a node of a tree (the node itself included): a head field
  // naming registry entries of the tree, or a detail field naming rows of the tree's detail
  // table.
  void ReadSubtree(const Column& column) {
    ExpectSymbol("(");
    ExpectWords({"select", "l_id", "from"});
    // ta_id must be tried first, because ExpectNumberedWord would refuse it for having no digits.
    if (TakeWord("ta_id")) return ReadRegistrySubtree(column);
    const int32_t detailTable = ExpectNumberedWord("ta_");
    ExpectWords({"where", "l_firstid", "in"});
    ExpectSymbol("(");
    ExpectWords({"select", "l_id", "from", "ta_id", "where"});
    const Node node = ReadNodeCode();
    // ReadNodeCode has consumed its own inner brackets; these two close the list of l_firstid and
    // the outer list.
    ExpectSymbol(")");
    ExpectSymbol(")");
    statement_ << column.sql << " in (select l_id from "
               << server::SqlName(server::DataTableName(detailTable))
               << " where l_firstid in (select l_id from ta_ID where l_tablenameid = "
               << statement_.Bind(node.tree) << " and " << NodeCodeCondition(node) << "))";
  }

  // "where l_tablenameid = <tree> and l_code like (select l_code from ta_id where l_id = <node>
  // and l_tablenameid = <tree>) + '%')", after "( select l_id from ta_id".
  void ReadRegistrySubtree(const Column& column) {
    ExpectWord("where");
    const Node node = ReadNodeCode();
    ExpectSymbol(")");
    statement_ << column.sql
               << " in (select l_id from ta_ID where l_tablenameid = " << statement_.Bind(node.tree)
               << " and " << NodeCodeCondition(node) << ")";
  }

  // tree limits the entries that are searched, and nodeTree belongs to the lookup of the node
  // whose code they are matched against.
  struct Node {
    int32_t tree;
    int32_t id;
    int32_t nodeTree;
  };

  // "l_tablenameid = <tree> and l_code like (select l_code from ta_id where l_id = <node> and
  // l_tablenameid = <tree>) + '%'".
  Node ReadNodeCode() {
    Node node{};
    ExpectWord("l_tablenameid");
    ExpectSymbol("=");
    node.tree = ExpectInt();
    ExpectWords({"and", "l_code", "like"});
    ExpectSymbol("(");
    ExpectWords({"select", "l_code", "from", "ta_id", "where", "l_id"});
    ExpectSymbol("=");
    node.id = ExpectInt();
    ExpectWords({"and", "l_tablenameid"});
    ExpectSymbol("=");
    node.nodeTree = ExpectInt();
    ExpectSymbol(")");
    ExpectSymbol("+");
    // NodeCodeCondition writes its own '%', so a different pattern here would be lost without
    // notice if it were accepted.
    if (ExpectKind(TokenKind::Text) != "%") refuse_();
    return node;
  }

  // A node with code 01 matches 01 itself and 0102. An unknown node makes the pattern null, which
  // matches no row, and the limit keeps the subquery to a single value. The two Bind calls may run
  // in either order, since each placeholder carries its own number.
  std::string NodeCodeCondition(const Node& node) {
    return "l_code like (select l_code from ta_ID where l_id = " + statement_.Bind(node.id) +
           " and l_tablenameid = " + statement_.Bind(node.nodeTree) + " limit 1) || '%'";
  }

  bool TakeWord(std::string_view word) {
    if (pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::Word &&
        text::EqualsNoCase(tokens_[pos_].text, word)) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool TakeSymbol(std::string_view symbol) {
    if (pos_ < tokens_.size() && tokens_[pos_].kind == TokenKind::Symbol &&
        tokens_[pos_].text == symbol) {
      ++pos_;
      return true;
    }
    return false;
  }
  void ExpectWord(std::string_view word) {
    if (!TakeWord(word)) refuse_();
  }
  void ExpectWords(std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) ExpectWord(word);
  }
  void ExpectSymbol(std::string_view symbol) {
    if (!TakeSymbol(symbol)) refuse_();
  }
  std::string ExpectKind(TokenKind kind) {
    if (pos_ >= tokens_.size() || tokens_[pos_].kind != kind) refuse_();
    return tokens_[pos_++].text;
  }
  // The whole text must be one int32: 2147483648 is refused as out of range, and 3.5 because
  // reading stops at the point.
  int32_t ParseInt(std::string_view digits) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) refuse_();
    return value;
  }
  int32_t ExpectInt() { return ParseInt(ExpectKind(TokenKind::Number)); }
  int32_t ExpectNumberedWord(std::string_view prefix) {
    const std::string word = ExpectKind(TokenKind::Word);
    if (!IsNumbered(word, prefix)) refuse_();
    return ParseInt(std::string_view(word).substr(prefix.size()));
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  const Refused& refuse_;
  showtable::Statement& statement_;
};

}  // namespace

void AppendHeadFilter(std::string_view filter, showtable::Statement& statement) {
  // Must live until ReadAll ends, as both passes borrow it.
  const Refused refuse(filter);
  ClauseReader(Tokenize(filter, refuse), refuse, statement).ReadAll();
}

}  // namespace koval::querybill
