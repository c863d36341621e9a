#include "python/arguments.hpp"
#include "python/boundary.hpp"
#include "python/entries.hpp"
#include "python/py_err.hpp"
#include "python/results.hpp"
#include "vistrel/vistrel.hpp"

namespace quarn::python {

namespace {

// text and name are required; path and dialect may be left out.
constexpr Parameter parameters[] = {
    {"text", true}, {"name", true}, {"path", false}, {"dialect", false}};
// The count 4 must match the parameters array and the slots array below.
constexpr Signature signature{"parse_vistrel", parameters, 4};

// One dict per mapping, with the keys "field" and "role" in that order.
PyObject* mappings_to_python(const std::vector<VisualiseMapping>& mappings) {
    // The list is made at full length and filled by index. If a later item fails, Ref drops the
    // partly filled list.
    Ref list(PyList_New(Py_ssize_t(mappings.size())));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        PyObject* item = DictBuilder()
                             .set("field", to_python(mappings[i].field))
                             .set("role", to_python(mappings[i].role))
                             .finish();
        if (item == nullptr) return nullptr;
        PyList_SetItem(list.get(), Py_ssize_t(i), item);  // steals item
    }
    return list.release();
}

}  // namespace

PyObject* parse_vistrel(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return guarded(static_cast<PyObject*>(nullptr), [&]() -> PyObject* {
        PyObject* slots[4];
        if (!match_arguments(signature, args, nargs, kwnames, slots)) return nullptr;
        auto text = convert_str(slots[0], "text");
        if (!text) return nullptr;
        auto name = convert_str(slots[1], "name");
        if (!name) return nullptr;
        // An absent path and None both mean no path.
        std::optional<std::string_view> path;
        if (slots[2] != nullptr && slots[2] != Py_None) {
            path = convert_str(slots[2], "path");
            if (!path) return nullptr;
        }
        // This default is used when dialect is left out. Unlike path, None is not treated as
        // absent: it reaches convert_str and raises TypeError.
        std::optional<std::string_view> dialect = std::string_view("generic");
        if (slots[3] != nullptr) {
            dialect = convert_str(slots[3], "dialect");
            if (!dialect) return nullptr;
        }

        // path goes to the parser as an optional, so a missing path arrives as nullopt, not as an
        // empty string.
        auto parsed = vistrel::parse_vistrel_text(*text, *name, path, *dialect);
        if (!parsed) return py_err(parsed.error());
        const vistrel::ChartQuery& query = parsed.value();
        return DictBuilder()
            .set("path", to_python(query.path))
            .set("name", to_python(query.name))
            .set("sql", to_python(query.sql))
            .set("visualise", mappings_to_python(query.visualise))
            .set("draw_type", to_python(query.draw_type))
            .set("labels", to_python(query.labels))
            .set("config", to_python(query.config))
            .set("interactions", to_python(query.interactions))
            .set("has_order_by", to_python_bool(query.has_order_by))
            .set("sql_warning", to_python(query.sql_warning))
            .set("sql_columns", to_python(query.sql_columns))
            .set("sql_selects_star", to_python_bool(query.sql_selects_star))
            .finish();
    });
}

}  // namespace quarn::python
