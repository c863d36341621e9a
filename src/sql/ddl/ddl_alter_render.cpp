// Rendering of ALTER, DROP, TRUNCATE, RENAME TABLE, COMMENT ON and ANALYZE.
// Optional words are written as read where the tree keeps them (COLUMN, AS,
// TABLE); `TYPE t` in ALTER COLUMN is written `SET DATA TYPE t`.
// Tests: tests/cpp/sql/alter_test.cpp (round trips).

#include "sql/ddl/ddl_alter_render.hpp"

#include "sql/ddl/ddl_render.hpp"
#include "sql/expr/expr_render.hpp"
#include "sql/query/query_render.hpp"

namespace quarn::sql::detail {

// The parts of statements, with internal linkage (found by the list writer
// through the Writer argument).

static void write_behavior(Writer& w, DropBehavior b) {
    // None writes nothing; otherwise a space and the keyword, e.g. " CASCADE".
    if (b == DropBehavior::None) return;
    w.o += ' ';
    w.o += text_of(b);
}

static void write_paren_options(Writer& w, const std::vector<SqlOption>& options) {
    w.o += '(';
    write_list(w, options);
    w.o += ')';
}

static void write_paren_exprs(Writer& w, const std::vector<Expr>& exprs) {
    w.o += '(';
    write_list(w, exprs);
    w.o += ')';
}

// A space goes before each word, so the caller writes its keyword with no trailing space. Example:
// "ENABLE" then " TRIGGER" then " t".
static void write_words(Writer& w, const std::vector<Ident>& words) {
    for (const Ident& i : words) {
        w.o += ' ';
        write(w, i);
    }
}

// AFTER takes the last entry of names as its anchor. For CHANGE, names[0] is the old column name,
// so the anchor comes after it.
static void write_position(Writer& w, const AlterTableAction& a) {
    if (a.position == ColumnPosition::First) w.o += " FIRST";
    if (a.position == ColumnPosition::After) {
        w.o += " AFTER ";
        write(w, a.names.back());
    }
}

// A CHECK constraint writes its expression in parentheses and no column list. Every other kind
// writes its optional index name and then its columns.
static void write(Writer& w, const TableConstraint& c) {
    std::string& o = w.o;
    if (c.name) {
        o += "CONSTRAINT ";
        write(w, *c.name);
        o += ' ';
    }
    o += text_of(c.kind);
    if (c.kind == ConstraintKind::Check) {
        o += " (";
        write(w, *c.check);
        o += ')';
    } else {
        if (c.index_name) {
            o += ' ';
            write(w, *c.index_name);
        }
        o += " (";
        for (std::size_t k = 0; k < c.columns.size(); ++k) {
            if (k) o += ", ";
            write(w, c.columns[k]);
            // column_options runs alongside columns but may be shorter; a missing or empty entry
            // adds nothing. Example: columns [a, b] with options ["DESC"] give "(a DESC, b)".
            if (k < c.column_options.size() && !c.column_options[k].empty()) {
                o += ' ';
                o += c.column_options[k];
            }
        }
        o += ')';
    }
    // REFERENCES is written for any kind that has a target. Its column list is written only when
    // it is not empty.
    if (c.references) {
        o += " REFERENCES ";
        write(w, *c.references);
        if (!c.referenced_columns.empty()) {
            o += " (";
            write_list(w, c.referenced_columns);
            o += ')';
        }
    }
    write_words(w, c.characteristics);
}

// The keyword flag means something different for each op: COLUMN for column actions, AS for a
// table rename, NO for row security, USING INDEX for replica identity, and `=` for ALGORITHM, LOCK
// and AUTO_INCREMENT.
static void write_column_keyword(Writer& w, const AlterTableAction& a) {
    if (a.keyword) w.o += "COLUMN ";
}

static void write(Writer& w, const AlterTableAction& a) {
    std::string& o = w.o;
    switch (a.op) {
        case AlterTableOp::AddColumn:
            o += "ADD ";
            write_column_keyword(w, a);
            // For ADD COLUMN, if_exists stands for IF NOT EXISTS.
            if (a.if_exists) o += "IF NOT EXISTS ";
            write(w, *a.column);
            write_position(w, a);
            break;
        case AlterTableOp::AddConstraint:
            o += "ADD ";
            write(w, *a.constraint);
            if (a.not_valid) o += " NOT VALID";
            break;
        case AlterTableOp::DropColumn:
            o += "DROP ";
            write_column_keyword(w, a);
            if (a.if_exists) o += "IF EXISTS ";
            // DROP COLUMN writes every entry in names. DROP CONSTRAINT, FOREIGN KEY and INDEX
            // write names[0] only.
            write_list(w, a.names);
            write_behavior(w, a.behavior);
            break;
        case AlterTableOp::DropConstraint:
            o += "DROP CONSTRAINT ";
            if (a.if_exists) o += "IF EXISTS ";
            write(w, a.names[0]);
            write_behavior(w, a.behavior);
            break;
        case AlterTableOp::DropPrimaryKey:
            o += "DROP PRIMARY KEY";
            write_behavior(w, a.behavior);
            break;
        case AlterTableOp::DropForeignKey:
            o += "DROP FOREIGN KEY ";
            write(w, a.names[0]);
            write_behavior(w, a.behavior);
            break;
        case AlterTableOp::DropIndex:
            o += "DROP INDEX ";
            write(w, a.names[0]);
            break;
        case AlterTableOp::DropClusteringKey:
            o += "DROP CLUSTERING KEY";
            break;
        case AlterTableOp::RenameTable:
            o += a.keyword ? "RENAME AS " : "RENAME TO ";
            write(w, *a.target);
            break;
        case AlterTableOp::RenameColumn:
            o += "RENAME ";
            write_column_keyword(w, a);
            write(w, a.names[0]);
            o += " TO ";
            write(w, a.names[1]);
            break;
        case AlterTableOp::AlterColumn:
            o += "ALTER ";
            write_column_keyword(w, a);
            write(w, a.names[0]);
            o += ' ';
            // Every other column op writes its own keyword through text_of, plus a value only when
            // one is set. Example: "SET DEFAULT 0" versus "DROP NOT NULL".
            if (a.column_op == AlterColumnOp::SetDataType) {
                o += "SET DATA TYPE ";
                write(w, *a.type);
            } else {
                o += text_of(a.column_op);
                if (a.value) {
                    o += ' ';
                    write(w, *a.value);
                }
            }
            break;
        case AlterTableOp::ChangeColumn:
            o += "CHANGE ";
            write_column_keyword(w, a);
            write(w, a.names[0]);
            o += ' ';
            // CHANGE writes the old name, then the full new definition, which begins with the new
            // name.
            write(w, *a.column);
            write_position(w, a);
            break;
        case AlterTableOp::ModifyColumn:
            o += "MODIFY ";
            write_column_keyword(w, a);
            write(w, *a.column);
            write_position(w, a);
            break;
        case AlterTableOp::ClusterBy:
            o += "CLUSTER BY ";
            write_paren_exprs(w, a.exprs);
            break;
        case AlterTableOp::SuspendRecluster:
            o += "SUSPEND RECLUSTER";
            break;
        case AlterTableOp::ResumeRecluster:
            o += "RESUME RECLUSTER";
            break;
        case AlterTableOp::SwapWith:
            o += "SWAP WITH ";
            write(w, *a.target);
            break;
        // SetOptions writes "SET (...)" with no keyword; SetTblProperties adds TBLPROPERTIES
        // before the list.
        case AlterTableOp::SetOptions:
            o += "SET ";
            write_paren_options(w, a.options);
            break;
        case AlterTableOp::SetTblProperties:
            o += "SET TBLPROPERTIES ";
            write_paren_options(w, a.options);
            break;
        case AlterTableOp::OwnerTo:
            o += "OWNER TO ";
            write(w, *a.target);
            break;
        case AlterTableOp::ValidateConstraint:
            o += "VALIDATE CONSTRAINT ";
            write(w, a.names[0]);
            break;
        case AlterTableOp::Enable:
        case AlterTableOp::Disable:
            // ENABLE and DISABLE share this case; the words that follow are written as stored.
            o += a.op == AlterTableOp::Enable ? "ENABLE" : "DISABLE";
            write_words(w, a.names);
            break;
        case AlterTableOp::ForceRowSecurity:
            // Here keyword records NO.
            o += a.keyword ? "NO FORCE ROW LEVEL SECURITY" : "FORCE ROW LEVEL SECURITY";
            break;
        case AlterTableOp::ReplicaIdentity:
            o += "REPLICA IDENTITY ";
            if (a.keyword) o += "USING INDEX ";
            write(w, a.names[0]);
            break;
        case AlterTableOp::Algorithm:
        case AlterTableOp::Lock:
            o += a.op == AlterTableOp::Algorithm ? "ALGORITHM" : "LOCK";
            // keyword records whether `=` was written. Example: "ALGORITHM = INPLACE" versus
            // "ALGORITHM INPLACE".
            if (a.keyword) o += " =";
            write_words(w, a.names);
            break;
        case AlterTableOp::AutoIncrement:
            o += a.keyword ? "AUTO_INCREMENT = " : "AUTO_INCREMENT ";
            // AUTO_INCREMENT always writes its value, so value must be set for this op.
            write(w, *a.value);
            break;
        case AlterTableOp::Refresh:
            o += "REFRESH";
            if (a.value) {
                o += ' ';
                write(w, *a.value);
            }
            break;
        case AlterTableOp::Suspend:
            o += "SUSPEND";
            break;
        case AlterTableOp::Resume:
            o += "RESUME";
            break;
    }
}

static void write(Writer& w, const KeyValueOption& kv) {
    write(w, kv.name);
    w.o += " = ";
    // When parenthesised, every value is written in parentheses. Otherwise only values[0] is
    // written.
    if (kv.parenthesised) {
        write_paren_exprs(w, kv.values);
    } else {
        write(w, kv.values[0]);
    }
}

static void write(Writer& w, const AlterUserItem& item) {
    std::string& o = w.o;
    // name(k) writes names[k]; each clause reads the fixed indices its parsed form fills.
    auto name = [&](std::size_t k) { write(w, item.names[k]); };
    switch (item.clause) {
        case AlterUserClause::RenameTo:
            o += " RENAME TO ";
            name(0);
            break;
        case AlterUserClause::ResetPassword:
            o += " RESET PASSWORD";
            break;
        case AlterUserClause::AbortAllQueries:
            o += " ABORT ALL QUERIES";
            break;
        case AlterUserClause::AddDelegation:
            o += " ADD DELEGATED AUTHORIZATION OF ROLE ";
            name(0);
            o += " TO SECURITY INTEGRATION ";
            name(1);
            break;
        case AlterUserClause::RemoveDelegation:
            // flag selects the plural form, which has no role. The integration is always the last
            // name: names are [role, integration] or just [integration].
            if (item.flag) {
                o += " REMOVE DELEGATED AUTHORIZATIONS";
            } else {
                o += " REMOVE DELEGATED AUTHORIZATION OF ROLE ";
                name(0);
            }
            o += " FROM SECURITY INTEGRATION ";
            name(item.names.size() - 1);
            break;
        case AlterUserClause::EnrollMfa:
            o += " ENROLL MFA";
            break;
        case AlterUserClause::SetDefaultMfa:
            o += " SET DEFAULT_MFA_METHOD ";
            name(0);
            break;
        case AlterUserClause::RemoveMfa:
            o += " REMOVE MFA METHOD ";
            name(0);
            break;
        case AlterUserClause::ModifyMfa:
            o += " MODIFY MFA METHOD ";
            name(0);
            o += " SET COMMENT ";
            write(w, *item.value);
            break;
        case AlterUserClause::AddMfaOtp:
            o += " ADD MFA METHOD OTP";
            if (item.value) {
                o += " COUNT = ";
                write(w, *item.value);
            }
            break;
        case AlterUserClause::SetPolicy:
            o += " SET ";
            name(0);
            o += " POLICY ";
            name(1);
            break;
        case AlterUserClause::UnsetPolicy:
            o += " UNSET ";
            name(0);
            o += " POLICY";
            break;
        case AlterUserClause::SetTag:
        case AlterUserClause::SetProperties:
            o += item.clause == AlterUserClause::SetTag ? " SET TAG" : " SET";
            // comma picks the separator between options. With no options only "SET" or "SET TAG"
            // is written.
            if (!item.options.empty()) {
                o += ' ';
                write_list(w, item.options, item.comma ? ", " : " ");
            }
            break;
        case AlterUserClause::UnsetTag:
        case AlterUserClause::UnsetProperties:
            o += item.clause == AlterUserClause::UnsetTag ? " UNSET TAG " : " UNSET ";
            write_list(w, item.names);
            break;
        case AlterUserClause::Password:
            // WITH, ENCRYPTED and PASSWORD value are each written only when present, in that
            // order.
            if (item.flag) o += " WITH";
            if (item.encrypted) o += " ENCRYPTED";
            if (item.value) {
                o += " PASSWORD ";
                write(w, *item.value);
            }
            break;
    }
}

static void write(Writer& w, const DropSignature& s) {
    // has_args tells `f()` from `f`: with has_args set and no args, "()" is written.
    if (!s.has_args) return;
    w.o += '(';
    for (std::size_t k = 0; k < s.args.size(); ++k) {
        if (k) w.o += ", ";
        const FunctionParam& a = s.args[k];
        // A parameter counts as named when its text is not empty or it was quoted, so a quoted
        // empty name is still written.
        if (!a.name.value.empty() || a.name.quote) {
            write(w, a.name);
            w.o += ' ';
        }
        write(w, *a.type);
        if (a.default_value) {
            w.o += " DEFAULT ";
            write(w, *a.default_value);
        }
    }
    w.o += ')';
}

static void write(Writer& w, const TruncateTarget& t) {
    if (t.only) w.o += "ONLY ";
    write(w, t.name);
}

static void write(Writer& w, const RenamePair& r) {
    write(w, r.from);
    w.o += " TO ";
    write(w, r.to);
}

// Each part is followed by a space, and the actions are written as a list after the name and any
// ON CLUSTER.
void write(Writer& w, const AlterTable& t) {
    std::string& o = w.o;
    o += "ALTER ";
    o += text_of(t.kind);
    o += ' ';
    if (t.if_exists) o += "IF EXISTS ";
    if (t.only) o += "ONLY ";
    write(w, t.name);
    if (t.on_cluster) {
        o += " ON CLUSTER ";
        write(w, *t.on_cluster);
    }
    o += ' ';
    write_list(w, t.actions);
}

void write(Writer& w, const AlterView& v) {
    std::string& o = w.o;
    o += "ALTER VIEW ";
    write(w, v.name);
    if (!v.columns.empty()) {
        o += " (";
        write_list(w, v.columns);
        o += ')';
    }
    // An empty with_options writes no WITH clause, so an empty `WITH ()` that was read is not
    // written back.
    if (!v.with_options.empty()) {
        o += " WITH ";
        write_paren_options(w, v.with_options);
    }
    o += " AS ";
    write(w, *v.query);
}

void write(Writer& w, const AlterSchema& s) {
    std::string& o = w.o;
    o += "ALTER SCHEMA ";
    if (s.if_exists) o += "IF EXISTS ";
    write(w, s.name);
    switch (s.op) {
        case AlterSchemaOp::RenameTo:
            o += " RENAME TO ";
            write(w, *s.target);
            break;
        case AlterSchemaOp::OwnerTo:
            o += " OWNER TO ";
            write(w, *s.target);
            break;
        case AlterSchemaOp::AddReplica:
            o += " ADD REPLICA ";
            write(w, *s.target);
            // write_options follows the target directly; this code adds no space before it. It is
            // called only when OPTIONS was read.
            if (s.has_options) write_options(w, s.options);
            break;
        case AlterSchemaOp::DropReplica:
            o += " DROP REPLICA ";
            write(w, *s.target);
            break;
        case AlterSchemaOp::SetOptions:
            o += " SET";
            write_options(w, s.options);
            break;
        case AlterSchemaOp::SetDefaultCollate:
            o += " SET DEFAULT COLLATE ";
            write(w, *s.collation);
            break;
    }
}

void write(Writer& w, const AlterIndex& a) {
    w.o += "ALTER INDEX ";
    write(w, a.name);
    w.o += " RENAME TO ";
    write(w, a.new_name);
}

void write(Writer& w, const AlterType& t) {
    std::string& o = w.o;
    o += "ALTER TYPE ";
    write(w, t.name);
    switch (t.op) {
        case AlterTypeOp::RenameTo:
            o += " RENAME TO ";
            write(w, t.values[0]);
            break;
        case AlterTypeOp::AddValue:
            o += " ADD VALUE ";
            if (t.if_not_exists) o += "IF NOT EXISTS ";
            write(w, t.values[0]);
            // values[1] is read only when a position was set, and that is when the parser pushed
            // the neighbour.
            if (t.position != ValuePosition::None) {
                o += t.position == ValuePosition::Before ? " BEFORE " : " AFTER ";
                write(w, t.values[1]);
            }
            break;
        case AlterTypeOp::RenameValue:
            o += " RENAME VALUE ";
            write(w, t.values[0]);
            o += " TO ";
            write(w, t.values[1]);
            break;
    }
}

void write(Writer& w, const AlterPolicy& a) {
    std::string& o = w.o;
    o += "ALTER POLICY ";
    write(w, a.name);
    o += " ON ";
    write(w, a.table);
    // The rename form ends the statement; no other clause follows it.
    if (a.rename_to) {
        o += " RENAME TO ";
        write(w, *a.rename_to);
        return;
    }
    if (!a.to.empty()) {
        o += " TO ";
        write_list(w, a.to);
    }
    if (a.using_expr) {
        o += " USING (";
        write(w, *a.using_expr);
        o += ')';
    }
    if (a.with_check) {
        o += " WITH CHECK (";
        write(w, *a.with_check);
        o += ')';
    }
}

void write(Writer& w, const AlterConnector& c) {
    std::string& o = w.o;
    o += "ALTER CONNECTOR ";
    write(w, c.name);
    o += " SET";
    switch (c.op) {
        // None writes the bare "ALTER CONNECTOR name SET".
        case AlterConnectorOp::None:
            break;
        case AlterConnectorOp::Properties:
            o += " DCPROPERTIES ";
            write_paren_options(w, c.properties);
            break;
        case AlterConnectorOp::Url:
            o += " URL ";
            // The URL is written from the literal's stored text rather than through write.
            o += c.url->text;
            break;
        case AlterConnectorOp::Owner:
            o += c.owner_kind == OwnerKind::User ? " OWNER USER " : " OWNER ROLE ";
            write(w, *c.owner);
            break;
    }
}

void write(Writer& w, const AlterUser& u) {
    w.o += "ALTER USER ";
    if (u.if_exists) w.o += "IF EXISTS ";
    write(w, u.name);
    // Each item writes its own leading space, so items are simply appended one after another.
    for (const AlterUserItem& item : u.items) write(w, item);
}

void write(Writer& w, const Drop& d) {
    std::string& o = w.o;
    o += "DROP ";
    // Both temporary and a Temporary secret scope give TEMPORARY. The second check writes it only
    // when temporary is not already set, so it appears once.
    if (d.temporary) o += "TEMPORARY ";
    if (d.secret_scope == SecretScope::Temporary && !d.temporary) o += "TEMPORARY ";
    if (d.secret_scope == SecretScope::Persistent) o += "PERSISTENT ";
    o += text_of(d.object_type);
    if (d.if_exists) o += " IF EXISTS";
    o += ' ';
    // signatures runs alongside names and may be shorter. Example: names [f, g] with one signature
    // give "f(...), g".
    for (std::size_t k = 0; k < d.names.size(); ++k) {
        if (k) o += ", ";
        write(w, d.names[k]);
        if (k < d.signatures.size()) write(w, d.signatures[k]);
    }
    if (d.table) {
        o += " ON ";
        write(w, *d.table);
    }
    if (d.storage) {
        o += " FROM ";
        write(w, *d.storage);
    }
    write_behavior(w, d.behavior);
    if (d.purge) o += " PURGE";
}

void write(Writer& w, const Truncate& t) {
    std::string& o = w.o;
    o += "TRUNCATE ";
    if (t.table_keyword) o += "TABLE ";
    if (t.if_exists) o += "IF EXISTS ";
    write_list(w, t.tables);
    if (!t.partitions.empty()) {
        o += " PARTITION ";
        write_paren_exprs(w, t.partitions);
    }
    // None writes neither IDENTITY clause.
    if (t.identity == TruncateIdentity::Restart) o += " RESTART IDENTITY";
    if (t.identity == TruncateIdentity::Continue) o += " CONTINUE IDENTITY";
    write_behavior(w, t.behavior);
    if (t.on_cluster) {
        o += " ON CLUSTER ";
        write(w, *t.on_cluster);
    }
}

void write(Writer& w, const RenameTable& r) {
    w.o += "RENAME TABLE ";
    write_list(w, r.pairs);
}

void write(Writer& w, const CommentOn& c) {
    std::string& o = w.o;
    o += "COMMENT ";
    if (c.if_exists) o += "IF EXISTS ";
    o += "ON ";
    o += text_of(c.object_type);
    o += ' ';
    write(w, c.name);
    o += " IS ";
    // An absent comment is written as NULL; otherwise the literal's stored text is written.
    o += c.comment ? c.comment->text : "NULL";
}

void write(Writer& w, const Analyze& a) {
    std::string& o = w.o;
    o += "ANALYZE";
    if (a.table_keyword) o += " TABLE";
    if (a.name) {
        o += ' ';
        write(w, *a.name);
    }
    if (!a.columns.empty()) {
        o += " (";
        write_list(w, a.columns);
        o += ')';
    }
    // Items are written in stored order, each with its own leading space.
    for (const AnalyzeItem& item : a.items) {
        switch (item.clause) {
            case AnalyzeClause::Partition:
                o += " PARTITION ";
                write_paren_exprs(w, item.partitions);
                break;
            case AnalyzeClause::ForColumns:
                o += " FOR COLUMNS";
                // FOR COLUMNS with an empty list writes only the keywords.
                if (!item.columns.empty()) {
                    o += ' ';
                    write_list(w, item.columns);
                }
                break;
            case AnalyzeClause::CacheMetadata:
                o += " CACHE METADATA";
                break;
            case AnalyzeClause::NoScan:
                o += " NOSCAN";
                break;
            case AnalyzeClause::ComputeStatistics:
                o += " COMPUTE STATISTICS";
                break;
        }
    }
}

}  // namespace quarn::sql::detail
