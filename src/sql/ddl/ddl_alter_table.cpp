// ALTER [ICEBERG|DYNAMIC|EXTERNAL] TABLE and its actions, the column
// definition they add and the table constraints ADD reads.
// Tests: tests/cpp/sql/alter_test.cpp.

#include <string_view>

#include "sql/ddl/ddl_alter_parse.hpp"
#include "sql/expr/expr_parse.hpp"
#include "sql/render.hpp"

namespace quarn::sql::detail {

namespace {

// Text of the error parse_action raises when no action word matches the current token.
constexpr std::string_view kActions =
    "ADD, RENAME, PARTITION, SWAP, DROP, REPLICA IDENTITY, SET, or SET TBLPROPERTIES after ALTER "
    "TABLE";

// True when the current word is a and the word after it is b; nothing is consumed, so callers step
// past both themselves.
bool words_are(const Parser& p, std::string_view a, std::string_view b) {
    return p.word_is(a) && p.word_is(b, 1);
}

// `FIRST` / `AFTER c` after a column definition, where the dialect reads them.
void parse_column_position(Parser& p, AlterTableAction& a) {
    // Without the MySQL column forms FIRST and AFTER are left unread and position stays None, so
    // the action ends and the caller sees them as the next token.
    if (!p.features().mysql_column_forms) return;
    if (p.accept_word("FIRST")) {
        a.position = ColumnPosition::First;
    } else if (p.accept_word("AFTER")) {
        a.position = ColumnPosition::After;
        // AFTER's column is appended after whatever names the action already holds, so CHANGE old
        // ... AFTER c leaves names as [old, c].
        a.names.push_back(parse_identifier(p));
    }
}

// `(expr, ...)`: the columns of a primary key or unique constraint.
// The key columns of a constraint: `(expr [opclass] [ASC|DESC] [NULLS FIRST|LAST], ...)`;
// what follows each expression is kept as normalised text beside it.
void parse_index_columns(Parser& p, TableConstraint& c) {
    // Errors unless an opening parenthesis starts the list; it is consumed on the next line.
    if (!p.is(TokenKind::LParen)) p.expected_here("a list of columns in parentheses");
    p.next();
    do {
        c.columns.push_back(parse_expr(p));
        std::string after;
        // A word that is not an ordering word is read as an operator class name; for example (a
        // text_ops DESC NULLS LAST) keeps column a with the text of text_ops as to_sql renders it,
        // then DESC, then NULLS LAST, joined by single spaces.
        if (p.is_word() && !p.word_is("ASC") && !p.word_is("DESC") && !p.word_is("NULLS"))
            after = to_sql(parse_object_name(p));
        if (p.word_is("ASC") || p.word_is("DESC")) {
            if (!after.empty()) after += ' ';
            after += upper(p.next().text);
        }
        // NULLS is taken only with FIRST or LAST after it; a bare NULLS stays unread and the
        // closing parenthesis check then fails.
        if (p.word_is("NULLS") && (p.word_is("FIRST", 1) || p.word_is("LAST", 1))) {
            p.next();
            if (!after.empty()) after += ' ';
            after += "NULLS " + upper(p.next().text);
        }
        // One entry is pushed per column, empty when nothing followed it, so column_options lines
        // up index by index with columns.
        c.column_options.push_back(std::move(after));
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RParen, ")");
}

// What may follow a constraint: referential actions and characteristics,
// kept as the words written.
void parse_constraint_tail(Parser& p, TableConstraint& c) {
    for (;;) {
        // Marks where this clause begins; once it is read, every token from here on is stored,
        // upper-cased, as its own characteristic.
        std::size_t start = p.position();
        // ON is matched as a keyword and DELETE or UPDATE as a word; both are consumed before the
        // referential action is read.
        if (p.is_kw(Keyword::ON) && (p.word_is("DELETE", 1) || p.word_is("UPDATE", 1))) {
            p.next();
            p.next();
            // The two-word actions are tried before CASCADE and RESTRICT; any other word after ON
            // DELETE or ON UPDATE is an error.
            if (words_are(p, "SET", "NULL") || words_are(p, "SET", "DEFAULT") ||
                words_are(p, "NO", "ACTION")) {
                p.next();
                p.next();
            } else if (!p.accept_word("CASCADE") && !p.accept_word("RESTRICT")) {
                p.expected_here("one of RESTRICT, CASCADE, SET NULL, NO ACTION, SET DEFAULT");
            }
        } else if (words_are(p, "NOT", "DEFERRABLE") || words_are(p, "NOT", "ENFORCED") ||
                   words_are(p, "INITIALLY", "DEFERRED") ||
                   words_are(p, "INITIALLY", "IMMEDIATE")) {
            p.next();
            p.next();
        } else if (p.word_is("DEFERRABLE") || p.word_is("ENFORCED")) {
            p.next();
        } else {
            // Stops at the first token that starts no known clause and leaves it to the caller;
            // clauses may repeat and come in any order.
            return;
        }
        // Example: ON DELETE SET NULL NOT ENFORCED takes two passes and stores ON, DELETE, SET,
        // NULL, NOT, ENFORCED as six separate identifiers.
        for (std::size_t k = start; k < p.position(); ++k)
            c.characteristics.push_back(Ident{upper(p.token_at(k).text), 0, SourcePos{}});
    }
}

// The column options after a column's type, checked as the grammar reads them;
// the expressions of DEFAULT and CHECK onto `exprs`.
void parse_column_options(Parser& p, std::vector<Expr>& exprs) {
    // Options are only checked and stepped over here, in any order and any number; only the
    // DEFAULT and CHECK expressions are kept, appended to exprs in written order. Returns at the
    // first token no option matches.
    for (;;) {
        if (p.word_is("CONSTRAINT")) {
            p.next();
            parse_identifier(p);
        } else if (words_are(p, "NOT", "NULL") || words_are(p, "PRIMARY", "KEY")) {
            p.next();
            p.next();
        } else if (p.word_is("NULL") || p.word_is("AUTO_INCREMENT") || p.word_is("AUTOINCREMENT")) {
            p.next();
        } else if (p.word_is("UNIQUE")) {
            p.next();
            p.accept_word("KEY");
        } else if (p.word_is("DEFAULT")) {
            p.next();
            exprs.push_back(parse_expr(p));
        } else if (p.word_is("CHECK")) {
            p.next();
            p.expect(TokenKind::LParen, "(");
            exprs.push_back(parse_expr(p));
            p.expect(TokenKind::RParen, ")");
        } else if (p.word_is("REFERENCES")) {
            p.next();
            parse_object_name(p, true);
            if (p.is(TokenKind::LParen)) parse_paren_ident_list(p);
            // The referential actions after REFERENCES go into a throwaway constraint only so
            // their tokens are consumed; the caller keeps them through the words of the
            // definition.
            TableConstraint ignored;
            parse_constraint_tail(p, ignored);
        } else if (p.word_is("COMMENT")) {
            p.next();
            parse_literal_string(p);
        } else if (p.is_kw(Keyword::COLLATE)) {
            p.next();
            parse_object_name(p);
        } else {
            return;
        }
    }
}

// A word of a closed set, kept upper-cased.
Ident keyword_word(Parser& p) { return Ident{upper(p.next().text), 0, SourcePos{}}; }

bool row_level_security_at(const Parser& p, std::size_t off) {
    return p.word_is("ROW", off) && p.word_is("LEVEL", off + 1) && p.word_is("SECURITY", off + 2);
}

// ENABLE / DISABLE of row level security, a trigger or a rule.
void parse_switch(Parser& p, AlterTableAction& a) {
    // ENABLE has six letters and DISABLE seven, so the length of the consumed word tells which one
    // was written.
    const bool enable = p.next().text.size() == 6;
    a.op = enable ? AlterTableOp::Enable : AlterTableOp::Disable;
    if (row_level_security_at(p, 0)) {
        p.next();
        p.next();
        p.next();
        // Row level security is stored as a single name and nothing more is read for the action.
        a.names = {Ident{"ROW LEVEL SECURITY", 0, SourcePos{}}};
        return;
    }
    // ALWAYS and REPLICA are read only after ENABLE; after DISABLE they fail the TRIGGER/RULE
    // check. ENABLE REPLICA TRIGGER t gives names [REPLICA, TRIGGER, t]; DISABLE RULE r gives
    // [RULE, r].
    if (enable && (p.word_is("ALWAYS") || p.word_is("REPLICA"))) a.names.push_back(keyword_word(p));
    if (!p.word_is("TRIGGER") && !p.word_is("RULE"))
        p.expected_here(enable
                            ? "ALWAYS, REPLICA, ROW LEVEL SECURITY, RULE, or TRIGGER after ENABLE"
                            : "ROW LEVEL SECURITY, RULE, or TRIGGER after DISABLE");
    a.names.push_back(keyword_word(p));
    a.names.push_back(parse_identifier(p));
}

void parse_alter_column(Parser& p, AlterTableAction& a) {
    a.op = AlterTableOp::AlterColumn;
    a.keyword = p.accept_word("COLUMN");
    a.names.push_back(parse_identifier(p));
    // NULL is looked for two words ahead, so SET NOT NULL is told apart from SET DEFAULT and SET
    // DATA TYPE before anything is consumed.
    if (words_are(p, "SET", "NOT") && p.word_is("NULL", 2)) {
        a.column_op = AlterColumnOp::SetNotNull;
        p.next();
        p.next();
        p.next();
    } else if (words_are(p, "DROP", "NOT") && p.word_is("NULL", 2)) {
        a.column_op = AlterColumnOp::DropNotNull;
        p.next();
        p.next();
        p.next();
    } else if (words_are(p, "SET", "DEFAULT")) {
        a.column_op = AlterColumnOp::SetDefault;
        p.next();
        p.next();
        a.value = Box<Expr>(parse_expr(p));
    } else if (words_are(p, "DROP", "DEFAULT")) {
        a.column_op = AlterColumnOp::DropDefault;
        p.next();
        p.next();
    } else if (words_are(p, "SET", "DATA") && p.word_is("TYPE", 2)) {
        a.column_op = AlterColumnOp::SetDataType;
        p.next();
        p.next();
        p.next();
        a.type = parse_data_type(p);
    } else if (p.accept_word("TYPE")) {
        a.column_op = AlterColumnOp::SetDataType;
        a.type = parse_data_type(p);
    } else {
        p.expected_here("SET/DROP NOT NULL, SET DEFAULT, or SET DATA TYPE after ALTER COLUMN");
    }
}

void parse_drop_action(Parser& p, AlterTableAction& a) {
    // The forms with a fixed leading word are tried first; any other word falls through to a
    // column drop and is read as the column's name.
    if (p.accept_word("CONSTRAINT")) {
        a.op = AlterTableOp::DropConstraint;
        a.if_exists = accept_if_exists(p);
        a.names.push_back(parse_identifier(p));
        a.behavior = parse_drop_behavior(p);
    } else if (words_are(p, "PRIMARY", "KEY")) {
        p.next();
        p.next();
        a.op = AlterTableOp::DropPrimaryKey;
        // DROP PRIMARY KEY names no constraint, so names stays empty.
        a.behavior = parse_drop_behavior(p);
    } else if (words_are(p, "FOREIGN", "KEY")) {
        p.next();
        p.next();
        a.op = AlterTableOp::DropForeignKey;
        a.names.push_back(parse_identifier(p));
        a.behavior = parse_drop_behavior(p);
    } else if (p.accept_word("INDEX")) {
        a.op = AlterTableOp::DropIndex;
        a.names.push_back(parse_identifier(p));
    } else if (words_are(p, "CLUSTERING", "KEY")) {
        p.next();
        p.next();
        a.op = AlterTableOp::DropClusteringKey;
    } else {
        a.op = AlterTableOp::DropColumn;
        a.keyword = p.accept_word("COLUMN");
        a.if_exists = accept_if_exists(p);
        a.names.push_back(parse_identifier(p));
        // Snowflake drops a list of columns in one action.
        if (p.features().snowflake_alter_table)
            while (p.accept(TokenKind::Comma)) a.names.push_back(parse_identifier(p));
        // CASCADE or RESTRICT is read once, after the whole column list.
        a.behavior = parse_drop_behavior(p);
    }
}

AlterTableAction parse_action(Parser& p) {
    AlterTableAction a;
    if (p.accept_word("ADD")) {
        // ADD peeks at the next word without consuming it: a constraint's starting word sends it
        // to parse_table_constraint, which reads CONSTRAINT and the kind itself; any other word
        // begins a column definition.
        if (p.word_is("CONSTRAINT") || p.word_is("PRIMARY") || p.word_is("UNIQUE") ||
            p.word_is("FOREIGN") || p.word_is("CHECK")) {
            a.op = AlterTableOp::AddConstraint;
            a.constraint = parse_table_constraint(p);
            // NOT VALID is looked for only after a constraint, never after a column.
            if (words_are(p, "NOT", "VALID")) {
                p.next();
                p.next();
                a.not_valid = true;
            }
        } else {
            a.op = AlterTableOp::AddColumn;
            a.keyword = p.accept_word("COLUMN");
            // Snowflake reads IF NOT EXISTS only without COLUMN, and keeps nothing of it.
            if (!p.features().snowflake_alter_table)
                a.if_exists = accept_if_not_exists(p);
            else if (!a.keyword)
                accept_if_not_exists(p);
            // The column's DEFAULT and CHECK expressions are appended to the action's exprs.
            a.column = parse_alter_column_def(p, a.exprs);
            parse_column_position(p, a);
        }
    } else if (p.accept_word("RENAME")) {
        if (p.word_is("TO") || p.is_kw(Keyword::AS)) {
            a.op = AlterTableOp::RenameTable;
            // keyword records AS, so RENAME TO leaves it false and RENAME AS sets it.
            a.keyword = p.next().keyword == Keyword::AS;
            a.target = parse_object_name(p, true);
        } else {
            a.op = AlterTableOp::RenameColumn;
            a.keyword = p.accept_word("COLUMN");
            // names holds the old column name, then the new one.
            a.names.push_back(parse_identifier(p));
            p.expect_word("TO");
            a.names.push_back(parse_identifier(p));
        }
    } else if (p.accept_word("DROP")) {
        parse_drop_action(p, a);
    } else if (p.is_kw(Keyword::ALTER)) {
        p.next();
        parse_alter_column(p, a);
    } else if (p.accept_word("CHANGE")) {
        a.op = AlterTableOp::ChangeColumn;
        a.keyword = p.accept_word("COLUMN");
        a.names.push_back(parse_identifier(p));
        a.column = parse_alter_column_def(p, a.exprs);
        parse_column_position(p, a);
    } else if (p.accept_word("MODIFY")) {
        a.op = AlterTableOp::ModifyColumn;
        a.keyword = p.accept_word("COLUMN");
        a.column = parse_alter_column_def(p, a.exprs);
        parse_column_position(p, a);
    } else if (p.accept_word("SWAP")) {
        p.expect_word("WITH");
        a.op = AlterTableOp::SwapWith;
        a.target = parse_object_name(p, true);
    } else if (p.features().postgres_table_forms && words_are(p, "OWNER", "TO")) {
        p.next();
        p.next();
        a.op = AlterTableOp::OwnerTo;
        // The owner is one identifier, wrapped as a one-part object name.
        a.target = ObjectName{{parse_identifier(p)}};
    } else if (p.is_kw(Keyword::CLUSTER) && p.is_kw(Keyword::BY, 1)) {
        p.next();
        p.next();
        a.op = AlterTableOp::ClusterBy;
        p.expect(TokenKind::LParen, "(");
        a.exprs = parse_comma_exprs(p);
        p.expect(TokenKind::RParen, ")");
    } else if (words_are(p, "SUSPEND", "RECLUSTER")) {
        p.next();
        p.next();
        a.op = AlterTableOp::SuspendRecluster;
    } else if (words_are(p, "RESUME", "RECLUSTER")) {
        p.next();
        p.next();
        a.op = AlterTableOp::ResumeRecluster;
    } else if (p.accept_word("SET")) {
        // With or without TBLPROPERTIES the same parenthesised option list follows.
        if (p.accept_word("TBLPROPERTIES")) {
            a.op = AlterTableOp::SetTblProperties;
        } else {
            a.op = AlterTableOp::SetOptions;
        }
        a.options = parse_paren_options(p);
    } else if (p.word_is("ENABLE") || p.word_is("DISABLE")) {
        parse_switch(p, a);
    } else if ((p.word_is("FORCE") && row_level_security_at(p, 1)) ||
               (words_are(p, "NO", "FORCE") && row_level_security_at(p, 2))) {
        // Matches both FORCE ROW LEVEL SECURITY and NO FORCE ROW LEVEL SECURITY; the keyword flag
        // records NO, after which exactly four words are skipped.
        a.op = AlterTableOp::ForceRowSecurity;
        a.keyword = p.accept_word("NO");
        for (int k = 0; k < 4; ++k) p.next();  // FORCE ROW LEVEL SECURITY
    } else if (words_are(p, "REPLICA", "IDENTITY")) {
        p.next();
        p.next();
        a.op = AlterTableOp::ReplicaIdentity;
        // FULL, NOTHING or DEFAULT is kept upper-cased as the only name; USING INDEX instead sets
        // keyword and keeps the index name.
        if (p.word_is("FULL") || p.word_is("NOTHING") || p.word_is("DEFAULT")) {
            a.names.push_back(keyword_word(p));
        } else if (p.is_kw(Keyword::USING) && p.word_is("INDEX", 1)) {
            p.next();
            p.next();
            a.keyword = true;
            a.names.push_back(parse_identifier(p));
        } else {
            p.expected_here(
                "NOTHING, FULL, DEFAULT, or USING INDEX index_name after REPLICA IDENTITY");
        }
    } else if (p.word_is("ALGORITHM") || p.word_is("LOCK")) {
        // ALGORITHM has nine letters and LOCK four, so the length of the consumed word picks the
        // op.
        const bool algorithm = p.next().text.size() == 9;
        a.op = algorithm ? AlterTableOp::Algorithm : AlterTableOp::Lock;
        a.keyword = p.accept(TokenKind::Eq);
        const bool known = algorithm ? (p.word_is("DEFAULT") || p.word_is("INSTANT") ||
                                        p.word_is("INPLACE") || p.word_is("COPY"))
                                     : (p.word_is("DEFAULT") || p.word_is("NONE") ||
                                        p.word_is("SHARED") || p.word_is("EXCLUSIVE"));
        // The value is checked before it is consumed, so the error is reported at the unknown
        // word.
        if (!known)
            p.expected_here(algorithm ? "DEFAULT, INSTANT, INPLACE, or COPY after ALGORITHM [=]"
                                      : "DEFAULT, EXCLUSIVE, NONE or SHARED after LOCK [=]");
        a.names.push_back(keyword_word(p));
    } else if (p.accept_word("AUTO_INCREMENT")) {
        a.op = AlterTableOp::AutoIncrement;
        a.keyword = p.accept(TokenKind::Eq);
        // Only a number token is taken as the value; a word or an expression is an error.
        if (!p.is(TokenKind::Number)) p.expected_here("literal number");
        a.value = Box<Expr>(make_expr(literal_of(p.next())));
    } else if (words_are(p, "VALIDATE", "CONSTRAINT")) {
        p.next();
        p.next();
        a.op = AlterTableOp::ValidateConstraint;
        a.names.push_back(parse_identifier(p));
    } else {
        p.expected_here(kActions);
    }
    return a;
}

// Snowflake's dynamic and external tables have actions of their own.
void parse_snowflake_table_action(Parser& p, AlterTable& t) {
    AlterTableAction a;
    // Dynamic and external tables take exactly one action and no comma list; only op is set, plus
    // the optional path of an external REFRESH.
    if (t.kind == AlterTableKind::Dynamic) {
        if (p.accept_word("REFRESH"))
            a.op = AlterTableOp::Refresh;
        else if (p.accept_word("SUSPEND"))
            a.op = AlterTableOp::Suspend;
        else if (p.accept_word("RESUME"))
            a.op = AlterTableOp::Resume;
        else
            p.expected_here("REFRESH, SUSPEND, or RESUME after ALTER DYNAMIC TABLE");
    } else {
        if (!p.accept_word("REFRESH")) p.expected_here("REFRESH after ALTER EXTERNAL TABLE");
        a.op = AlterTableOp::Refresh;
        // The path is optional: without a string token value stays empty.
        if (p.is(TokenKind::String)) a.value = Box<Expr>(make_expr(literal_of(p.next())));
    }
    t.actions.push_back(std::move(a));
}

}  // namespace

// Reads name, type and options; the options are kept as the words from after the type up to where
// they end, while their DEFAULT and CHECK expressions go onto exprs, which callers pass as the
// action's exprs.
ColumnDef parse_alter_column_def(Parser& p, std::vector<Expr>& exprs) {
    ColumnDef cd;
    cd.name = parse_identifier(p);
    cd.type = parse_data_type(p);
    // start is taken after the type so the type's own tokens are not kept among the constraint
    // words.
    std::size_t start = p.position();
    parse_column_options(p, exprs);
    cd.constraints = words_since(p, start);
    return cd;
}

TableConstraint parse_table_constraint(Parser& p) {
    TableConstraint c;
    // The constraint name is optional and comes first; a kind word must follow it.
    if (p.accept_word("CONSTRAINT")) c.name = parse_identifier(p);
    if (p.accept_word("PRIMARY")) {
        p.expect_word("KEY");
        c.kind = ConstraintKind::PrimaryKey;
        parse_index_columns(p, c);
    } else if (p.accept_word("UNIQUE")) {
        c.kind = ConstraintKind::Unique;
        if (p.word_is("KEY") || p.word_is("INDEX")) {
            // Only MySQL writes UNIQUE KEY / UNIQUE INDEX.
            if (!p.features().mysql_column_forms) {
                p.next();
                p.expected_here("`index_name` or `(column_name [, ...])`");
            }
            p.next();
        }
        // An index name is read only when a word rather than a parenthesis follows, as in UNIQUE
        // ix (a).
        if (!p.is(TokenKind::LParen) && p.is_word()) c.index_name = parse_identifier(p);
        parse_index_columns(p, c);
    } else if (p.accept_word("FOREIGN")) {
        p.expect_word("KEY");
        c.kind = ConstraintKind::ForeignKey;
        // Foreign key columns are plain identifiers, each wrapped as an expression; no per-column
        // options are kept, so column_options stays empty for this kind.
        for (Ident& column : parse_paren_ident_list(p))
            c.columns.push_back(make_expr(std::move(column)));
        p.expect_word("REFERENCES");
        c.references = parse_object_name(p, true);
        if (p.is(TokenKind::LParen)) c.referenced_columns = parse_paren_ident_list(p);
    } else if (p.accept_word("CHECK")) {
        c.kind = ConstraintKind::Check;
        p.expect(TokenKind::LParen, "(");
        c.check = Box<Expr>(parse_expr(p));
        p.expect(TokenKind::RParen, ")");
    } else {
        p.expected_here("PRIMARY, UNIQUE, FOREIGN, or CHECK");
    }
    // Every kind, CHECK included, may be followed by referential actions and characteristics.
    parse_constraint_tail(p, c);
    return c;
}

AlterTable parse_alter_table(Parser& p) {
    AlterTable t;
    // At most one kind prefix is read; without one the kind stays Table.
    if (p.accept_word("ICEBERG")) {
        t.kind = AlterTableKind::Iceberg;
    } else if (p.accept_word("DYNAMIC")) {
        t.kind = AlterTableKind::Dynamic;
    } else if (p.accept_word("EXTERNAL")) {
        t.kind = AlterTableKind::External;
    }
    p.expect_word("TABLE");
    // Dynamic and external tables take the short path: IF EXISTS only for external ones, no ONLY
    // or ON CLUSTER, and a single action.
    if (t.kind == AlterTableKind::Dynamic || t.kind == AlterTableKind::External) {
        if (t.kind == AlterTableKind::External) t.if_exists = accept_if_exists(p);
        t.name = parse_object_name(p, true);
        parse_snowflake_table_action(p, t);
        return t;
    }
    t.if_exists = accept_if_exists(p);
    t.only = p.accept_word("ONLY");
    t.name = parse_object_name(p, true);
    // ON CLUSTER is matched as two keywords, and the cluster may be written as an identifier or a
    // string.
    if (p.is_kw(Keyword::ON) && p.is_kw(Keyword::CLUSTER, 1)) {
        p.next();
        p.next();
        t.on_cluster = parse_identifier_or_string(p);
    }
    for (;;) {
        t.actions.push_back(parse_action(p));
        // At least one action is always read; after a comma the loop also ends when
        // list_ends_after_comma says the list is over, leaving that comma consumed with no action
        // after it.
        if (!p.accept(TokenKind::Comma) || list_ends_after_comma(p)) break;
    }
    return t;
}

}  // namespace quarn::sql::detail
