#pragma once
// The whole public surface of the SQL engine.
#include "sql/dialect.hpp"
#include "sql/error.hpp"
#include "sql/location.hpp"
#include "sql/parser.hpp"
#include "sql/render.hpp"
#include "sql/stack_guard.hpp"
#include "sql/tokenizer.hpp"
#include "sql/tree.hpp"
#include "sql/visitor.hpp"
