// CREATE TABLE as Snowflake reads it (its clauses in any order, dynamic and
// iceberg tables), external tables (`STORED AS`, `LOCATION`, ...), and the
// COMMENT other dialects write after a table's columns.
// Tests: tests/cpp/sql/create_snowflake_test.cpp.

#include <string>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/ddl/ddl_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/query/query_parse.hpp"

namespace quarn::sql::detail {

namespace {

using Name = TablePropertyName;

// Properties are kept in the order they are written. equals records whether `=` appeared, and
// defaults to true for the clauses that require it.
void add(CreateTable& c, Name name, std::string value, bool equals = true) {
    c.extras.properties.push_back(TableProperty{name, equals, std::move(value)});
}

// A single-quoted string, as written.
std::string quoted_string(Parser& p) {
    // Returns the string with its quotes. A double-quoted string or a word is rejected.
    if (!p.is(TokenKind::String) || p.peek().text[0] != '\'') p.expected_here("string literal");
    return std::string(p.next().text);
}

// `= value` of a property whose value is one of `words`; a value of no such
// word is reported at the property's name.
std::string one_word_of(Parser& p, std::size_t name_at,
                        std::initializer_list<std::string_view> words, std::string_view expected) {
    // The error for a wrong value points at the property name, at token name_at, not at the value.
    // A matched value is upper-cased, so `REFRESH_MODE = full` is stored as "FULL".
    p.expect(TokenKind::Eq, "=");
    for (std::string_view w : words)
        if (p.word_is(w)) return upper(p.next().text);
    p.expected(expected, p.token_at(name_at));
}

// `(name = 'value', ...)` of TAG.
std::vector<TableTag> parse_table_tags(Parser& p) {
    // At least one tag is required, and no trailing comma is allowed. A value may be a string or a
    // non-keyword word, taken as written.
    std::vector<TableTag> tags;
    p.expect(TokenKind::LParen, "(");
    do {
        TableTag t;
        t.name = parse_object_name(p);
        p.expect(TokenKind::Eq, "=");
        t.value = parse_literal_text(p);
        tags.push_back(std::move(t));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
    return tags;
}

// At ROW, AGGREGATION or TAG (after an optional WITH).
void parse_policy_or_tag(Parser& p, CreateTable& c, bool with) {
    // with records whether WITH came first. Callers reach this only when at_policy_or_tag holds,
    // so the final branch is at TAG.
    if (p.accept_word("ROW")) {
        p.expect_word("ACCESS");
        p.expect_word("POLICY");
        RowAccessPolicy r;
        r.with = with;
        r.policy = parse_object_name(p);
        p.expect_kw(Keyword::ON);
        // The policy's columns follow ON in parentheses.
        r.columns = parse_paren_ident_list(p);
        c.extras.row_access_policy = std::move(r);
    } else if (p.accept_word("AGGREGATION")) {
        p.expect_word("POLICY");
        c.extras.aggregation_policy = AggregationPolicy{with, parse_object_name(p)};
    } else {
        p.next();  // TAG
        c.extras.with_tag = with;
        c.extras.tags = parse_table_tags(p);
    }
}

bool at_policy_or_tag(const Parser& p) {
    return p.word_is("ROW") || p.word_is("AGGREGATION") || p.word_is("TAG");
}

// `= n`, a whole number.
std::string literal_int(Parser& p) {
    // Requires a Number token made only of digits. `1.5` or `1e3` fails with the u64 message. The
    // text is kept as written, so `007` stays "007".
    p.expect(TokenKind::Eq, "=");
    const Token& t = p.peek();
    if (t.kind != TokenKind::Number) p.expected_here("literal int");
    if (t.text.find_first_not_of("0123456789") != std::string::npos)
        p.fail_plain_here("Could not parse '" + std::string(t.text) +
                          "' as u64: invalid digit found in string");
    return std::string(p.next().text);
}

std::string literal_bool(Parser& p) {
    p.expect(TokenKind::Eq, "=");
    // The value is upper-cased, so `true` is stored as "TRUE".
    if (!p.word_is("TRUE") && !p.word_is("FALSE")) p.expected_here("TRUE or FALSE");
    return upper(p.next().text);
}

std::string equals_literal_text(Parser& p) {
    p.expect(TokenKind::Eq, "=");
    return parse_literal_text(p);
}

// One clause of Snowflake's CREATE TABLE at the cursor; false at a word that
// starts none (the end of the statement, or an error there).
bool snowflake_clause(Parser& p, CreateTable& c) {
    // Saved before anything is consumed, so one_word_of can report a bad value at the property's
    // name.
    const std::size_t at = p.position();
    // A parenthesised column list counts as one more clause, so it may appear among the others.
    if (p.is(TokenKind::LParen)) {
        parse_table_elements(p, c);
        return true;
    }
    // A quoted word or any non-word token starts no clause. In the loop, such a token means the
    // statement ends or the token is in error.
    if (!p.is_word() || p.peek().quote) return false;
    if (p.is_kw(Keyword::COPY)) {
        p.next();
        p.expect_word("GRANTS");
        c.copy_grants = true;
    } else if (p.accept_word("COMMENT")) {
        // The `=` is optional for COMMENT and is recorded.
        bool equals = p.accept(TokenKind::Eq);
        add(c, Name::Comment, quoted_string(p), equals);
    } else if (p.is_kw(Keyword::CLUSTER)) {
        p.next();
        p.expect_kw(Keyword::BY);
        p.expect(TokenKind::LParen, "(");
        // cluster_parens is set because the keys were written in parentheses. The keys are
        // appended to any read earlier.
        c.cluster_parens = true;
        std::vector<Expr> keys = parse_comma_exprs(p);
        for (Expr& e : keys) c.cluster_by.push_back(std::move(e));
        p.expect(TokenKind::RParen, ")");
    } else if (p.accept_word("ENABLE_SCHEMA_EVOLUTION")) {
        add(c, Name::EnableSchemaEvolution, literal_bool(p));
    } else if (p.accept_word("CHANGE_TRACKING")) {
        add(c, Name::ChangeTracking, literal_bool(p));
    } else if (p.accept_word("DATA_RETENTION_TIME_IN_DAYS")) {
        add(c, Name::DataRetentionTimeInDays, literal_int(p));
    } else if (p.accept_word("MAX_DATA_EXTENSION_TIME_IN_DAYS")) {
        add(c, Name::MaxDataExtensionTimeInDays, literal_int(p));
    } else if (p.accept_word("DEFAULT_DDL_COLLATION")) {
        add(c, Name::DefaultDdlCollation, equals_literal_text(p));
    } else if (p.is_kw(Keyword::WITH)) {
        p.next();
        // WITH here must introduce a policy or tag. Any other word after it is an error rather
        // than the end of the clauses.
        if (!at_policy_or_tag(p)) p.expected_here("one of AGGREGATION or TAG or ROW");
        parse_policy_or_tag(p, c, true);
    } else if (at_policy_or_tag(p)) {
        parse_policy_or_tag(p, c, false);
    } else if (p.is_kw(Keyword::ON) && p.word_is("COMMIT", 1)) {
        p.next();
        p.next();
        c.on_commit = parse_on_commit(p);
    } else if (p.accept_word("EXTERNAL_VOLUME")) {
        add(c, Name::ExternalVolume, equals_literal_text(p));
    } else if (p.accept_word("CATALOG")) {
        add(c, Name::Catalog, equals_literal_text(p));
    } else if (p.accept_word("BASE_LOCATION")) {
        add(c, Name::BaseLocation, equals_literal_text(p));
    } else if (p.accept_word("CATALOG_SYNC")) {
        add(c, Name::CatalogSync, equals_literal_text(p));
    } else if (p.accept_word("STORAGE_SERIALIZATION_POLICY")) {
        p.expect(TokenKind::Eq, "=");
        if (!p.word_is("COMPATIBLE") && !p.word_is("OPTIMIZED"))
            p.expected_here("storage_serialization_policy");
        add(c, Name::StorageSerializationPolicy, upper(p.next().text));
    } else if (p.accept_word("TARGET_LAG")) {
        add(c, Name::TargetLag, equals_literal_text(p));
    } else if (p.accept_word("WAREHOUSE")) {
        p.expect(TokenKind::Eq, "=");
        // The token is held before parsing so the stored value is its raw text, quotes included
        // for a string. The parsed name serves only to check and consume it.
        const Token& name = p.peek();
        parse_identifier_or_string(p);
        add(c, Name::Warehouse, std::string(name.text));
    } else if (p.accept_word("REFRESH_MODE")) {
        add(c, Name::RefreshMode,
            one_word_of(p, at, {"AUTO", "FULL", "INCREMENTAL"}, "AUTO, FULL or INCREMENTAL"));
    } else if (p.accept_word("INITIALIZE")) {
        add(c, Name::Initialize,
            one_word_of(p, at, {"ON_CREATE", "ON_SCHEDULE"}, "ON_CREATE or ON_SCHEDULE"));
    } else if (p.word_is("REQUIRE") && p.word_is("USER", 1)) {
        p.next();
        p.next();
        c.extras.require_user = true;
    } else if (p.accept_kw(Keyword::LIKE)) {
        // LIKE and CLONE both fill c.like, and clone tells which was written.
        c.clone = false;
        c.like = parse_object_name(p, true);
    } else if (p.accept_word("CLONE")) {
        c.clone = true;
        c.like = parse_object_name(p, true);
    } else {
        // Nothing was consumed, so the cursor is still where this call began.
        return false;
    }
    return true;
}

// An external table's `PARTITIONED BY (column type, ...)`.
void parse_partitioned_by(Parser& p, CreateTable& c) {
    // Both PARTITIONED and BY must be present before anything is consumed. Each partition column
    // is a full column definition.
    if (!p.word_is("PARTITIONED") || !p.is_kw(Keyword::BY, 1)) return;
    p.next();
    p.next();
    p.expect(TokenKind::LParen, "(");
    do {
        c.partitioned_by.push_back(parse_column_def(p));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
}

// Formats are compared after upper-casing, so `stored as parquet` is stored as "PARQUET".
constexpr std::string_view kFileFormats[] = {"TEXTFILE", "SEQUENCEFILE", "ORC",     "PARQUET",
                                             "AVRO",     "RCFILE",       "JSONFILE"};

// `STORED AS format | STORED AS INPUTFORMAT 'a' OUTPUTFORMAT 'b'` and
// `LOCATION 'path'`, each as often as written, in any order.
void parse_storage(Parser& p, CreateTable& c) {
    for (;;) {
        if (p.accept_word("STORED")) {
            p.expect_kw(Keyword::AS);
            if (p.accept_word("INPUTFORMAT")) {
                // The two class strings become one value, such as "INPUTFORMAT 'a' OUTPUTFORMAT
                // 'b'". Like the format name, it is stored without `=`.
                std::string value = "INPUTFORMAT " + parse_literal_text(p);
                p.expect_word("OUTPUTFORMAT");
                value += " OUTPUTFORMAT " + parse_literal_text(p);
                add(c, Name::StoredAs, std::move(value), false);
                continue;
            }
            if (!p.is_word() || p.peek().quote || !one_of(upper(p.peek().text), kFileFormats))
                p.expected_here("fileformat");
            add(c, Name::StoredAs, upper(p.next().text), false);
        } else if (p.accept_word("LOCATION")) {
            add(c, Name::Location, parse_literal_text(p), false);
        } else {
            return;
        }
    }
}

// Clauses are read in this order: IF NOT EXISTS, name, columns, PARTITIONED BY, storage,
// TBLPROPERTIES. Anything after them is left for the caller.
CreateTable parse_external_table(Parser& p, const StatementHead& head) {
    CreateTable c;
    c.or_replace = head.or_replace;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.kind = TableKind::External;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_object_name(p, true);
    if (p.is(TokenKind::LParen)) parse_table_elements(p, c);
    parse_partitioned_by(p, c);
    parse_storage(p, c);
    if (p.accept_word("TBLPROPERTIES")) {
        std::vector<SqlOption> properties;
        p.expect(TokenKind::LParen, "(");
        // Unlike DCPROPERTIES and TAG, an empty TBLPROPERTIES `()` is accepted here.
        if (!p.is(TokenKind::RParen)) {
            do {
                if (!properties.empty() && list_ends_after_comma(p)) break;
                SqlOption o;
                o.name = parse_identifier_or_string(p);
                p.expect(TokenKind::Eq, "=");
                o.value = parse_expr(p);
                properties.push_back(std::move(o));
            } while (p.accept(TokenKind::Comma));
        }
        p.expect(TokenKind::RParen, ")");
        c.extras.tblproperties = std::move(properties);
    }
    return c;
}

// A linear scan over the properties in the order they were written.
bool has_property(const CreateTable& c, Name name) {
    for (const TableProperty& property : c.extras.properties)
        if (property.name == name) return true;
    return false;
}

}  // namespace

CreateTable parse_snowflake_table(Parser& p, const StatementHead& head, TableKind kind) {
    CreateTable c;
    c.or_replace = head.or_replace;
    c.or_alter = head.or_alter;
    c.modifiers = head.modifiers;
    c.kind = kind;
    c.if_not_exists = parse_if_not_exists(p);
    c.name = parse_object_name(p, true);
    // Clauses are read in any order until AS, whose query must come last, or until a token starts
    // no clause.
    for (;;) {
        if (p.accept_kw(Keyword::AS)) {
            c.query = Box<Query>(parse_query(p));
            break;
        }
        if (!snowflake_clause(p, c)) {
            // A word that starts no clause ends nothing: the statement must end here.
            if (!p.at_eof() && !p.is(TokenKind::Semicolon)) p.expected_here("end of statement");
            break;
        }
    }
    // Checked after every clause is read, since BASE_LOCATION may appear anywhere among them.
    if (kind == TableKind::Iceberg && !has_property(c, Name::BaseLocation))
        p.fail_plain("BASE_LOCATION is required for ICEBERG tables");
    return c;
}

CreateTable parse_create_table_of_kind(Parser& p, const StatementHead& head) {
    // Any word other than EXTERNAL or DYNAMIC is taken to be ICEBERG.
    const bool external = p.word_is("EXTERNAL");
    const TableKind kind = external               ? TableKind::External
                           : p.word_is("DYNAMIC") ? TableKind::Dynamic
                                                  : TableKind::Iceberg;
    if (!external && !p.is_kw(Keyword::TABLE, 1)) {
        // No other object of these kinds: the statement is unknown from the
        // word after CREATE on.
        std::size_t head_words = (head.or_replace ? 2 : 0) + (head.or_alter ? 2 : 0);
        p.expected("an SQL statement", p.token_at(p.position() - head_words));
    }
    // Consumes EXTERNAL, DYNAMIC or ICEBERG. TABLE must come next in all three cases.
    p.next();
    p.expect_kw(Keyword::TABLE);
    if (external) return parse_external_table(p, head);
    return parse_snowflake_table(p, head, kind);
}

void parse_table_comments(Parser& p, TableExtras& extras) {
    // Any number of COMMENTs may follow, each appended as its own property. The message names the
    // token found, or EOF.
    while (p.accept_word("COMMENT")) {
        bool equals = p.accept(TokenKind::Eq);
        if (!p.is(TokenKind::String) || p.peek().text[0] != '\'')
            p.fail_plain("Expected: Token::SingleQuotedString, found: " +
                         std::string(p.at_eof() ? "EOF" : p.peek().text));
        extras.properties.push_back(
            TableProperty{TablePropertyName::Comment, equals, std::string(p.next().text)});
    }
}

}  // namespace quarn::sql::detail
