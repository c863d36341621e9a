// Rendering of CREATE TABLE / VIEW / FUNCTION / MACRO;
// CREATE FUNCTION's clauses in one canonical order, the body last.
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/ddl/ddl_render.hpp"

#include "sql/ddl/ddl_alter_render.hpp"
#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

// Turns CREATE TABLE, VIEW and FUNCTION trees back into SQL by appending to the Writer's string.
// write_create writes the shared prefix, which ends in a space, so each caller appends its object
// keyword straight after it. Every optional clause after that starts with its own space and is
// written only when its field is set. Element lists go through write_list and the matching write
// overloads. A function's clauses come out in one fixed order, whatever order the tree was built
// from.
void write(Writer& w, const SqlOption& option) {
    write(w, option.name);
    w.o += " = ";
    write(w, option.value);
}

// The leading space lets the option list follow the previous clause directly. WITH and OPTIONS
// differ only in their keyword.
void write_options(Writer& w, const std::vector<SqlOption>& options) {
    w.o += " OPTIONS (";
    write_list(w, options);
    w.o += ')';
}

void write_with(Writer& w, const std::vector<SqlOption>& options) {
    w.o += " WITH (";
    write_list(w, options);
    w.o += ')';
}

// The comment literal is copied as stored, quotes included.
void write(Writer& w, const ViewColumn& c) {
    write(w, c.name);
    if (c.comment) {
        w.o += " COMMENT ";
        w.o += *c.comment;
    }
}

// Each modifier is followed by a space. For example, or_replace with no modifiers gives `CREATE OR
// REPLACE `.
void write_create(Writer& w, bool or_replace, bool or_alter,
                  const std::vector<CreateModifier>& modifiers) {
    std::string& o = w.o;
    o += "CREATE ";
    if (or_replace) o += "OR REPLACE ";
    if (or_alter) o += "OR ALTER ";
    for (std::size_t k = 0; k < modifiers.size(); ++k) {
        o += text_of(modifiers[k]);
        o += ' ';
    }
}

// constraints holds the parser's normalised text. It is written only when it is non-empty, so `a
// INT` gets no trailing space.
void write(Writer& w, const ColumnDef& c) {
    std::string& o = w.o;
    write(w, c.name);
    o += ' ';
    o += c.type.text;
    if (!c.constraints.empty()) {
        o += ' ';
        o += c.constraints;
    }
}

// A typed parameter writes DEFAULT and an untyped macro parameter writes `:=`, giving `a NUMBER
// DEFAULT 1` versus `b := 5`.
void write(Writer& w, const FunctionParam& p) {
    std::string& o = w.o;
    write(w, p.name);
    if (p.type) {
        o += ' ';
        o += p.type->text;
    }
    if (p.default_value) {
        o += p.type ? " DEFAULT " : " := ";
        write(w, *p.default_value);
    }
}

void write(Writer& w, const CreateTable& c) {
    std::string& o = w.o;
    write_create(w, c.or_replace, c.or_alter, c.modifiers);
    // Plain writes no kind word.
    if (c.kind != TableKind::Plain) {
        o += text_of(c.kind);
        o += ' ';
    }
    o += "TABLE ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    write(w, c.name);
    if (c.on_cluster) {
        o += " ON CLUSTER ";
        o += *c.on_cluster;
    }
    // LIKE and CLONE come first (Snowflake reads them anywhere).
    if (c.like) {
        // like holds the other table's name, and clone only chooses which keyword is written
        // before it.
        o += c.clone ? " CLONE " : " LIKE ";
        write(w, *c.like);
    }
    // The list is written when either group is non-empty. The ", " between columns and constraints
    // appears only when both exist: columns a and b plus one constraint give `(a INT, b INT,
    // <constraint>)`.
    if (!c.columns.empty() || !c.constraints.empty()) {
        o += " (";
        write_list(w, c.columns);
        if (!c.columns.empty() && !c.constraints.empty()) o += ", ";
        write_list(w, c.constraints);
        o += ')';
    }
    if (!c.partitioned_by.empty()) {
        o += " PARTITIONED BY (";
        write_list(w, c.partitioned_by);
        o += ')';
    }
    if (c.with) write_with(w, *c.with);
    if (c.copy_grants) o += " COPY GRANTS";
    if (!c.options.empty()) write_options(w, c.options);
    if (c.partition_by) {
        o += " PARTITION BY ";
        write(w, *c.partition_by);
    }
    if (!c.cluster_by.empty()) {
        o += " CLUSTER BY ";
        // cluster_parens records whether the CLUSTER BY list was written in parentheses, so it
        // round-trips.
        if (c.cluster_parens) o += '(';
        write_list(w, c.cluster_by);
        if (c.cluster_parens) o += ')';
    }
    write_table_extras(w, c.extras);
    if (c.on_commit != OnCommit::None) {
        o += " ON COMMIT ";
        o += text_of(c.on_commit);
    }
    // The AS query is always the last clause.
    if (c.query) {
        o += " AS ";
        write(w, *c.query);
    }
}

void write(Writer& w, const CreateView& v) {
    std::string& o = w.o;
    write_create(w, v.or_replace, v.or_alter, v.modifiers);
    if (v.secure) o += "SECURE ";
    if (v.materialized) o += "MATERIALIZED ";
    o += "VIEW ";
    if (v.if_not_exists) o += "IF NOT EXISTS ";
    write(w, v.name);
    if (!v.columns.empty()) {
        o += " (";
        write_list(w, v.columns);
        o += ')';
    }
    if (v.with) write_with(w, *v.with);
    if (v.copy_grants) o += " COPY GRANTS";
    if (!v.options.empty()) write_options(w, v.options);
    if (v.comment) {
        o += " COMMENT = ";
        o += *v.comment;
    }
    o += " AS ";
    // A view's query is written without a check, so it must be set.
    write(w, *v.query);
}

void write(Writer& w, const CreateFunction& f) {
    std::string& o = w.o;
    write_create(w, f.or_replace, f.or_alter, f.modifiers);
    if (f.secure) o += "SECURE ";
    o += text_of(f.keyword);
    o += ' ';
    if (f.if_not_exists) o += "IF NOT EXISTS ";
    write(w, f.name);
    o += '(';
    write_list(w, f.params);
    o += ')';
    if (f.returns) {
        o += " RETURNS ";
        o += f.returns->text;
    }
    // [NOT] DETERMINISTIC before LANGUAGE, where BigQuery reads it; the others after.
    auto determinism = [](FunctionCharacteristic c) {
        return c == FunctionCharacteristic::Deterministic ||
               c == FunctionCharacteristic::NotDeterministic;
    };
    for (FunctionCharacteristic c : f.characteristics) {
        if (!determinism(c)) continue;
        o += ' ';
        o += text_of(c);
    }
    if (f.language) {
        o += " LANGUAGE ";
        write(w, *f.language);
    }
    for (FunctionCharacteristic c : f.characteristics) {
        if (determinism(c)) continue;
        o += ' ';
        o += text_of(c);
    }
    for (const auto& p : f.properties) {
        o += ' ';
        write(w, p);
    }
    if (f.remote_connection) {
        o += " REMOTE WITH CONNECTION ";
        write(w, *f.remote_connection);
    }
    if (!f.options.empty()) write_options(w, f.options);
    // At most one body is written. table_body is used when both are set, and return_keyword
    // chooses RETURN or AS.
    if (f.table_body) {
        o += " AS TABLE ";
        write(w, *f.table_body);
    } else if (f.body) {
        o += f.return_keyword ? " RETURN " : " AS ";
        write(w, *f.body);
    }
}

}  // namespace quarn::sql::detail
