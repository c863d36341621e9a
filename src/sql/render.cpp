// Rendering of the syntax tree as canonical SQL, appending into one buffer;
// every recursive step runs under the stack guard. Tests: tests/cpp/sql/parser_test.cpp
// (round trips).

#include "sql/render.hpp"

#include "sql/overloaded.hpp"
#include "sql/tokenizer.hpp"

namespace quarn::sql {

// Maps each binary operator to the exact text written between its operands; the BinaryOp and
// AnyAll branches of expr_inner both call it. Enumerators for the same operation keep separate
// spellings, so Eq gives "=" and DoubleEq gives "==", NotEq gives "<>" and BangEq gives "!=", and
// Divide and DivKeyword give "/" and "DIV". The word operators (DIV, AND, OR, XOR) rely on the
// caller putting a space on each side.
std::string_view binary_operator_text(BinaryOperator op) {
    switch (op) {
        case BinaryOperator::Plus:
            return "+";
        case BinaryOperator::Minus:
            return "-";
        case BinaryOperator::Multiply:
            return "*";
        case BinaryOperator::Divide:
            return "/";
        case BinaryOperator::Modulo:
            return "%";
        case BinaryOperator::IntegerDivide:
            return "//";
        case BinaryOperator::DivKeyword:
            return "DIV";
        case BinaryOperator::Power:
            return "**";
        case BinaryOperator::Caret:
            return "^";
        case BinaryOperator::StringConcat:
            return "||";
        case BinaryOperator::Eq:
            return "=";
        case BinaryOperator::DoubleEq:
            return "==";
        case BinaryOperator::NotEq:
            return "<>";
        case BinaryOperator::BangEq:
            return "!=";
        case BinaryOperator::Lt:
            return "<";
        case BinaryOperator::Gt:
            return ">";
        case BinaryOperator::LtEq:
            return "<=";
        case BinaryOperator::GtEq:
            return ">=";
        case BinaryOperator::Spaceship:
            return "<=>";
        case BinaryOperator::And:
            return "AND";
        case BinaryOperator::Or:
            return "OR";
        case BinaryOperator::Xor:
            return "XOR";
        case BinaryOperator::BitwiseAnd:
            return "&";
        case BinaryOperator::BitwiseOr:
            return "|";
        case BinaryOperator::ShiftLeft:
            return "<<";
        case BinaryOperator::ShiftRight:
            return ">>";
        case BinaryOperator::Arrow:
            return "->";
        case BinaryOperator::LongArrow:
            return "->>";
        case BinaryOperator::HashArrow:
            return "#>";
        case BinaryOperator::HashLongArrow:
            return "#>>";
        case BinaryOperator::AtArrow:
            return "@>";
        case BinaryOperator::ArrowAt:
            return "<@";
        case BinaryOperator::AtAt:
            return "@@";
        case BinaryOperator::Overlap:
            return "&&";
        case BinaryOperator::Question:
            return "?";
        case BinaryOperator::QuestionAnd:
            return "?&";
        case BinaryOperator::QuestionPipe:
            return "?|";
        case BinaryOperator::RegexMatch:
            return "~";
        case BinaryOperator::RegexIMatch:
            return "~*";
        case BinaryOperator::RegexNotMatch:
            return "!~";
        case BinaryOperator::RegexNotIMatch:
            return "!~*";
        case BinaryOperator::LikeMatch:
            return "~~";
        case BinaryOperator::ILikeMatch:
            return "~~*";
        case BinaryOperator::NotLikeMatch:
            return "!~~";
        case BinaryOperator::NotILikeMatch:
            return "!~~*";
    }
    // Reached only when op holds a value that none of the cases above names, such as an integer
    // cast to BinaryOperator; the function then still returns a non-empty string.
    return "?";
}

namespace {

using detail::overloaded;

// Returns the set-operation quantifier with its leading space already included, so set_expr_inner
// can append it straight after " UNION" and the rest. Any value not listed, including a plain
// operation, gives "", so a set operation with no quantifier ends right at its keyword. Example:
// Union with AllByName yields " UNION ALL BY NAME".
const char* quantifier_text(SetQuantifier q) {
    switch (q) {
        case SetQuantifier::All:
            return " ALL";
        case SetQuantifier::Distinct:
            return " DISTINCT";
        case SetQuantifier::ByName:
            return " BY NAME";
        case SetQuantifier::AllByName:
            return " ALL BY NAME";
        case SetQuantifier::DistinctByName:
            return " DISTINCT BY NAME";
        default:
            return "";
    }
}

// Gives the keyword phrase for a join kind with no spaces around it; join() adds NATURAL before it
// and a space after it. The phrase keeps its own word order: LeftAsOf becomes "ASOF LEFT JOIN",
// not "LEFT ASOF JOIN". A value outside the switch falls back to plain "JOIN".
const char* join_text(JoinKind k) {
    switch (k) {
        case JoinKind::Inner:
            return "JOIN";
        case JoinKind::Left:
            return "LEFT JOIN";
        case JoinKind::Right:
            return "RIGHT JOIN";
        case JoinKind::Full:
            return "FULL JOIN";
        case JoinKind::Cross:
            return "CROSS JOIN";
        case JoinKind::Semi:
            return "SEMI JOIN";
        case JoinKind::Anti:
            return "ANTI JOIN";
        case JoinKind::LeftSemi:
            return "LEFT SEMI JOIN";
        case JoinKind::LeftAnti:
            return "LEFT ANTI JOIN";
        case JoinKind::RightSemi:
            return "RIGHT SEMI JOIN";
        case JoinKind::RightAnti:
            return "RIGHT ANTI JOIN";
        case JoinKind::Positional:
            return "POSITIONAL JOIN";
        case JoinKind::AsOf:
            return "ASOF JOIN";
        case JoinKind::LeftAsOf:
            return "ASOF LEFT JOIN";
        case JoinKind::CrossApply:
            return "CROSS APPLY";
        case JoinKind::OuterApply:
            return "OUTER APPLY";
    }
    return "JOIN";
}

// Recursive renderer that appends to one caller-owned string. The referenced string has to outlive
// the object; render() meets this by building R on a local string. Methods only append, with two
// exceptions. The unary branch reads back and inserts a space at a recorded offset, and
// ends_with_word_not reads the tail of the buffer.
struct R {
    // The shared output buffer. Clause methods add their own leading space (" WHERE ", " AS "),
    // and list helpers add ", " only between items. A method therefore writes no trailing space,
    // and the caller decides what comes before it.
    std::string& o;

    // Writes an identifier according to its recorded quote character. A zero quote means the value
    // is written bare. A single quote wraps the value as it is, with nothing doubled. Every other
    // quote character is written as the opener, and its matching closer is doubled inside the
    // value, so the output reads back as the same name.
    void ident(const Ident& i) {
        if (i.quote == 0) {
            o += i.value;
            return;
        }
        if (i.quote == '\'') {
            o += '\'';
            o += i.value;
            o += '\'';
            return;
        }
        // The closer is ']' only for '['; any other quote closes with itself. Example: quote '"'
        // and value a"b give "a""b". Quote '[' and value x]y give [x]]y].
        char close = i.quote == '[' ? ']' : i.quote;
        o += i.quote;
        for (char c : i.value) {
            o += c;
            if (c == close) o += c;
        }
        o += close;
    }
    // Joins the parts of a dotted name with '.', quoting each part by its own quote character, so
    // schema."My Table" keeps its mixed quoting. An empty parts vector writes nothing.
    void name(const ObjectName& n) {
        for (std::size_t k = 0; k < n.parts.size(); ++k) {
            if (k) o += '.';
            ident(n.parts[k]);
        }
    }
    // Comma-separated identifier list; an empty vector writes nothing, so the caller's surrounding
    // parentheses end up empty.
    void idents(const std::vector<Ident>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            ident(v[k]);
        }
    }
    // Comma-separated expressions, each through expr() so that each one runs under the stack
    // guard; an empty list writes nothing.
    void exprs(const std::vector<Expr>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            expr(v[k]);
        }
    }
    // Comma-separated ORDER BY items without the ORDER BY keyword, which each caller writes itself
    // (or leaves out, as pipe operators do).
    void order_items(const std::vector<OrderByItem>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            order_item(v[k]);
        }
    }
    // Writes one sort key in the order expression, direction, nulls placement. Example: x with
    // Desc and NullsOrder::Last gives "x DESC NULLS LAST". A direction outside the listed cases
    // writes nothing, so the key stays bare.
    void order_item(const OrderByItem& it) {
        expr(it.expr);
        switch (it.direction) {
            case OrderDirection::Asc:
                o += " ASC";
                break;
            case OrderDirection::Desc:
                o += " DESC";
                break;
            case OrderDirection::Using:
                o += " USING ";
                // The USING operator is appended as stored text with no checks, for example "USING
                // >".
                o += it.using_operator;
                break;
            default:
                break;
        }
        if (it.nulls == NullsOrder::First) o += " NULLS FIRST";
        if (it.nulls == NullsOrder::Last) o += " NULLS LAST";
    }
    // Appends the modifiers that follow a * in a fixed order: ILIKE, EXCLUDE, EXCEPT, REPLACE,
    // RENAME. A null pointer means the wildcard has no modifiers. Each clause is gated by its own
    // has_ flag, not by whether its list is empty, so a set flag with an empty list still writes
    // something like " EXCEPT ()".
    void wildcard_options(const WildcardOptions* w) {
        if (!w) return;
        if (w->ilike) {
            o += " ILIKE ";
            // The pattern is appended as its stored token text, so any quotes it had come with it.
            o += w->ilike->text;
        }
        if (w->has_exclude) {
            o += " EXCLUDE ";
            // EXCLUDE takes parentheses only when exclude_parens is set. Its entries are full
            // dotted names, while EXCEPT takes plain identifiers and always has parentheses.
            if (w->exclude_parens) o += '(';
            for (std::size_t k = 0; k < w->exclude.size(); ++k) {
                if (k) o += ", ";
                name(w->exclude[k]);
            }
            if (w->exclude_parens) o += ')';
        }
        if (w->has_except) {
            o += " EXCEPT (";
            idents(w->except);
            o += ')';
        }
        // Each replacement is written as "expr AS name", for example "REPLACE (a + 1 AS a)".
        if (w->has_replace) {
            o += " REPLACE (";
            for (std::size_t k = 0; k < w->replace.size(); ++k) {
                if (k) o += ", ";
                expr(w->replace[k].expr);
                o += " AS ";
                ident(w->replace[k].name);
            }
            o += ')';
        }
        // Each rename is written as "from AS to"; the parentheses are optional and follow
        // rename_parens, as with EXCLUDE.
        if (w->has_rename) {
            o += " RENAME ";
            if (w->rename_parens) o += '(';
            for (std::size_t k = 0; k < w->rename.size(); ++k) {
                if (k) o += ", ";
                ident(w->rename[k].from);
                o += " AS ";
                ident(w->rename[k].to);
            }
            if (w->rename_parens) o += ')';
        }
    }
    // Writes the inside of a window specification with no parentheses of its own. The sp flag and
    // the space lambda put one space before every part except the first, so the text neither
    // starts nor ends with a space. Example: base w, partition a and order b give "w PARTITION BY
    // a ORDER BY b". An empty spec writes nothing, and the caller's "()" stays empty.
    void window_spec(const WindowSpec& w) {
        bool sp = false;
        auto space = [&] {
            if (sp) o += ' ';
            sp = true;
        };
        if (w.base) {
            space();
            ident(*w.base);
        }
        if (!w.partition_by.empty()) {
            space();
            o += "PARTITION BY ";
            exprs(w.partition_by);
        }
        if (!w.order_by.empty()) {
            space();
            o += "ORDER BY ";
            order_items(w.order_by);
        }
        if (w.frame) {
            space();
            const WindowFrame& f = *w.frame;
            // Any unit other than Rows or Range is written as GROUPS.
            o += f.units == FrameUnits::Rows    ? "ROWS "
                 : f.units == FrameUnits::Range ? "RANGE "
                                                : "GROUPS ";
            // Without between, only the start bound is written and f.end is ignored, giving for
            // example "ROWS UNBOUNDED PRECEDING".
            if (f.between) {
                o += "BETWEEN ";
                bound(f.start);
                o += " AND ";
                bound(f.end);
            } else {
                bound(f.start);
            }
            // The exclusion follows the bounds; a value outside the four listed cases adds
            // nothing.
            switch (f.exclusion) {
                case FrameExclusion::CurrentRow:
                    o += " EXCLUDE CURRENT ROW";
                    break;
                case FrameExclusion::Group:
                    o += " EXCLUDE GROUP";
                    break;
                case FrameExclusion::Ties:
                    o += " EXCLUDE TIES";
                    break;
                case FrameExclusion::NoOthers:
                    o += " EXCLUDE NO OTHERS";
                    break;
                default:
                    break;
            }
        }
    }
    // Writes one frame bound. Only Preceding and Following read b.value, and they dereference it,
    // so those two kinds need a value; the other kinds ignore it. Example: Preceding with value 2
    // gives "2 PRECEDING".
    void bound(const FrameBound& b) {
        switch (b.kind) {
            case FrameBoundKind::CurrentRow:
                o += "CURRENT ROW";
                break;
            case FrameBoundKind::UnboundedPreceding:
                o += "UNBOUNDED PRECEDING";
                break;
            case FrameBoundKind::UnboundedFollowing:
                o += "UNBOUNDED FOLLOWING";
                break;
            case FrameBoundKind::Preceding:
                expr(*b.value);
                o += " PRECEDING";
                break;
            case FrameBoundKind::Following:
                expr(*b.value);
                o += " FOLLOWING";
                break;
        }
    }
    // A named argument is written as the name, then an operator picked by op, then the value.
    // Assign gives " := ", Equals gives " = ", and any other value gives " => ". An unnamed
    // argument is only its value.
    void arg(const FunctionArg& a) {
        if (a.name) {
            ident(*a.name);
            o += a.op == ArgOperator::Assign   ? " := "
                 : a.op == ArgOperator::Equals ? " = "
                                               : " => ";
        }
        expr(a.value);
    }
    void args(const std::vector<FunctionArg>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            arg(v[k]);
        }
    }
    // Writes the null-treatment phrase with a leading space. It is used twice in function(): once
    // inside the parentheses after the arguments, and once after the closing parenthesis.
    void nulls(NullTreatment n) {
        if (n == NullTreatment::IgnoreNulls) o += " IGNORE NULLS";
        if (n == NullTreatment::RespectNulls) o += " RESPECT NULLS";
    }
    // Writes a function call in a fixed order: name, then inside the parentheses either a subquery
    // or a quantifier, the arguments, null treatment, ORDER BY and LIMIT, then WITHIN GROUP,
    // FILTER, outer null treatment and OVER. Example: "count(DISTINCT x) FILTER (WHERE y) OVER w".
    // Only the Distinct and All quantifiers print here; any other quantifier value is dropped.
    void function(const Function& f) {
        name(f.name);
        // Without parentheses only the name is written, and everything that follows (FILTER, OVER
        // and the rest) is skipped as well.
        if (!f.has_parens) return;
        o += '(';
        // A subquery argument replaces the whole argument section, so quantifier, args, ORDER BY
        // and LIMIT are not written for it.
        if (f.subquery) {
            query(*f.subquery);
        } else {
            if (f.quantifier == SetQuantifier::Distinct) o += "DISTINCT ";
            if (f.quantifier == SetQuantifier::All) o += "ALL ";
            args(f.args);
            nulls(f.args_nulls);
            if (!f.order_by.empty()) {
                o += " ORDER BY ";
                order_items(f.order_by);
            }
            if (f.limit) {
                o += " LIMIT ";
                expr(*f.limit);
            }
        }
        o += ')';
        if (!f.within_group.empty()) {
            o += " WITHIN GROUP (ORDER BY ";
            order_items(f.within_group);
            o += ')';
        }
        if (f.filter) {
            o += " FILTER (WHERE ";
            expr(*f.filter);
            o += ')';
        }
        nulls(f.nulls);
        // A named window is written bare ("OVER w"). Otherwise parentheses are always written, and
        // an absent spec gives "OVER ()".
        if (f.over) {
            o += " OVER ";
            if (f.over->name) {
                ident(*f.over->name);
            } else {
                o += '(';
                if (f.over->spec) window_spec(*f.over->spec);
                o += ')';
            }
        }
    }

    // Every descent into a sub-expression goes through this wrapper rather than expr_inner, so
    // each nesting level runs inside with_stack. A new branch that called expr_inner directly for
    // a child would step outside the guard for that level.
    void expr(const Expr& e) {
        with_stack([&] { expr_inner(e); });
    }

    // Dispatches on the expression's variant with one lambda per alternative; std::visit only
    // compiles if the overload set covers every alternative, so a new node type needs a branch
    // here. Boxed alternatives are unwrapped with * or -> before use.
    void expr_inner(const Expr& e) {
        std::visit(
            overloaded{
                [&](const Ident& i) { ident(i); },
                [&](const CompoundIdentifier& c) {
                    // The same dotted join as name(), applied to the parts of an expression
                    // identifier.
                    for (std::size_t k = 0; k < c.parts.size(); ++k) {
                        if (k) o += '.';
                        ident(c.parts[k]);
                    }
                },
                [&](const Literal& l) { o += l.text; },
                [&](const Placeholder& p) { o += p.text; },
                [&](const UnaryOp& u) {
                    // The operator is written first. Only NOT carries its own trailing space, and
                    // the three symbol forms are written with no gap before the operand.
                    switch (u.op) {
                        case UnaryOperator::Plus:
                            o += '+';
                            break;
                        case UnaryOperator::Minus:
                            o += '-';
                            break;
                        case UnaryOperator::Not:
                            o += "NOT ";
                            break;
                        case UnaryOperator::BitwiseNot:
                            o += '~';
                            break;
                    }
                    // at marks where the operand begins, so the first character the operand
                    // produced can be checked after the fact. Example: Minus over Minus x. The
                    // outer call writes '-' and at is 1, the inner call makes the buffer "--x",
                    // o[1] is in the set, and a space is inserted, giving "- -x". The at <
                    // o.size() test covers an operand that wrote nothing.
                    std::size_t at = o.size();
                    expr(*u.expr);
                    // "- -x" must not become "--x" (a comment), nor "~ ~x" "~~x" (an operator).
                    if (u.op != UnaryOperator::Not && at < o.size() &&
                        std::string_view("+-~*/!@#<>=|&^%?").find(o[at]) != std::string_view::npos)
                        o.insert(at, 1, ' ');
                },
                [&](const BinaryOp& b) {
                    // Writes the operands without parentheses of its own and puts one space on
                    // each side of the operator. Any grouping in the output therefore comes from
                    // Nested or Tuple nodes in the tree. Example: Multiply over (Plus a b) only
                    // keeps its parentheses if the Plus sits inside a Nested node.
                    expr(*b.left);
                    o += ' ';
                    o += binary_operator_text(b.op);
                    o += ' ';
                    expr(*b.right);
                },
                [&](const IsCheck& c) {
                    expr(*c.expr);
                    o += c.negated ? " IS NOT " : " IS ";
                    // Any IsKind other than Null, True or False is written as UNKNOWN.
                    o += c.kind == IsKind::Null    ? "NULL"
                         : c.kind == IsKind::True  ? "TRUE"
                         : c.kind == IsKind::False ? "FALSE"
                                                   : "UNKNOWN";
                },
                [&](const IsDistinctFrom& d) {
                    expr(*d.left);
                    o += d.negated ? " IS NOT DISTINCT FROM " : " IS DISTINCT FROM ";
                    expr(*d.right);
                },
                [&](const Between& b) {
                    expr(*b.expr);
                    o += b.negated ? " NOT BETWEEN " : " BETWEEN ";
                    expr(*b.low);
                    o += " AND ";
                    expr(*b.high);
                },
                [&](const InList& l) {
                    expr(*l.expr);
                    // The list always has parentheses, and an empty list gives "x IN ()".
                    o += l.negated ? " NOT IN (" : " IN (";
                    exprs(l.list);
                    o += ')';
                },
                [&](const InSubquery& s) {
                    expr(*s.expr);
                    o += s.negated ? " NOT IN (" : " IN (";
                    query(*s.subquery);
                    o += ')';
                },
                [&](const InUnnest& u) {
                    expr(*u.expr);
                    // The array expression goes inside UNNEST( ... ), for example "x NOT IN
                    // UNNEST(arr)".
                    o += u.negated ? " NOT IN UNNEST(" : " IN UNNEST(";
                    expr(*u.array);
                    o += ')';
                },
                [&](const Like& l) {
                    expr(*l.expr);
                    // The negation sits between the operand and the keyword, giving for example "a
                    // NOT ILIKE 'p%'".
                    o += l.negated ? " NOT " : " ";
                    switch (l.kind) {
                        case LikeKind::Like:
                            o += "LIKE ";
                            break;
                        case LikeKind::ILike:
                            o += "ILIKE ";
                            break;
                        case LikeKind::SimilarTo:
                            o += "SIMILAR TO ";
                            break;
                        case LikeKind::RLike:
                            o += "RLIKE ";
                            break;
                        case LikeKind::Regexp:
                            o += "REGEXP ";
                            break;
                    }
                    // An optional quantifier goes between the keyword and the pattern, as in "a
                    // LIKE ANY (...)". Any parentheses around the pattern come from the pattern's
                    // own node. ESCAPE, when present, comes after the pattern.
                    if (l.quantifier == Quantifier::Any) o += "ANY ";
                    if (l.quantifier == Quantifier::All) o += "ALL ";
                    if (l.quantifier == Quantifier::Some) o += "SOME ";
                    expr(*l.pattern);
                    if (l.escape) {
                        o += " ESCAPE ";
                        expr(*l.escape);
                    }
                },
                [&](const AnyAll& a) {
                    // Reuses the binary operator text and then the quantifier. Any quantifier
                    // other than Any or All is written as SOME. Example: "x = ANY (subquery)",
                    // where the parentheses come from the right operand's Subquery node.
                    expr(*a.left);
                    o += ' ';
                    o += binary_operator_text(a.op);
                    o += a.quantifier == Quantifier::Any   ? " ANY "
                         : a.quantifier == Quantifier::All ? " ALL "
                                                           : " SOME ";
                    expr(*a.right);
                },
                [&](const Extract& x) {
                    o += "EXTRACT(";
                    // The field is written as stored text, not as an identifier, so it gets no
                    // quoting.
                    o += x.field;
                    o += " FROM ";
                    expr(*x.expr);
                    o += ')';
                },
                [&](const Nested& n) {
                    // Explicit grouping parentheses from the tree; this is the main way precedence
                    // survives a round trip through the binary branch.
                    o += '(';
                    expr(*n.expr);
                    o += ')';
                },
                [&](const Tuple& t) {
                    o += '(';
                    exprs(t.items);
                    if (t.items.size() == 1) o += ',';  // "(a,)": a tuple, not parentheses
                    o += ')';
                },
                [&](const Box<Array>& ab) {
                    const Array& a = *ab;
                    // The ARRAY keyword and the <type> part are independent. Examples:
                    // "ARRAY<INT64>[1, 2]", "ARRAY[1]" and a bare "[1, 2]".
                    if (a.keyword) o += "ARRAY";
                    if (!a.element_type.empty()) {
                        o += '<';
                        o += a.element_type;
                        o += '>';
                    }
                    o += '[';
                    exprs(a.items);
                    o += ']';
                },
                [&](const Subquery& s) {
                    o += '(';
                    query(*s.query);
                    o += ')';
                },
                [&](const Exists& x) {
                    // The parentheses are written here, so the query inside is rendered without
                    // its own.
                    o += x.negated ? "NOT EXISTS (" : "EXISTS (";
                    query(*x.query);
                    o += ')';
                },
                [&](const Collate& c) {
                    expr(*c.expr);
                    o += " COLLATE ";
                    // The collation is a full dotted name, rendered through name() so its parts
                    // keep their quoting.
                    name(c.collation);
                },
                [&](const AtTimeZone& a) {
                    expr(*a.expr);
                    o += " AT TIME ZONE ";
                    expr(*a.zone);
                },
                [&](const Subscript& s) {
                    // The index and the slice parts are each optional. Example: index 1 with upper
                    // 3 and stride 2 gives "a[1:3:2]". A slice with no index gives "a[:2]", and a
                    // plain index gives "a[1]".
                    expr(*s.expr);
                    o += '[';
                    if (s.index) expr(*s.index);
                    if (s.slice) {
                        o += ':';
                        if (s.upper) expr(*s.upper);
                        if (s.stride) {
                            // "[1: :3]": two adjacent colons would read as "::".
                            o += s.upper ? ":" : " :";
                            expr(*s.stride);
                        }
                    }
                    o += ']';
                },
                [&](const JsonPath& j) {
                    // The path is appended raw after the colon. Only an unquoted bare identifier
                    // is checked below; any other base expression, or a quoted name, is written
                    // with no space.
                    expr(*j.expr);
                    o += ':';
                    // A keyword read as a name (NOT, INTERVAL, ...) followed by
                    // ":key" would read as the keyword applied to the
                    // placeholder ":key"; a space keeps it a path.
                    if (const Ident* base = j.expr->as<Ident>();
                        base && !base->quote && lookup_keyword(base->value) != Keyword::None)
                        o += ' ';
                    // Example: base col with path key gives "col:key".
                    o += j.path;
                },
                [&](const Box<Lambda>& lb) {
                    // A lambda has two spellings. The keyword form is "lambda x, y: body". The
                    // arrow form has optional parentheses and an optional type after each
                    // parameter, for example "(x INT, y) -> x + y". param_types may be shorter
                    // than params, and a missing or empty type is skipped.
                    const Lambda& l = *lb;
                    if (l.keyword) {
                        o += "lambda ";
                        idents(l.params);
                        o += ": ";
                    } else {
                        if (l.parens) o += '(';
                        for (std::size_t k = 0; k < l.params.size(); ++k) {
                            if (k) o += ", ";
                            ident(l.params[k]);
                            if (k < l.param_types.size() && !l.param_types[k].empty()) {
                                o += ' ';
                                o += l.param_types[k];
                            }
                        }
                        if (l.parens) o += ')';
                        o += " -> ";
                    }
                    expr(*l.body);
                },
                [&](const Wildcard& w) {
                    // An empty qualifier gives a bare "*". Otherwise the dotted qualifier comes
                    // before ".*". The modifiers follow in both cases.
                    if (!w.qualifier.parts.empty()) {
                        name(w.qualifier);
                        o += '.';
                    }
                    o += '*';
                    wildcard_options(w.options.get());
                },
                [&](const GroupingSet& g) {
                    // Any kind other than Rollup or Cube is written as GROUPING SETS. The item
                    // list is rendered as plain expressions, so nested sets depend on their own
                    // Tuple or Nested nodes.
                    o += g.kind == GroupingKind::Rollup ? "ROLLUP ("
                         : g.kind == GroupingKind::Cube ? "CUBE ("
                                                        : "GROUPING SETS (";
                    exprs(g.items);
                    o += ')';
                },
                [&](const Box<Case>& cb) {
                    // A CASE with an operand is written as "CASE x WHEN 1 THEN ...", and one
                    // without is written as "CASE WHEN cond THEN ...". An empty whens list with no
                    // else still gives "CASE END".
                    const Case& c = *cb;
                    o += "CASE";
                    if (c.operand) {
                        o += ' ';
                        expr(*c.operand);
                    }
                    for (const auto& w : c.whens) {
                        o += " WHEN ";
                        expr(w.condition);
                        o += " THEN ";
                        expr(w.result);
                    }
                    if (c.else_result) {
                        o += " ELSE ";
                        expr(*c.else_result);
                    }
                    o += " END";
                },
                [&](const Box<MapLiteral>& mb) {
                    // Entries are written as "key: value" between braces, optionally after MAP,
                    // for example "MAP {'a': 1, 'b': 2}".
                    if (mb->map_keyword) o += "MAP ";
                    o += '{';
                    for (std::size_t k = 0; k < mb->entries.size(); ++k) {
                        if (k) o += ", ";
                        expr(mb->entries[k].key);
                        o += ": ";
                        expr(mb->entries[k].value);
                    }
                    o += '}';
                },
                [&](const Box<TypedString>& t) {
                    // The type's stored text, a space, then the value's stored token text
                    // including its quotes.
                    o += t->type.text;
                    o += ' ';
                    o += t->value.text;
                },
                [&](const Box<Cast>& cb) {
                    const Cast& c = *cb;
                    // The postfix form is written as "expr::type" and returns early, so a format
                    // on it is never written.
                    if (c.kind == CastKind::DoubleColon) {
                        expr(c.expr);
                        o += "::";
                        o += c.type.text;
                        return;
                    }
                    // Any kind other than DoubleColon, Cast or TryCast is written as SAFE_CAST.
                    o += c.kind == CastKind::Cast      ? "CAST("
                         : c.kind == CastKind::TryCast ? "TRY_CAST("
                                                       : "SAFE_CAST(";
                    expr(c.expr);
                    o += " AS ";
                    o += c.type.text;
                    if (c.format) {
                        o += " FORMAT ";
                        expr(*c.format);
                    }
                    o += ')';
                },
                [&](const Box<Interval>& ib) {
                    // Both units are optional. Example: value 1 with leading unit DAY gives
                    // "INTERVAL 1 DAY", and adding last unit SECOND makes it "INTERVAL 1 DAY TO
                    // SECOND".
                    o += "INTERVAL ";
                    expr(ib->value);
                    if (!ib->leading_unit.empty()) {
                        o += ' ';
                        o += ib->leading_unit;
                    }
                    if (!ib->last_unit.empty()) {
                        o += " TO ";
                        o += ib->last_unit;
                    }
                },
                [&](const Box<Function>& f) { function(*f); },
                [&](const Box<FieldAccess>& f) {
                    expr(*f->expr);
                    // "52 .a" must not become "52.a", a number followed by a name.
                    if (f->expr->is_numeric_literal()) o += ' ';
                    // Each field gets its own '.', so a chain of fields a, b on x gives "x.a.b".
                    for (const auto& i : f->fields) {
                        o += '.';
                        ident(i);
                    }
                },
                [&](const Box<StructLiteral>& s) {
                    // The field-type text is copied raw between angle brackets. Each field is
                    // written as its value, optionally followed by " AS name", for example
                    // "STRUCT<a INT64>(1 AS a)".
                    o += "STRUCT";
                    if (!s->field_types.empty()) {
                        o += '<';
                        o += s->field_types;
                        o += '>';
                    }
                    o += '(';
                    for (std::size_t k = 0; k < s->fields.size(); ++k) {
                        if (k) o += ", ";
                        expr(s->fields[k].value);
                        if (s->fields[k].name) {
                            o += " AS ";
                            ident(*s->fields[k].name);
                        }
                    }
                    o += ')';
                },
                [&](const Box<ListComprehension>& l) {
                    // Written as "[element FOR v IN list IF cond]", where the IF part is optional.
                    o += '[';
                    expr(l->element);
                    o += " FOR ";
                    ident(l->variable);
                    o += " IN ";
                    expr(l->list);
                    if (l->condition) {
                        o += " IF ";
                        expr(*l->condition);
                    }
                    o += ']';
                },
                [&](const Box<SpecialFunction>& s) {
                    // Keyword-argument calls are written as the name, then an optional leading
                    // word, then parts separated by single spaces, each with an optional keyword.
                    // first keeps a space from opening the list. Example: TRIM with trim_where
                    // BOTH, a part with no keyword and value 'a', and a part with keyword FROM and
                    // value x gives "TRIM(BOTH 'a' FROM x)".
                    o += s->name;
                    o += '(';
                    bool first = true;
                    if (!s->trim_where.empty()) {
                        o += s->trim_where;
                        first = false;
                    }
                    for (const auto& p : s->parts) {
                        if (!first) o += ' ';
                        first = false;
                        if (!p.keyword.empty()) {
                            o += p.keyword;
                            o += ' ';
                        }
                        expr(p.value);
                    }
                    o += ')';
                },
            },
            e.node);
    }

    // A table alias always gets the word AS. The column list is written in parentheses only when
    // it is not empty, for example " AS t (a, b)".
    void alias(const std::optional<TableAlias>& a) {
        if (!a) return;
        o += " AS ";
        ident(a->name);
        if (!a->columns.empty()) {
            o += " (";
            idents(a->columns);
            o += ')';
        }
    }
    // A null box means there is no sample clause. The keyword, method and seed keyword are raw
    // text. parens chooses between " (" and a single space before the quantity. A "%" unit is
    // attached with no space, and any other unit follows a space. Example: " TABLESAMPLE BERNOULLI
    // (10%)".
    void sample(const Box<TableSample>& s) {
        if (!s) return;
        o += ' ';
        o += s->keyword;
        if (!s->method.empty()) {
            o += ' ';
            o += s->method;
        }
        o += s->parens ? " (" : " ";
        expr(*s->quantity);
        if (s->unit == "%")
            o += '%';
        else if (!s->unit.empty()) {
            o += ' ';
            o += s->unit;
        }
        if (s->parens) o += ')';
        // A non-empty seed keyword dereferences seed, so the two go together, as in " REPEATABLE
        // (42)".
        if (!s->seed_keyword.empty()) {
            o += ' ';
            o += s->seed_keyword;
            o += " (";
            expr(*s->seed);
            o += ')';
        }
    }
    // Comma-separated "expr AS alias" items, where the alias is optional; PIVOT and UNPIVOT use
    // this for their aggregate, value and column lists.
    void expr_aliases(const std::vector<ExprWithAlias>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            expr(v[k].expr);
            if (v[k].alias) {
                o += " AS ";
                ident(*v[k].alias);
            }
        }
    }
    // Guarded entry point for table factors. Pivot and Unpivot recurse through it for their source
    // table, and join() calls it for each joined relation, so every nested table level runs under
    // with_stack.
    void table_factor(const TableFactor& t) {
        with_stack([&] { table_factor_inner(t); });
    }
    // Dispatches on the table factor's variant. Each branch writes its own LATERAL prefix, body,
    // alias and sample, in the order that branch fixes.
    void table_factor_inner(const TableFactor& t) {
        std::visit(overloaded{
                       [&](const NamedTable& n) {
                           if (n.lateral) o += "LATERAL ";
                           name(n.name);
                           // Present args turn the name into a table-valued call, "name(a, b)". An
                           // empty but present list gives "name()".
                           if (n.args) {
                               o += '(';
                               args(*n.args);
                               o += ')';
                           }
                           if (n.version) {
                               o += ' ';
                               o += n.version->keyword;
                               // The exact keyword string "FOR SYSTEM_TIME AS OF" takes its value
                               // directly, as in "FOR SYSTEM_TIME AS OF ts". Any other keyword
                               // uses the "keyword (kind => value)" form.
                               if (n.version->keyword == "FOR SYSTEM_TIME AS OF") {
                                   o += ' ';
                                   expr(n.version->value);
                               } else {
                                   o += " (";
                                   o += n.version->kind;
                                   o += " => ";
                                   expr(n.version->value);
                                   o += ')';
                               }
                           }
                           // The alias comes before the sample, so the output reads "t AS x
                           // TABLESAMPLE ...".
                           alias(n.alias);
                           sample(n.sample);
                       },
                       [&](const Box<DerivedTable>& d) {
                           if (d->lateral) o += "LATERAL ";
                           // The parentheses around a derived table follow the parens flag; the
                           // subquery itself is written without them.
                           if (d->parens) o += '(';
                           query(*d->subquery);
                           if (d->parens) o += ')';
                           alias(d->alias);
                           sample(d->sample);
                       },
                       [&](const Box<TableFunction>& f) {
                           if (f->lateral) o += "LATERAL ";
                           o += "TABLE(";
                           expr(f->expr);
                           o += ')';
                           alias(f->alias);
                       },
                       [&](const Box<UnnestTable>& u) {
                           // WITH ORDINALITY is written before the alias and WITH OFFSET after it,
                           // for example "UNNEST(a) WITH ORDINALITY AS u" and "UNNEST(a) AS u WITH
                           // OFFSET AS o".
                           o += "UNNEST(";
                           exprs(u->exprs);
                           o += ')';
                           if (u->with_ordinality) o += " WITH ORDINALITY";
                           alias(u->alias);
                           if (u->with_offset) {
                               o += " WITH OFFSET";
                               if (u->offset_alias) {
                                   o += " AS ";
                                   ident(*u->offset_alias);
                               }
                           }
                       },
                       [&](const Box<NestedJoin>& n) {
                           // A parenthesised join tree recurses through table_with_joins, whose
                           // relation and joins go back through the guarded table_factor.
                           o += '(';
                           table_with_joins(*n->inner);
                           o += ')';
                           alias(n->alias);
                       },
                       [&](const Box<Pivot>& p) {
                           // The source table is rendered first, and the PIVOT clause is appended
                           // after it.
                           table_factor(*p->table);
                           o += " PIVOT(";
                           expr_aliases(p->aggregates);
                           o += " FOR ";
                           exprs(p->for_columns);
                           o += " IN (";
                           // The IN list takes the first of three forms that applies, in this
                           // order: ANY (with an optional ORDER BY), a subquery, or aliased
                           // values.
                           if (p->in_any) {
                               o += "ANY";
                               if (!p->any_order_by.empty()) {
                                   o += " ORDER BY ";
                                   order_items(p->any_order_by);
                               }
                           } else if (p->in_subquery) {
                               query(*p->in_subquery);
                           } else {
                               expr_aliases(p->in_values);
                           }
                           // This closes the IN list; the parenthesis at 909 closes PIVOT itself,
                           // with DEFAULT ON NULL between them.
                           o += ')';
                           if (p->default_on_null) {
                               o += " DEFAULT ON NULL (";
                               expr(*p->default_on_null);
                               o += ')';
                           }
                           o += ')';
                           alias(p->alias);
                       },
                       [&](const Box<Unpivot>& u) {
                           table_factor(*u->table);
                           o += " UNPIVOT";
                           if (u->nulls == NullInclusion::IncludeNulls) o += " INCLUDE NULLS";
                           if (u->nulls == NullInclusion::ExcludeNulls) o += " EXCLUDE NULLS";
                           o += '(';
                           // A single value column is written bare, and several are written in
                           // parentheses, as in "UNPIVOT((v1, v2) FOR n IN (...))".
                           if (u->value.size() == 1) {
                               ident(u->value[0]);
                           } else {
                               o += '(';
                               idents(u->value);
                               o += ')';
                           }
                           o += " FOR ";
                           ident(u->name);
                           o += " IN (";
                           expr_aliases(u->columns);
                           // Closes the IN list and then the UNPIVOT parenthesis.
                           o += "))";
                           alias(u->alias);
                       },
                   },
                   t.node);
    }
    // One join, from its kind to its condition, as FROM lists and pipe
    // operators both write it.
    void join(const Join& j) {
        // No leading space is written here. table_with_joins adds one before each join, and the
        // pipe JOIN operator writes its own " |> " before it. ON and USING are written
        // independently, after any MATCH_CONDITION.
        if (j.natural) o += "NATURAL ";
        o += join_text(j.kind);
        o += ' ';
        table_factor(j.relation);
        if (j.match_condition) {
            o += " MATCH_CONDITION (";
            expr(*j.match_condition);
            o += ')';
        }
        if (j.on) {
            o += " ON ";
            expr(*j.on);
        }
        if (j.has_using) {
            o += " USING (";
            for (std::size_t k = 0; k < j.using_columns.size(); ++k) {
                if (k) o += ", ";
                // USING columns are written as full dotted names, not plain identifiers.
                name(j.using_columns[k]);
            }
            o += ')';
        }
    }

    // A relation followed by its joins, each preceded by one space, for example "a JOIN b ON x
    // LEFT JOIN c USING (k)".
    void table_with_joins(const TableWithJoins& t) {
        table_factor(t.relation);
        for (const auto& j : t.joins) {
            o += ' ';
            join(j);
        }
    }
    // Comma-separated FROM entries, each with its own join chain.
    void from_list(const std::vector<TableWithJoins>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            table_with_joins(v[k]);
        }
    }
    // Checks whether the buffer ends in the word NOT. lookup_keyword tests the last three bytes,
    // and the byte before them must not be a word byte. Examples: "a AND NOT" ends with ' ' before
    // NOT and gives true; "knot" has 'k' before "not" and gives false. A buffer of exactly three
    // bytes has no byte before them, so only the keyword test decides.
    bool ends_with_word_not() const {
        std::string_view v(o);
        if (v.size() < 3 || lookup_keyword(v.substr(v.size() - 3)) != Keyword::NOT) return false;
        return v.size() == 3 || !is_word_byte(static_cast<unsigned char>(v[v.size() - 4]));
    }
    // Writes one select-list entry; each kind sets its own shape.
    void select_item(const SelectItem& i) {
        switch (i.kind) {
            case SelectItemKind::UnnamedExpr:
                expr(i.expr);
                break;
            case SelectItemKind::ExprWithAlias:
                expr(i.expr);
                // "NOT AS x" reads as NOT applied to a column named AS: an item
                // that ends in the word NOT got its alias written bare, and is
                // given it back the same way.
                o += ends_with_word_not() ? " " : " AS ";
                // The alias is written by ident(), so a quoted alias keeps its quotes.
                ident(i.alias);
                break;
            case SelectItemKind::ExprWithAliases:
                expr(i.expr);
                // A multi-name alias always takes parentheses: "expr AS (a, b)".
                o += " AS (";
                idents(i.aliases);
                o += ')';
                break;
            case SelectItemKind::Wildcard:
                o += '*';
                wildcard_options(i.options.get());
                break;
            case SelectItemKind::QualifiedWildcard:
                // The qualifier is a full dotted name, so "s.t.*" keeps both parts.
                name(i.qualifier);
                o += ".*";
                wildcard_options(i.options.get());
                break;
        }
    }
    void select_items(const std::vector<SelectItem>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            select_item(v[k]);
        }
    }
    // Writes one SELECT block. Clause order: optional leading FROM, then DISTINCT, TOP, AS
    // STRUCT/VALUE, items, FROM, WHERE, GROUP BY, HAVING, then WINDOW and QUALIFY in the order the
    // tree records.
    void select(const Select& s) {
        if (s.from_first) {
            o += "FROM ";
            from_list(s.from);
            // In FROM-first form, SELECT is written only when something follows it. Example: a
            // block with no items and no distinct renders as just "FROM t".
            if (!s.items.empty() || s.distinct != DistinctKind::None) o += " SELECT";
        } else {
            o += "SELECT";
        }
        if (s.distinct == DistinctKind::Distinct) o += " DISTINCT";
        if (s.distinct == DistinctKind::All) o += " ALL";
        // DISTINCT ON takes its expression list in parentheses: " DISTINCT ON (a, b)".
        if (s.distinct == DistinctKind::DistinctOn) {
            o += " DISTINCT ON (";
            exprs(s.distinct_on);
            o += ')';
        }
        if (s.top) {
            o += " TOP ";
            // TOP's quantity is parenthesised only when parens is set. PERCENT and WITH TIES
            // follow, for example " TOP (10) PERCENT WITH TIES".
            if (s.top->parens) o += '(';
            expr(*s.top->quantity);
            if (s.top->parens) o += ')';
            if (s.top->percent) o += " PERCENT";
            if (s.top->with_ties) o += " WITH TIES";
        }
        if (s.value_table_mode == ValueTableMode::AsStruct) o += " AS STRUCT";
        if (s.value_table_mode == ValueTableMode::AsValue) o += " AS VALUE";
        if (!s.items.empty()) {
            o += ' ';
            select_items(s.items);
        }
        // The trailing FROM is skipped in FROM-first form, since the list was already written at
        // the start.
        if (!s.from_first && !s.from.empty()) {
            o += " FROM ";
            from_list(s.from);
        }
        if (s.where) {
            o += " WHERE ";
            expr(*s.where);
        }
        if (s.group_by) {
            o += " GROUP BY ";
            // GROUP BY ALL replaces the expression list; without all, an empty list leaves "GROUP
            // BY " with nothing after it.
            if (s.group_by->all)
                o += "ALL";
            else
                exprs(s.group_by->exprs);
        }
        if (s.having) {
            o += " HAVING ";
            expr(*s.having);
        }
        // Each named window is written as "name AS (spec)", comma-separated.
        auto windows = [&] {
            if (s.windows.empty()) return;
            o += " WINDOW ";
            for (std::size_t k = 0; k < s.windows.size(); ++k) {
                if (k) o += ", ";
                ident(s.windows[k].name);
                o += " AS (";
                window_spec(s.windows[k].spec);
                o += ')';
            }
        };
        auto qualify = [&] {
            if (!s.qualify) return;
            o += " QUALIFY ";
            expr(*s.qualify);
        };
        // window_before_qualify chooses which of the two clauses comes first, so both orders
        // survive a round trip.
        if (s.window_before_qualify) {
            windows();
            qualify();
        } else {
            qualify();
            windows();
        }
    }
    // Guarded entry point for set expressions; both sides of a set operation go through it, so
    // deep UNION chains run under with_stack at each level.
    void set_expr(const SetExpr& s) {
        with_stack([&] { set_expr_inner(s); });
    }
    void set_expr_inner(const SetExpr& s) {
        std::visit(overloaded{
                       [&](const Box<Select>& sel) { select(*sel); },
                       [&](const SetOperation& op) {
                           set_expr(*op.left);
                           // Any operator other than Union, Except or Intersect is written as
                           // MINUS.
                           o += op.op == SetOperator::Union       ? " UNION"
                                : op.op == SetOperator::Except    ? " EXCEPT"
                                : op.op == SetOperator::Intersect ? " INTERSECT"
                                                                  : " MINUS";
                           o += quantifier_text(op.quantifier);
                           o += ' ';
                           set_expr(*op.right);
                       },
                       [&](const Values& v) {
                           // Each row is parenthesised, and ROW is written before every row when
                           // row_keyword is set, as in "VALUES ROW(1, 2), ROW(3, 4)".
                           o += "VALUES ";
                           for (std::size_t k = 0; k < v.rows.size(); ++k) {
                               if (k) o += ", ";
                               if (v.row_keyword) o += "ROW";
                               o += '(';
                               exprs(v.rows[k]);
                               o += ')';
                           }
                       },
                       [&](const Box<Query>& q) {
                           // A nested query operand is the only place this visitor adds
                           // parentheses.
                           o += '(';
                           query(*q);
                           o += ')';
                       },
                       [&](const TableRef& t) {
                           o += "TABLE ";
                           name(t.name);
                       },
                       [&](const Box<Statement>& st) { statement(*st); },
                       [&](const Box<PivotStatement>& p) {
                           // The unpivot form is "UNPIVOT src ON ... INTO NAME n VALUE v1, v2".
                           // The pivot form is "PIVOT src ON ..." with optional USING and GROUP BY
                           // parts.
                           o += p->unpivot ? "UNPIVOT " : "PIVOT ";
                           table_factor(p->source);
                           o += " ON ";
                           expr_aliases(p->on);
                           if (p->unpivot) {
                               o += " INTO NAME ";
                               ident(p->name);
                               o += " VALUE ";
                               idents(p->values);
                           } else {
                               if (!p->using_.empty()) {
                                   o += " USING ";
                                   expr_aliases(p->using_);
                               }
                               if (!p->group_by.empty()) {
                                   o += " GROUP BY ";
                                   exprs(p->group_by);
                               }
                           }
                       },
                   },
                   s.node);
    }
    // ORDER BY ALL accepts only Asc and Desc as its direction; any other value, including Using,
    // writes nothing. Nulls placement follows. Otherwise the items are written as usual.
    void order_by(const OrderBy& ob) {
        o += "ORDER BY ";
        if (ob.all) {
            o += "ALL";
            if (ob.all_direction == OrderDirection::Asc) o += " ASC";
            if (ob.all_direction == OrderDirection::Desc) o += " DESC";
            if (ob.all_nulls == NullsOrder::First) o += " NULLS FIRST";
            if (ob.all_nulls == NullsOrder::Last) o += " NULLS LAST";
        } else {
            order_items(ob.items);
        }
    }
    // Guarded entry point for queries; subqueries, CTE bodies, derived tables and INSERT sources
    // all recurse through it.
    void query(const Query& q) {
        with_stack([&] { query_inner(q); });
    }
    // Writes a full query in a fixed order: WITH, body, ORDER BY, LIMIT/OFFSET, FETCH, locks, pipe
    // operators, SETTINGS. Each part is optional and starts with its own space; the body is the
    // only part written without one.
    void query_inner(const Query& q) {
        if (q.with) {
            o += q.with->recursive ? "WITH RECURSIVE " : "WITH ";
            for (std::size_t k = 0; k < q.with->ctes.size(); ++k) {
                const Cte& c = q.with->ctes[k];
                if (k) o += ", ";
                ident(c.name);
                if (!c.columns.empty()) {
                    o += " (";
                    idents(c.columns);
                    o += ')';
                }
                o += " AS ";
                // materialized is tri-state. Absent writes nothing, true writes "MATERIALIZED "
                // and false writes "NOT MATERIALIZED ", all before the CTE's parenthesis.
                if (c.materialized) o += *c.materialized ? "MATERIALIZED " : "NOT MATERIALIZED ";
                o += '(';
                query(*c.query);
                o += ')';
            }
            // One space after the last CTE separates the WITH list from the body that follows.
            o += ' ';
        }
        // An absent body writes nothing, so the clauses that follow come straight after WITH or at
        // the start of the buffer.
        if (q.body) set_expr(*q.body);
        if (q.order_by) {
            o += ' ';
            order_by(*q.order_by);
        }
        if (q.limit) {
            const LimitClause& l = *q.limit;
            // LIMIT ALL takes priority over a limit expression. PERCENT is written only after an
            // expression.
            auto limit_part = [&] {
                if (l.limit_all)
                    o += " LIMIT ALL";
                else if (l.limit) {
                    o += " LIMIT ";
                    expr(*l.limit);
                    if (l.percent) o += " PERCENT";
                }
            };
            // ROW or ROWS is written after the offset value only when recorded; any other value
            // leaves it bare.
            auto offset_part = [&] {
                if (!l.offset) return;
                o += " OFFSET ";
                expr(l.offset->value);
                if (l.offset->rows == OffsetRows::Row) o += " ROW";
                if (l.offset->rows == OffsetRows::Rows) o += " ROWS";
            };
            // The comma form reads both the offset value and the limit, so it needs both set:
            // offset 5 and limit 10 give " LIMIT 5, 10". The other two forms write " LIMIT 10
            // OFFSET 5" or " OFFSET 5 LIMIT 10", depending on offset_first.
            if (l.comma_form) {
                o += " LIMIT ";
                expr(l.offset->value);
                o += ", ";
                expr(*l.limit);
            } else if (l.offset_first) {
                offset_part();
                limit_part();
            } else {
                limit_part();
                offset_part();
            }
        }
        if (q.fetch) {
            // The quantity is optional, and PERCENT is written only with one. Examples: "FETCH
            // FIRST ROWS ONLY" and "FETCH NEXT 5 PERCENT ROWS WITH TIES".
            o += q.fetch->next ? " FETCH NEXT " : " FETCH FIRST ";
            if (q.fetch->quantity) {
                expr(*q.fetch->quantity);
                o += ' ';
                if (q.fetch->percent) o += "PERCENT ";
            }
            o += q.fetch->with_ties ? "ROWS WITH TIES" : "ROWS ONLY";
        }
        // Each locking clause is written separately in tree order, so several can follow one
        // another.
        for (const auto& l : q.locks) {
            // Any strength other than Update is written as FOR SHARE.
            o += l.strength == LockStrength::Update ? " FOR UPDATE" : " FOR SHARE";
            if (!l.of.empty()) {
                o += " OF ";
                for (std::size_t k = 0; k < l.of.size(); ++k) {
                    if (k) o += ", ";
                    name(l.of[k]);
                }
            }
            if (l.wait == LockWait::NoWait) o += " NOWAIT";
            if (l.wait == LockWait::SkipLocked) o += " SKIP LOCKED";
        }
        // Each pipe operator is written after " |> ".
        for (const auto& p : q.pipes) {
            o += " |> ";
            // The exact keyword "JOIN" switches to writing the stored joins in place of the
            // keyword, since each join already begins with its own kind; continue skips the
            // generic parts below.
            if (p.keyword == "JOIN") {
                for (const auto& j : p.joins) {
                    join(j);
                }
                continue;
            }
            // The other pipe operators write their keyword and then their parts in a fixed order:
            // items, GROUP BY, order items (with no ORDER BY of their own), expression, OFFSET,
            // names, renames.
            o += p.keyword;
            if (!p.items.empty()) {
                o += ' ';
                select_items(p.items);
            }
            if (!p.group_by.empty()) {
                o += " GROUP BY ";
                exprs(p.group_by);
            }
            if (!p.order_by.empty()) {
                o += ' ';
                order_items(p.order_by);
            }
            if (p.expr) {
                o += ' ';
                expr(*p.expr);
            }
            if (p.offset) {
                o += " OFFSET ";
                expr(*p.offset);
            }
            if (!p.names.empty()) {
                o += ' ';
                idents(p.names);
            }
            for (std::size_t k = 0; k < p.renames.size(); ++k) {
                // The first rename gets one space after the keyword and later ones get ", ",
                // giving for example "RENAME a AS b, c AS d".
                o += k ? ", " : " ";
                ident(p.renames[k].from);
                o += " AS ";
                ident(p.renames[k].to);
            }
        }
        if (!q.settings.empty()) {
            // Each setting is written as "name = value", comma-separated, at the very end of the
            // query.
            o += " SETTINGS ";
            for (std::size_t k = 0; k < q.settings.size(); ++k) {
                if (k) o += ", ";
                ident(q.settings[k].name);
                o += " = ";
                expr(q.settings[k].value);
            }
        }
    }
    // Comma-separated SET assignments. A tuple assignment puts its targets in parentheses, as in
    // "(a, b) = (1, 2)"; otherwise it is "a = 1". Targets are dotted names.
    void assignments(const std::vector<Assignment>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            const Assignment& a = v[k];
            if (a.tuple) o += '(';
            for (std::size_t t = 0; t < a.targets.size(); ++t) {
                if (t) o += ", ";
                name(a.targets[t]);
            }
            if (a.tuple) o += ')';
            o += " = ";
            expr(a.value);
        }
    }
    // An empty list writes nothing. INSERT, UPDATE and DELETE all end with this clause.
    void returning(const std::vector<SelectItem>& r) {
        if (r.empty()) return;
        o += " RETURNING ";
        select_items(r);
    }
    // Always writes " OPTIONS (...)", even for an empty list; each caller checks for emptiness
    // before calling.
    void options(const std::vector<SqlOption>& v) {
        o += " OPTIONS (";
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) o += ", ";
            ident(v[k].name);
            o += " = ";
            expr(v[k].value);
        }
        o += ')';
    }
    // SHOW has three shapes. Variable writes the names separated by spaces, and Create writes
    // "CREATE object name" from the first name only, so that kind needs at least one name. Every
    // other kind writes its modifiers, the object, the filter before or after the IN parts, then
    // STARTS WITH, LIMIT and FROM.
    void show(const Show& sh) {
        o += "SHOW";
        if (sh.kind == ShowKind::Variable) {
            for (const auto& n : sh.names) {
                o += ' ';
                name(n);
            }
            return;
        }
        if (sh.kind == ShowKind::Create) {
            o += " CREATE ";
            o += sh.object;
            o += ' ';
            name(sh.names.front());
            return;
        }
        for (const auto& m : sh.modifiers) {
            o += ' ';
            o += m;
        }
        o += ' ';
        o += sh.object;
        // An empty filter_op means there is no filter. Otherwise the operator text and the filter
        // expression follow, for example " LIKE 'x%'".
        auto filter = [&] {
            if (sh.filter_op.empty()) return;
            o += ' ';
            o += sh.filter_op;
            o += ' ';
            expr(*sh.filter);
        };
        if (sh.filter_first) filter();
        // Each IN part is its keyword, an optional parent type and an optional dotted name,
        // separated by spaces.
        for (const auto& in : sh.in) {
            o += ' ';
            o += in.keyword;
            if (!in.parent_type.empty()) {
                o += ' ';
                o += in.parent_type;
            }
            if (in.name) {
                o += ' ';
                name(*in.name);
            }
        }
        if (!sh.filter_first) filter();
        if (sh.starts_with) {
            o += " STARTS WITH ";
            expr(*sh.starts_with);
        }
        if (sh.limit) {
            o += " LIMIT ";
            expr(*sh.limit);
        }
        if (sh.limit_from) {
            o += " FROM ";
            expr(*sh.limit_from);
        }
    }
    // A COPY endpoint is written in one of three ways. A table is its name with an optional column
    // list, and a query is wrapped in parentheses. Any other kind appends its stored text as it
    // is.
    void copy_endpoint(const CopyEndpoint& ep) {
        switch (ep.kind) {
            case CopyEndpointKind::Table:
                name(ep.table);
                if (!ep.columns.empty()) {
                    o += " (";
                    idents(ep.columns);
                    o += ')';
                }
                break;
            case CopyEndpointKind::Query:
                o += '(';
                query(*ep.query);
                o += ')';
                break;
            default:
                o += ep.text;
                break;
        }
    }
    // Writes one COPY option. A group option is written as "name = (...)" and recurses into its
    // members, which are separated by single spaces, not commas. A plain option uses " = " or a
    // bare space depending on equals. Example: fmt grouping type = csv gives "fmt = (type = csv)".
    // An option with neither a group nor a value is just its name.
    void copy_option(const CopyOption& opt) {
        ident(opt.name);
        if (opt.is_group) {
            o += " = (";
            for (std::size_t k = 0; k < opt.group.size(); ++k) {
                if (k) o += ' ';
                copy_option(opt.group[k]);
            }
            o += ')';
        } else if (opt.value) {
            o += opt.equals ? " = " : " ";
            expr(*opt.value);
        }
    }
    // Writes the target endpoint, then TO or FROM, then the other endpoint, an optional PARTITION
    // BY, and an optional WITH. Top-level options are comma-separated in parentheses when parens
    // is set, and otherwise each follows a single space.
    void copy(const Copy& c) {
        o += c.into ? "COPY INTO " : "COPY ";
        copy_endpoint(c.target);
        o += c.to ? " TO " : " FROM ";
        copy_endpoint(c.other);
        if (c.partition_by) {
            o += " PARTITION BY ";
            expr(*c.partition_by);
        }
        if (c.with) o += " WITH";
        if (c.parens) {
            o += " (";
            for (std::size_t k = 0; k < c.options.size(); ++k) {
                if (k) o += ", ";
                copy_option(c.options[k]);
            }
            o += ')';
        } else {
            for (const auto& opt : c.options) {
                o += ' ';
                copy_option(opt);
            }
        }
    }
    // Writes CREATE FUNCTION parts in a fixed order: OR REPLACE, modifier, SECURE, keyword, IF NOT
    // EXISTS, name, parameters, RETURNS, LANGUAGE, characteristics, properties, OPTIONS, then the
    // body.
    void create_function(const CreateFunction& f) {
        o += "CREATE ";
        if (f.or_replace) o += "OR REPLACE ";
        if (!f.modifier.empty()) {
            o += f.modifier;
            o += ' ';
        }
        if (f.secure) o += "SECURE ";
        o += f.keyword;
        o += ' ';
        if (f.if_not_exists) o += "IF NOT EXISTS ";
        name(f.name);
        o += '(';
        for (std::size_t k = 0; k < f.params.size(); ++k) {
            const FunctionParam& p = f.params[k];
            if (k) o += ", ";
            ident(p.name);
            if (p.type) {
                o += ' ';
                o += p.type->text;
            }
            if (p.default_value) {
                // A parameter default is introduced by DEFAULT when the parameter has a type and
                // by := when it does not, as in "x INT DEFAULT 1" versus "x := 1".
                o += p.type ? " DEFAULT " : " := ";
                expr(*p.default_value);
            }
        }
        o += ')';
        if (f.returns) {
            o += " RETURNS ";
            o += f.returns->text;
        }
        if (f.language) {
            o += " LANGUAGE ";
            ident(*f.language);
        }
        for (const auto& c : f.characteristics) {
            o += ' ';
            o += c;
        }
        for (const auto& p : f.properties) {
            o += ' ';
            ident(p.name);
            o += " = ";
            expr(p.value);
        }
        if (!f.options.empty()) options(f.options);
        // A table body is written as "AS TABLE query" and takes priority over an expression body.
        // An expression body uses RETURN or AS, following return_keyword.
        if (f.table_body) {
            o += " AS TABLE ";
            query(*f.table_body);
        } else if (f.body) {
            o += f.return_keyword ? " RETURN " : " AS ";
            expr(*f.body);
        }
    }
    // Guarded entry point for statements; EXPLAIN, blocks and statements nested inside set
    // expressions recurse through it.
    void statement(const Statement& s) {
        with_stack([&] { statement_inner(s); });
    }
    // Dispatches on the statement variant. Each branch writes its clauses in a fixed order, and
    // optional parts are skipped when absent.
    void statement_inner(const Statement& s) {
        std::visit(overloaded{
                       [&](const Query& q) { query(q); },
                       [&](const Insert& i) {
                           // INSERT parts come in this order: OR REPLACE/IGNORE, OVERWRITE, INTO,
                           // TABLE, name, alias, columns, DEFAULT VALUES, source query, RETURNING.
                           // A VALUES source arrives as a query body through set_expr.
                           o += "INSERT";
                           if (i.or_ == InsertOr::Replace) o += " OR REPLACE";
                           if (i.or_ == InsertOr::Ignore) o += " OR IGNORE";
                           if (i.overwrite) o += " OVERWRITE";
                           if (i.into) o += " INTO";
                           if (i.table_keyword) o += " TABLE";
                           o += ' ';
                           name(i.table);
                           if (i.alias) {
                               o += " AS ";
                               ident(i.alias->name);
                           }
                           if (!i.columns.empty()) {
                               o += " (";
                               idents(i.columns);
                               o += ')';
                           }
                           if (i.default_values) o += " DEFAULT VALUES";
                           if (i.source) {
                               o += ' ';
                               query(*i.source);
                           }
                           returning(i.returning);
                       },
                       [&](const Update& u) {
                           o += "UPDATE ";
                           // The update target is a full table-with-joins, so joins placed before
                           // SET keep their position.
                           table_with_joins(u.table);
                           o += " SET ";
                           assignments(u.assignments);
                           if (!u.from.empty()) {
                               o += " FROM ";
                               from_list(u.from);
                           }
                           if (u.where) {
                               o += " WHERE ";
                               expr(*u.where);
                           }
                           returning(u.returning);
                       },
                       [&](const Delete& d) {
                           // The FROM keyword is optional, but the table list is always written.
                           // USING, WHERE, ORDER BY, LIMIT and RETURNING follow in that order.
                           o += d.from_keyword ? "DELETE FROM " : "DELETE ";
                           from_list(d.from);
                           if (!d.using_.empty()) {
                               o += " USING ";
                               from_list(d.using_);
                           }
                           if (d.where) {
                               o += " WHERE ";
                               expr(*d.where);
                           }
                           if (!d.order_by.empty()) {
                               o += " ORDER BY ";
                               order_items(d.order_by);
                           }
                           if (d.limit) {
                               o += " LIMIT ";
                               expr(*d.limit);
                           }
                           returning(d.returning);
                       },
                       [&](const Merge& m) {
                           o += m.into ? "MERGE INTO " : "MERGE ";
                           table_factor(m.target);
                           o += " USING ";
                           table_factor(m.source);
                           o += " ON ";
                           expr(m.on);
                           // Each WHEN clause is written as its match phrase, an optional "AND
                           // predicate", then THEN and the action. The clauses keep their order in
                           // the tree.
                           for (const auto& c : m.clauses) {
                               switch (c.match) {
                                   case MergeMatch::Matched:
                                       o += " WHEN MATCHED";
                                       break;
                                   case MergeMatch::NotMatched:
                                       o += " WHEN NOT MATCHED";
                                       break;
                                   case MergeMatch::NotMatchedByTarget:
                                       o += " WHEN NOT MATCHED BY TARGET";
                                       break;
                                   case MergeMatch::NotMatchedBySource:
                                       o += " WHEN NOT MATCHED BY SOURCE";
                                       break;
                               }
                               if (c.predicate) {
                                   o += " AND ";
                                   expr(*c.predicate);
                               }
                               o += " THEN ";
                               switch (c.action) {
                                   case MergeActionKind::Update:
                                       o += "UPDATE SET ";
                                       assignments(c.assignments);
                                       break;
                                   case MergeActionKind::Delete:
                                       o += "DELETE";
                                       break;
                                   case MergeActionKind::InsertRow:
                                       o += "INSERT ROW";
                                       break;
                                   case MergeActionKind::InsertDefault:
                                       o += "INSERT DEFAULT VALUES";
                                       break;
                                   case MergeActionKind::Insert:
                                       o += "INSERT ";
                                       // An INSERT action with columns gives "INSERT (a, b) VALUES
                                       // (1, 2)"; without columns the VALUES list comes straight
                                       // after INSERT.
                                       if (!c.columns.empty()) {
                                           o += '(';
                                           idents(c.columns);
                                           o += ") ";
                                       }
                                       o += "VALUES (";
                                       exprs(c.values);
                                       o += ')';
                                       break;
                               }
                           }
                       },
                       [&](const CreateTable& c) {
                           o += "CREATE ";
                           if (c.or_replace) o += "OR REPLACE ";
                           if (!c.modifier.empty()) {
                               o += c.modifier;
                               o += ' ';
                           }
                           o += "TABLE ";
                           if (c.if_not_exists) o += "IF NOT EXISTS ";
                           name(c.name);
                           if (!c.columns.empty()) {
                               o += " (";
                               // Each column is written as its name, its type's stored text and an
                               // optional raw constraint text, separated by single spaces.
                               for (std::size_t k = 0; k < c.columns.size(); ++k) {
                                   if (k) o += ", ";
                                   ident(c.columns[k].name);
                                   o += ' ';
                                   o += c.columns[k].type.text;
                                   if (!c.columns[k].constraints.empty()) {
                                       o += ' ';
                                       o += c.columns[k].constraints;
                                   }
                               }
                               o += ')';
                           }
                           if (c.copy_grants) o += " COPY GRANTS";
                           if (!c.options.empty()) options(c.options);
                           if (c.partition_by) {
                               o += " PARTITION BY ";
                               expr(*c.partition_by);
                           }
                           if (!c.cluster_by.empty()) {
                               o += " CLUSTER BY ";
                               if (c.cluster_parens) o += '(';
                               exprs(c.cluster_by);
                               if (c.cluster_parens) o += ')';
                           }
                           if (c.like) {
                               // One field holds the source name for both forms, and clone decides
                               // between CLONE and LIKE.
                               o += c.clone ? " CLONE " : " LIKE ";
                               name(*c.like);
                           }
                           // A CREATE TABLE ... AS query comes last, after every table option.
                           if (c.query) {
                               o += " AS ";
                               query(*c.query);
                           }
                       },
                       [&](const CreateView& v) {
                           o += "CREATE ";
                           if (v.or_replace) o += "OR REPLACE ";
                           if (!v.modifier.empty()) {
                               o += v.modifier;
                               o += ' ';
                           }
                           if (v.secure) o += "SECURE ";
                           // Modifier, SECURE and MATERIALIZED are written in that order before
                           // VIEW. The query is always written after AS, so a view needs one.
                           if (v.materialized) o += "MATERIALIZED ";
                           o += "VIEW ";
                           if (v.if_not_exists) o += "IF NOT EXISTS ";
                           name(v.name);
                           if (!v.columns.empty()) {
                               o += " (";
                               idents(v.columns);
                               o += ')';
                           }
                           if (v.copy_grants) o += " COPY GRANTS";
                           if (!v.options.empty()) options(v.options);
                           o += " AS ";
                           query(*v.query);
                       },
                       [&](const Explain& e) {
                           // DESCRIBE and EXPLAIN share this branch. The inner statement is
                           // rendered through the guarded statement().
                           o += e.describe ? "DESCRIBE" : "EXPLAIN";
                           if (e.analyze) o += " ANALYZE";
                           if (e.verbose) o += " VERBOSE";
                           if (!e.format.empty()) {
                               o += ' ';
                               o += e.format;
                           }
                           o += ' ';
                           statement(*e.statement);
                       },
                       [&](const SetVariable& v) {
                           o += "SET ";
                           if (!v.scope.empty()) {
                               o += v.scope;
                               o += ' ';
                           }
                           // parens wraps both the names and the values, giving "SET (a, b) = (1,
                           // 2)"; without it the output is "SET a = 1".
                           if (v.parens) o += '(';
                           for (std::size_t k = 0; k < v.names.size(); ++k) {
                               if (k) o += ", ";
                               name(v.names[k]);
                           }
                           if (v.parens) o += ')';
                           o += " = ";
                           if (v.parens) o += '(';
                           exprs(v.values);
                           if (v.parens) o += ')';
                       },
                       [&](const AlterSession& a) {
                           o += "ALTER SESSION ";
                           // UNSET lists bare identifiers, while SET writes each option as "name =
                           // value" separated by spaces, with no commas.
                           if (a.unset) {
                               o += "UNSET ";
                               idents(a.names);
                           } else {
                               o += "SET";
                               for (const auto& opt : a.options) {
                                   o += ' ';
                                   ident(opt.name);
                                   o += " = ";
                                   expr(opt.value);
                               }
                           }
                       },
                       [&](const Use& u) {
                           o += "USE ";
                           if (!u.kind.empty()) {
                               o += u.kind;
                               o += ' ';
                           }
                           name(u.name);
                       },
                       [&](const Transaction& t) {
                           // Each kind writes one keyword, and any modifier text follows after a
                           // space, for example "START TRANSACTION".
                           switch (t.kind) {
                               case TransactionKind::Begin:
                                   o += "BEGIN";
                                   break;
                               case TransactionKind::Start:
                                   o += "START";
                                   break;
                               case TransactionKind::Commit:
                                   o += "COMMIT";
                                   break;
                               case TransactionKind::Rollback:
                                   o += "ROLLBACK";
                                   break;
                           }
                           if (!t.modifier.empty()) {
                               o += ' ';
                               o += t.modifier;
                           }
                       },
                       [&](const Block& b) {
                           // Every inner statement is followed by "; ", the last one included, so
                           // the output is "BEGIN s1; s2; END". An empty block gives "BEGIN END".
                           o += "BEGIN ";
                           for (const auto& st : b.statements) {
                               statement(st);
                               o += "; ";
                           }
                           o += "END";
                       },
                       [&](const Declare& d) {
                           o += "DECLARE ";
                           // Several names share one type and one default: "DECLARE a, b INT64
                           // DEFAULT 0".
                           idents(d.names);
                           if (d.type) {
                               o += ' ';
                               o += d.type->text;
                           }
                           if (d.default_value) {
                               o += " DEFAULT ";
                               expr(*d.default_value);
                           }
                       },
                       [&](const Drop& d) {
                           o += "DROP ";
                           // The object type and behavior are raw text around a comma-separated
                           // list of dotted names, as in "DROP TABLE IF EXISTS a, b CASCADE".
                           o += d.object_type;
                           if (d.if_exists) o += " IF EXISTS";
                           o += ' ';
                           for (std::size_t k = 0; k < d.names.size(); ++k) {
                               if (k) o += ", ";
                               name(d.names[k]);
                           }
                           if (!d.behavior.empty()) {
                               o += ' ';
                               o += d.behavior;
                           }
                       },
                       [&](const Truncate& t) {
                           o += "TRUNCATE ";
                           if (t.table_keyword) o += "TABLE ";
                           if (t.if_exists) o += "IF EXISTS ";
                           name(t.name);
                       },
                       [&](const Call& c) {
                           o += "CALL ";
                           // The call target is an expression, so its parentheses and arguments
                           // come from its own Function node.
                           expr(c.function);
                       },
                       [&](const Show& sh) { show(sh); },
                       [&](const Copy& c) { copy(c); },
                       [&](const CreateFunction& f) { create_function(f); },
                   },
                   s.node);
    }
};

// Shared driver for every entry point. It starts an empty local string, binds an R to it, runs the
// callback, and returns the string. Because of this, each to_sql call starts from an empty buffer
// and no state carries over between calls.
template <class F>
std::string render(F&& f) {
    std::string out;
    R r{out};
    f(r);
    return out;
}

}  // namespace

// Renders one statement through the guarded statement().
std::string to_sql(const Statement& s) {
    return render([&](R& r) { r.statement(s); });
}
// Statements are separated by "; " with no terminator after the last one; an empty vector gives an
// empty string.
std::string to_sql(const std::vector<Statement>& statements) {
    return render([&](R& r) {
        for (std::size_t k = 0; k < statements.size(); ++k) {
            if (k) r.o += "; ";
            r.statement(statements[k]);
        }
    });
}
// The remaining overloads render a sub-node on its own. Query, SetExpr, Expr and TableFactor go
// through their guarded wrappers. Select, SelectItem, Ident, ObjectName, OrderByItem, OrderBy and
// TableWithJoins call their methods directly, and only their children pass through with_stack.
std::string to_sql(const Query& q) {
    return render([&](R& r) { r.query(q); });
}
std::string to_sql(const SetExpr& s) {
    return render([&](R& r) { r.set_expr(s); });
}
std::string to_sql(const Select& s) {
    return render([&](R& r) { r.select(s); });
}
std::string to_sql(const SelectItem& i) {
    return render([&](R& r) { r.select_item(i); });
}
std::string to_sql(const Expr& e) {
    return render([&](R& r) { r.expr(e); });
}
std::string to_sql(const Ident& i) {
    return render([&](R& r) { r.ident(i); });
}
std::string to_sql(const ObjectName& n) {
    return render([&](R& r) { r.name(n); });
}
std::string to_sql(const OrderByItem& i) {
    return render([&](R& r) { r.order_item(i); });
}
std::string to_sql(const OrderBy& o) {
    return render([&](R& r) { r.order_by(o); });
}
std::string to_sql(const TableFactor& t) {
    return render([&](R& r) { r.table_factor(t); });
}
std::string to_sql(const TableWithJoins& t) {
    return render([&](R& r) { r.table_with_joins(t); });
}
// A data type is already held as text, so it is returned without an R.
std::string to_sql(const DataType& t) { return t.text; }

}  // namespace quarn::sql
