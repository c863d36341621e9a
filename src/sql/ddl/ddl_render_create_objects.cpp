// Rendering of CREATE SCHEMA, DATABASE, ROLE, USER, INDEX and TYPE and of their option
// lists. Tests: tests/cpp/sql/ddl_create_test.cpp (round trips).

#include "sql/ddl/ddl_render.hpp"
#include "sql/expr/expr_render.hpp"

namespace quarn::sql::detail {

namespace {

// Renders CREATE SCHEMA, DATABASE, ROLE, USER, INDEX and TYPE. Each starts with write_create's
// prefix and appends its optional clauses in a fixed order. Values held as text, such as option
// values, enum labels, tag values and locations, are copied verbatim, either directly or through
// write_values with ", " between them. Names and expressions go through the shared write
// overloads. A UserOption can nest other options, which are joined by single spaces.
void write_values(Writer& w, const std::vector<std::string>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k) w.o += ", ";
        w.o += values[k];
    }
}

}  // namespace

void write(Writer& w, const UserOption& option) {
    std::string& o = w.o;
    write(w, option.name);
    o += " = ";
    // Value form writes values.front(), so it needs at least one value. List form joins its values
    // with ", ", and Nested form joins inner options with spaces, as in `X = (A = 1 B = 2)`.
    switch (option.form) {
        case UserOptionForm::Value:
            o += option.values.front();
            break;
        case UserOptionForm::List:
            o += '(';
            write_values(w, option.values);
            o += ')';
            break;
        case UserOptionForm::Nested:
            o += '(';
            write_list(w, option.options, " ");
            o += ')';
            break;
    }
}

void write(Writer& w, const Tag& tag) {
    write(w, tag.name);
    w.o += " = ";
    w.o += tag.value;
}

void write(Writer& w, const CreateSchema& c) {
    std::string& o = w.o;
    // Schemas, roles, indexes and types pass false for or_replace, so OR REPLACE is never written
    // for them.
    write_create(w, false, c.or_alter, c.modifiers);
    o += "SCHEMA";
    if (c.if_not_exists) o += " IF NOT EXISTS";
    // The name is optional, as in `CREATE SCHEMA AUTHORIZATION u`.
    if (c.name) {
        o += ' ';
        write(w, *c.name);
    }
    if (c.authorization) {
        o += " AUTHORIZATION ";
        write(w, *c.authorization);
    }
    if (c.default_collate) {
        o += " DEFAULT COLLATE ";
        write(w, *c.default_collate);
    }
    if (c.with) write_with(w, *c.with);
    // This is written inline rather than through write_options, so a present but empty list still
    // renders as ` OPTIONS ()`.
    if (c.options) {
        o += " OPTIONS (";
        write_list(w, *c.options);
        o += ')';
    }
    if (c.clone) {
        o += " CLONE ";
        write(w, *c.clone);
    }
}

void write(Writer& w, const CreateDatabase& c) {
    std::string& o = w.o;
    write_create(w, c.or_replace, c.or_alter, c.modifiers);
    o += "DATABASE ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    write(w, c.name);
    if (c.location) {
        o += " LOCATION ";
        o += *c.location;
    }
    if (c.managed_location) {
        o += " MANAGEDLOCATION ";
        o += *c.managed_location;
    }
    if (c.clone) {
        o += " CLONE ";
        write(w, *c.clone);
    }
}

void write(Writer& w, const CreateRole& c) {
    std::string& o = w.o;
    write_create(w, false, c.or_alter, c.modifiers);
    o += "ROLE ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    // Several role names are joined by write_list, and WITH is written bare after them.
    write_list(w, c.names);
    if (c.with) o += " WITH";
}

void write(Writer& w, const CreateUser& c) {
    std::string& o = w.o;
    write_create(w, c.or_replace, c.or_alter, c.modifiers);
    o += "USER ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    write(w, c.name);
    for (const UserOption& option : c.options) {
        o += ' ';
        write(w, option);
    }
    // The WITH keyword is tracked apart from tags, so it round-trips whether or not it was
    // written.
    if (c.with_tag_keyword) o += " WITH";
    if (c.tags) {
        o += " TAG (";
        write_list(w, *c.tags);
        o += ')';
    }
}

void write(Writer& w, const CreateIndex& c) {
    std::string& o = w.o;
    write_create(w, false, c.or_alter, c.modifiers);
    if (c.unique) o += "UNIQUE ";
    o += "INDEX ";
    if (c.concurrently) o += "CONCURRENTLY ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    // Without a name, ON follows INDEX directly.
    if (c.name) {
        write(w, *c.name);
        o += ' ';
    }
    o += "ON ";
    write(w, c.table);
    // method_after_keys puts USING before or after the key list, matching where it was written.
    if (c.method && !c.method_after_keys) {
        o += " USING ";
        write(w, *c.method);
    }
    o += " (";
    write_list(w, c.keys);
    o += ')';
    if (c.method && c.method_after_keys) {
        o += " USING ";
        write(w, *c.method);
    }
    if (!c.include.empty()) {
        o += " INCLUDE (";
        write_list(w, c.include);
        o += ')';
    }
    // NullsDistinct::None writes nothing.
    if (c.nulls != NullsDistinct::None) {
        o += ' ';
        o += text_of(c.nulls);
    }
    if (c.where) {
        o += " WHERE ";
        write(w, *c.where);
    }
}

void write(Writer& w, const TypeAttribute& a) {
    write(w, a.name);
    w.o += ' ';
    w.o += a.type.text;
    if (a.collate) {
        w.o += " COLLATE ";
        write(w, *a.collate);
    }
}

void write(Writer& w, const CreateType& c) {
    std::string& o = w.o;
    write_create(w, false, c.or_alter, c.modifiers);
    o += "TYPE ";
    write(w, c.name);
    // Any other form writes only `TYPE name`.
    if (c.form == TypeForm::Enum) {
        o += " AS ENUM (";
        write_values(w, c.labels);
        o += ')';
    } else if (c.form == TypeForm::Composite) {
        o += " AS (";
        write_list(w, c.attributes);
        o += ')';
    }
}

}  // namespace quarn::sql::detail
