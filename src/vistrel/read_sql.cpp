#include "vistrel/read_sql.hpp"

#include <iterator>

#include "resolver/resolver.hpp"
#include "sql/parser.hpp"
#include "sql/visitor.hpp"
#include "text/text.hpp"

namespace quarn::vistrel {
namespace {

// Replaces every match of `pattern` (left to right, non-overlapping) with what
// `replace` appends for it; the text between matches is copied unchanged.
// Returns false, and leaves `out` alone, when nothing matches.
template <int Groups, class Replace>
bool replace_matches(std::string_view input, const re2::RE2& pattern, Replace replace,
                     std::string& out) {
    const re2::StringPiece text(input.data(), input.size());
    re2::StringPiece groups[Groups + 1];
    std::size_t pos = 0;
    bool matched = false;
    while (pos < input.size() &&
           pattern.Match(text, pos, input.size(), re2::RE2::UNANCHORED, groups, Groups + 1)) {
        if (!matched) {
            std::string copy;
            copy.reserve(input.size());
            out = std::move(copy);
            matched = true;
        }
        const std::size_t start = std::size_t(groups[0].data() - input.data());
        out.append(input.substr(pos, start - pos));
        replace(groups, out);
        // Neither pattern matches the empty text, so the walk always advances.
        pos = start + groups[0].size();
    }
    if (!matched) return false;
    if (pos < input.size()) out.append(input.substr(pos));
    return true;
}

// The SQL the parser sees: dbt calls become the names they point at, without a
// manifest, so that {{ ref('orders') }} reads as the table orders and
// {{ source('raw', 'orders') }} as raw.orders. A copy is made only when there
// is a call to resolve: `storage` holds it, and the result views `sql` or it.
std::string_view resolve_dbt_calls(std::string_view sql, std::string& storage) {
    std::string after_refs;
    const bool had_refs = replace_matches<1>(
        sql, resolver::ref_regex(),
        [](const re2::StringPiece* g, std::string& out) { out.append(g[1].data(), g[1].size()); },
        after_refs);
    const std::string_view text = had_refs ? std::string_view(after_refs) : sql;
    const bool had_sources = replace_matches<2>(
        text, resolver::source_regex(),
        [](const re2::StringPiece* g, std::string& out) {
            out.append(g[1].data(), g[1].size());
            out += '.';
            out.append(g[2].data(), g[2].size());
        },
        storage);
    if (had_sources) return storage;
    if (!had_refs) return sql;
    storage = std::move(after_refs);
    return storage;
}

}  // namespace

sql::Dialect sql_dialect(std::string_view dialect) { return sql::dialect_from_name(dialect); }

std::string sql_warning_text(std::string_view dialect, std::string_view parser_error) {
    constexpr std::string_view kPrefix = "sql parser error: ";
    while (parser_error.starts_with(kPrefix)) parser_error.remove_prefix(kPrefix.size());
    std::string warning = "SQL did not parse as ";
    warning += dialect;
    warning += ": ";
    warning += parser_error;
    warning +=
        ". The warehouse will report the error if it is one; the rows are treated as unordered.";
    return warning;
}

namespace {

// `VARCHAR(MAX)`, `NVARCHAR(max)`, `VARBINARY(MAX)` read as a call: the
// argument, if it is that length word.
const sql::Expr* max_length_argument(const sql::Function& f) {
    if (f.name.parts.size() != 1 || f.name.parts[0].quote || f.args.size() != 1 || f.args[0].name)
        return nullptr;
    const std::string type = text::to_lower(f.name.parts[0].value);
    if (type != "varchar" && type != "nvarchar" && type != "varbinary") return nullptr;
    const sql::Ident* word = f.args[0].value.as<sql::Ident>();
    if (!word || word->quote || text::to_lower(word->value) != "max") return nullptr;
    return &f.args[0].value;
}

}  // namespace

sql::VisitControl ColumnCollector::pre_expr(const sql::Expr& expr) {
    if (&expr == length_word_) return sql::VisitControl::Continue;
    if (const auto* call = expr.as<sql::Function>()) {
        length_word_ = max_length_argument(*call);
    } else if (const auto* ident = expr.as<sql::Ident>()) {
        columns.insert(text::to_lower(ident->value));
    } else if (const auto* compound = expr.as<sql::CompoundIdentifier>()) {
        // Only the last name: the table, schema, alias or outer field before it
        // is not a column.
        if (!compound->parts.empty()) columns.insert(text::to_lower(compound->parts.back().value));
    }
    return sql::VisitControl::Continue;
}

sql::VisitControl ColumnCollector::pre_query(const sql::Query& query) {
    // Only a query whose body is a plain SELECT is tested: the bare operands of
    // a set operation are not queries, while parenthesised ones are reached as
    // queries of their own.
    if (const sql::Select* select = query.select(); select && select->has_wildcard_item()) {
        selects_star = true;
    }
    return sql::VisitControl::Continue;
}

SqlFacts read_sql(std::string_view sql, std::string_view dialect) {
    SqlFacts facts;
    std::string storage;
    const std::string_view resolved = resolve_dbt_calls(sql, storage);
    auto statements = sql::parse_sql(resolved, sql_dialect(dialect));
    if (!statements) {
        facts.sql_warning = sql_warning_text(dialect, statements.error().text());
        return facts;
    }

    for (const sql::Statement& statement : *statements) {
        // Only a top-level query statement's own ORDER BY (a list or ALL)
        // orders the rows the chart gets.
        if (const sql::Query* query = statement.query(); query && query->has_order_by()) {
            facts.has_order_by = true;
        }
    }

    // Each statement of the list is walked once: the statements nested in it
    // (behind EXPLAIN, in blocks, as query bodies) are part of its walk, and
    // walking them again on their own could add nothing, since the collector
    // only grows.
    ColumnCollector collector;
    for (const sql::Statement& statement : *statements) sql::visit(statement, collector);

    facts.sql_columns.assign(std::make_move_iterator(collector.columns.begin()),
                             std::make_move_iterator(collector.columns.end()));
    facts.sql_selects_star = collector.selects_star;
    return facts;
}

}  // namespace quarn::vistrel
