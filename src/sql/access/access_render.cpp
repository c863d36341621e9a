// Rendering of GRANT, REVOKE and DENY. Every grantee is written with its
// kind, which reads back the same as a kind carried on from the grantee
// before it. Tests: tests/cpp/sql/access_test.cpp (round trips).

#include "sql/access/access_render.hpp"

namespace quarn::sql::detail {

// The parts, found by the lists that write them.
void write(Writer& w, const PrivilegeItem& item) {
    std::string& o = w.o;
    // text_of gives the keyword text that the parser matched for this privilege.
    o += text_of(item.privilege);
    // The parser sets at most one of columns and role on an item.
    if (item.columns) {
        o += " (";
        write_list(w, *item.columns);
        o += ')';
    }
    if (item.role) {
        o += ' ';
        write(w, *item.role);
    }
}

void write(Writer& w, const Privileges& pr) {
    if (pr.all) {
        // privileges_keyword records whether PRIVILEGES followed ALL, so the statement reads back
        // as written.
        w.o += pr.privileges_keyword ? "ALL PRIVILEGES" : "ALL";
        return;
    }
    write_list(w, pr.items);
}

void write(Writer& w, const GrantObjects& objects) {
    std::string& o = w.o;
    o += " ON ";
    // Objects of kind Tables are written as bare names after ON, with no kind word.
    if (objects.kind != GrantObjectKind::Tables) {
        o += text_of(objects.kind);
        o += ' ';
    }
    write_list(w, objects.names);
    // argument_list is set even for an empty list, so `f()` keeps its parentheses with no argument
    // types.
    if (objects.argument_list) {
        o += '(';
        write_list(w, objects.argument_types);
        o += ')';
    }
}

void write(Writer& w, const Grantee& g) {
    std::string& o = w.o;
    if (g.kind != GranteeKind::None) o += text_of(g.kind);
    // A Public grantee has no name, so only its kind is written.
    if (!g.name) return;
    if (g.kind != GranteeKind::None) o += ' ';
    write(w, *g.name);
    // Written as name@host, the 'user'@'host' form the parser accepts.
    if (g.host) {
        o += '@';
        write(w, *g.host);
    }
}

namespace {

void write_behavior(Writer& w, DropBehavior b) {
    if (b == DropBehavior::None) return;
    w.o += ' ';
    w.o += text_of(b);
}

}  // namespace

void write(Writer& w, const Grant& g) {
    std::string& o = w.o;
    o += "GRANT ";
    write(w, g.privileges);
    // Grant and Revoke objects are optional; Deny's are always present because parse_deny fails
    // without them, so it writes them unconditionally.
    if (g.objects) write(w, *g.objects);
    o += " TO ";
    write_list(w, g.grantees);
    // The tails are written in the order parse_grant reads them: grant option, current grants, AS,
    // then GRANTED BY.
    if (g.with_grant_option) o += " WITH GRANT OPTION";
    if (g.current_grants != CurrentGrants::None) {
        o += ' ';
        o += text_of(g.current_grants);
    }
    if (g.as_grantor) {
        o += " AS ";
        write(w, *g.as_grantor);
    }
    if (g.granted_by) {
        o += " GRANTED BY ";
        write(w, *g.granted_by);
    }
}

void write(Writer& w, const Revoke& r) {
    std::string& o = w.o;
    o += "REVOKE ";
    write(w, r.privileges);
    if (r.objects) write(w, *r.objects);
    o += " FROM ";
    write_list(w, r.grantees);
    if (r.granted_by) {
        o += " GRANTED BY ";
        write(w, *r.granted_by);
    }
    write_behavior(w, r.behavior);
}

void write(Writer& w, const Deny& d) {
    std::string& o = w.o;
    o += "DENY ";
    write(w, d.privileges);
    write(w, d.objects);
    o += " TO ";
    write_list(w, d.grantees);
    // Behavior comes before AS here, the order parse_deny reads them.
    write_behavior(w, d.behavior);
    if (d.as_grantor) {
        o += " AS ";
        write(w, *d.as_grantor);
    }
}

}  // namespace quarn::sql::detail
