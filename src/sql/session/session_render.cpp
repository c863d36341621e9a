// Rendering of EXPLAIN / DESCRIBE, SET, ALTER SESSION, USE, the transaction
// statements and SHOW. Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/session/session_render.hpp"

#include "sql/expr/expr_render.hpp"

namespace quarn::sql::detail {

// Writes forms such as "IN SCHEMA analytics" or "IN ACCOUNT": the parent type and the name are
// each optional, and each is preceded by a space.
void write(Writer& w, const ShowIn& in) {
    std::string& o = w.o;
    o += text_of(in.keyword);
    if (in.parent_type != ShowParent::None) {
        o += ' ';
        o += text_of(in.parent_type);
    }
    if (in.name) {
        o += ' ';
        write(w, *in.name);
    }
}

void write(Writer& w, const ExplainOption& option) {
    write(w, option.name);
    if (option.value) {
        w.o += ' ';
        write(w, *option.value);
    }
}

// Pieces come out in a fixed order: the head, QUERY PLAN, the parenthesised options, ANALYZE,
// VERBOSE, the format, then the target.
void write(Writer& w, const Explain& e) {
    std::string& o = w.o;
    o += e.describe ? "DESCRIBE" : "EXPLAIN";
    if (e.query_plan) o += " QUERY PLAN";
    if (!e.options.empty()) {
        o += " (";
        write_list(w, e.options);
        o += ')';
    }
    if (e.analyze) o += " ANALYZE";
    if (e.verbose) o += " VERBOSE";
    if (e.format_keyword != ExplainFormatKeyword::None) {
        o += ' ';
        o += text_of(e.format_keyword);
        o += ' ';
        o += e.format;
    }
    o += ' ';
    // A table description returns before the statement, which is dereferenced only when no table
    // is set.
    if (e.table) {
        if (e.table_keyword) o += "TABLE ";
        write(w, *e.table);
        return;
    }
    write(w, *e.statement);
}

void write(Writer& w, const SetVariable& v) {
    std::string& o = w.o;
    o += "SET ";
    if (v.scope != SetScope::None) {
        o += text_of(v.scope);
        o += ' ';
    }
    // Each special form writes one item: TimeZone its first value, Names and Role their first
    // name, as in "SET NAMES utf8 COLLATE c".
    if (v.form != SetForm::Variables) {
        o += text_of(v.form);
        o += ' ';
        if (v.form == SetForm::TimeZone)
            write(w, v.values.front());
        else
            write(w, v.names.front());
        if (v.collation) {
            o += " COLLATE ";
            write(w, *v.collation);
        }
        return;
    }
    // Parentheses wrap both sides together, so names a, b and values 1, 2 give "SET (a, b) = (1,
    // 2)". The tree keeps no TO, so "=" is always written.
    if (v.parens) o += '(';
    write_list(w, v.names);
    if (v.parens) o += ')';
    o += " = ";
    if (v.parens) o += '(';
    write_list(w, v.values);
    if (v.parens) o += ')';
}

void write(Writer& w, const Reset& r) {
    w.o += "RESET ";
    // An absent name stands for RESET ALL.
    if (r.name)
        write(w, *r.name);
    else
        w.o += "ALL";
}

void write(Writer& w, const Discard& d) {
    w.o += "DISCARD ";
    w.o += text_of(d.object);
}

void write(Writer& w, const AlterSession& a) {
    std::string& o = w.o;
    o += "ALTER SESSION ";
    if (a.unset) {
        o += "UNSET ";
        write_list(w, a.names);
        return;
    }
    o += "SET";
    // Each option is written as " name = value", with a space between options and no commas.
    for (const auto& option : a.options) {
        o += ' ';
        write(w, option.name);
        o += " = ";
        write(w, option.value);
    }
}

void write(Writer& w, const Use& u) {
    std::string& o = w.o;
    o += "USE ";
    if (u.kind != UseObject::None) {
        o += text_of(u.kind);
        o += ' ';
    }
    // Secondary roles write the roles list; every other kind writes the single name.
    if (u.kind == UseObject::SecondaryRoles) {
        write_list(w, u.roles);
        return;
    }
    write(w, u.name);
}

void write(Writer& w, const Transaction& t) {
    std::string& o = w.o;
    o += text_of(t.kind);
    if (t.locking != BeginLocking::None) {
        o += ' ';
        o += text_of(t.locking);
    }
    // Start skips the modifier because the next line writes TRANSACTION for it, so the modifier
    // the parser forces on Start does not appear twice.
    if (t.modifier != TransactionModifier::None && t.kind != TransactionKind::Start) {
        o += ' ';
        o += text_of(t.modifier);
    }
    if (t.kind == TransactionKind::Start) o += " TRANSACTION";
    // Modes are joined with ", " whatever separator the source used: two modes give " READ ONLY,
    // ISOLATION LEVEL SERIALIZABLE".
    for (std::size_t i = 0; i < t.modes.size(); ++i) {
        o += i == 0 ? " " : ", ";
        o += text_of(t.modes[i]);
    }
    if (t.chain != TransactionChain::None) {
        o += ' ';
        o += text_of(t.chain);
    }
    if (t.snapshot) {
        o += " SNAPSHOT ";
        write(w, *t.snapshot);
    }
    // For SAVEPOINT the kind text already supplies the keyword, so only the name follows. ROLLBACK
    // adds TO, and the flag adds SAVEPOINT for ROLLBACK TO and RELEASE.
    if (t.savepoint) {
        if (t.kind == TransactionKind::Rollback) o += " TO";
        if (t.savepoint_keyword) o += " SAVEPOINT";
        o += ' ';
        write(w, *t.savepoint);
    }
}

void write(Writer& w, const Show& sh) {
    std::string& o = w.o;
    o += "SHOW";
    // A setting's name is kept as separate words, each written after a space, as in "SHOW TIME
    // ZONE".
    if (sh.kind == ShowKind::Variable) {
        for (const auto& n : sh.names) {
            o += ' ';
            write(w, n);
        }
        return;
    }
    if (sh.kind == ShowKind::Create) {
        o += " CREATE ";
        o += text_of(sh.object);
        o += ' ';
        write(w, sh.names.front());
        return;
    }
    for (ShowModifier m : sh.modifiers) {
        o += ' ';
        o += text_of(m);
    }
    o += ' ';
    o += text_of(sh.object);
    // None writes nothing; NoKeyword writes only the pattern, with no operator word before it.
    auto filter = [&] {
        if (sh.filter_op == ShowFilter::None) return;
        o += ' ';
        if (sh.filter_op != ShowFilter::NoKeyword) {
            o += text_of(sh.filter_op);
            o += ' ';
        }
        write(w, *sh.filter);
    };
    // filter_first places the filter before the IN / FROM clauses, otherwise after them, so either
    // source order is reproduced.
    if (sh.filter_first) filter();
    for (const auto& in : sh.in) {
        o += ' ';
        write(w, in);
    }
    if (!sh.filter_first) filter();
    if (sh.starts_with) {
        o += " STARTS WITH ";
        write(w, *sh.starts_with);
    }
    if (sh.limit) {
        o += " LIMIT ";
        write(w, *sh.limit);
    }
    if (sh.limit_from) {
        o += " FROM ";
        write(w, *sh.limit_from);
    }
}

}  // namespace quarn::sql::detail
