// Rendering of CREATE PROCEDURE, SECRET, SEQUENCE and EXTENSION.
// Tests: tests/cpp/sql/ddl_create_routine_test.cpp (round trips).

#include "sql/ddl/ddl_render.hpp"
#include "sql/expr/expr_render.hpp"
#include "sql/procedural/procedural_render.hpp"

namespace quarn::sql::detail {

// The parts of the statements (found by write_list through the Writer's namespace).
void write(Writer& w, const ProcedureParam& param) {
    // ParamMode::None writes no mode word; any other mode comes before the name.
    if (param.mode != ParamMode::None) {
        w.o += text_of(param.mode);
        w.o += ' ';
    }
    write(w, param.name);
    w.o += ' ';
    w.o += param.type.text;
    // A procedure parameter's default uses `=`, not DEFAULT.
    if (param.default_value) {
        w.o += " = ";
        write(w, *param.default_value);
    }
}

void write(Writer& w, const SecretOption& option) {
    write(w, option.key);
    w.o += ' ';
    write(w, option.value);
}

void write(Writer& w, const SequenceOption& option) {
    w.o += text_of(option.kind);
    // The value is optional, so an option kind may stand alone.
    if (option.value) {
        w.o += ' ';
        write(w, *option.value);
    }
}

void write(Writer& w, const CreateProcedure& c) {
    std::string& o = w.o;
    write_create(w, false, c.or_alter, c.modifiers);
    o += "PROCEDURE ";
    write(w, c.name);
    // Parentheses follow only when params is set; a present but empty list gives ` ()`.
    if (c.params) {
        o += " (";
        write_list(w, *c.params);
        o += ')';
    }
    if (c.language) {
        o += " LANGUAGE ";
        write(w, *c.language);
    }
    // No space is added after AS, so the body's rendering starts right after it.
    o += " AS";
    write(w, c.body);
}

void write(Writer& w, const CreateSecret& c) {
    std::string& o = w.o;
    // A secret can take OR REPLACE but never OR ALTER.
    write_create(w, c.or_replace, false, c.modifiers);
    o += "SECRET";
    if (c.if_not_exists) o += " IF NOT EXISTS";
    if (c.name) {
        o += ' ';
        write(w, *c.name);
    }
    if (c.storage) {
        o += " IN ";
        write(w, *c.storage);
    }
    // TYPE always comes first inside the parentheses, and each option follows after ", ", as in
    // `(TYPE s3, KEY_ID 'k')`.
    o += " (TYPE ";
    write(w, c.type);
    for (const SecretOption& option : c.options) {
        o += ", ";
        write(w, option);
    }
    o += ')';
}

void write(Writer& w, const CreateSequence& c) {
    std::string& o = w.o;
    // Sequences and extensions take neither OR REPLACE nor OR ALTER.
    write_create(w, false, false, c.modifiers);
    o += "SEQUENCE ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    write(w, c.name);
    if (c.type) {
        o += " AS ";
        o += c.type->text;
    }
    for (const SequenceOption& option : c.options) {
        o += ' ';
        write(w, option);
    }
    if (c.owned_by) {
        o += " OWNED BY ";
        write(w, *c.owned_by);
    }
}

void write(Writer& w, const CreateExtension& c) {
    std::string& o = w.o;
    write_create(w, false, false, c.modifiers);
    o += "EXTENSION ";
    if (c.if_not_exists) o += "IF NOT EXISTS ";
    write(w, c.name);
    // Without with, the schema, version and CASCADE are not written even when they are set.
    if (!c.with) return;
    o += " WITH";
    if (c.schema) {
        o += " SCHEMA ";
        write(w, *c.schema);
    }
    if (c.version) {
        o += " VERSION ";
        write(w, *c.version);
    }
    if (c.cascade) o += " CASCADE";
}

}  // namespace quarn::sql::detail
