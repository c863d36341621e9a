// Rendering of BEGIN ... END blocks, DECLARE and CALL.
// Tests: tests/cpp/sql/parser_test.cpp (round trips).

#include "sql/procedural/procedural_render.hpp"

#include "sql/expr/expr_render.hpp"

namespace quarn::sql::detail {

void write(Writer& w, const Block& b) {
    std::string& o = w.o;
    o += "BEGIN ";
    for (const auto& statement : b.statements) {
        write(w, statement);
        o += "; ";
    }
    o += "END";
}

void write(Writer& w, const Declare& d) {
    std::string& o = w.o;
    o += "DECLARE ";
    write_list(w, d.names);
    if (d.type) {
        o += ' ';
        o += d.type->text;
    }
    if (d.default_value) {
        o += " DEFAULT ";
        write(w, *d.default_value);
    }
}

void write(Writer& w, const Call& c) {
    w.o += "CALL ";
    write(w, c.function);
}

}  // namespace quarn::sql::detail
