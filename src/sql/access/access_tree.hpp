#pragma once
// Access control: GRANT, REVOKE and DENY, with the privileges they give or
// take, the objects they name and the grantees they name.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sql/ddl/ddl_alter_tree.hpp"
#include "sql/ddl/ddl_tree.hpp"
#include "sql/expr/name_tree.hpp"
#include "sql/members.hpp"
#include "sql/words.hpp"

namespace quarn::sql {

// A privilege, as its words (a privilege of several words is one privilege:
// CREATE SCHEMA, APPLY MASKING POLICY, EXECUTE MANAGED TASK, ...).
enum class Privilege : std::uint8_t {
    AddSearchOptimization,
    Apply,  // never read alone: APPLY names what it applies
    ApplyAggregationPolicy,
    ApplyAuthenticationPolicy,
    ApplyJoinPolicy,
    ApplyMaskingPolicy,
    ApplyPackagesPolicy,
    ApplyPasswordPolicy,
    ApplyProjectionPolicy,
    ApplyRowAccessPolicy,
    ApplySessionPolicy,
    ApplyTag,
    ApplyBudget,
    AttachListing,
    AttachPolicy,
    Audit,
    BindServiceEndpoint,
    Connect,
    Create,
    CreateAccount,
    CreateApplication,
    CreateApplicationPackage,
    CreateComputePool,
    CreateDatabase,
    CreateDataExchangeListing,
    CreateExternalVolume,
    CreateFailoverGroup,
    CreateIntegration,
    CreateNetworkPolicy,
    CreateOrganizationListing,
    CreateReplicationGroup,
    CreateRole,
    CreateSchema,
    CreateShare,
    CreateUser,
    CreateWarehouse,
    DatabaseRole,  // DATABASE ROLE name
    Delete,
    Drop,
    EvolveSchema,
    Exec,
    ExecAlert,
    ExecDataMetricFunction,
    ExecManagedAlert,
    ExecManagedTask,
    ExecTask,
    Execute,
    ExecuteAlert,
    ExecuteDataMetricFunction,
    ExecuteManagedAlert,
    ExecuteManagedTask,
    ExecuteTask,
    Failover,
    ImportShare,
    ImportedPrivileges,
    Insert,
    Manage,  // never read alone: MANAGE names what it manages
    ManageAccountSupportCases,
    ManageEventSharing,
    ManageGrants,
    ManageListingAutoFulfillment,
    ManageOrganizationSupportCases,
    ManageReleases,
    ManageUserSupportCases,
    ManageVersions,
    ManageWarehouses,
    Modify,
    ModifyLogLevel,
    ModifySessionLogLevel,
    ModifySessionTraceLevel,
    ModifyTraceLevel,
    Monitor,
    MonitorExecution,
    MonitorSecurity,
    MonitorUsage,
    Operate,
    OverrideShareRestrictions,
    Ownership,
    PurchaseDataExchangeListing,
    Read,
    ReadSession,
    References,
    Replicate,
    ResolveAll,
    Role,  // ROLE name
    Select,
    Temporary,
    Trigger,
    Truncate,
    Update,
    Usage,
};
template <>
struct Words<Privilege> {
    static constexpr std::string_view text[] = {
        "ADD SEARCH OPTIMIZATION",
        "APPLY",
        "APPLY AGGREGATION POLICY",
        "APPLY AUTHENTICATION POLICY",
        "APPLY JOIN POLICY",
        "APPLY MASKING POLICY",
        "APPLY PACKAGES POLICY",
        "APPLY PASSWORD POLICY",
        "APPLY PROJECTION POLICY",
        "APPLY ROW ACCESS POLICY",
        "APPLY SESSION POLICY",
        "APPLY TAG",
        "APPLYBUDGET",
        "ATTACH LISTING",
        "ATTACH POLICY",
        "AUDIT",
        "BIND SERVICE ENDPOINT",
        "CONNECT",
        "CREATE",
        "CREATE ACCOUNT",
        "CREATE APPLICATION",
        "CREATE APPLICATION PACKAGE",
        "CREATE COMPUTE POOL",
        "CREATE DATABASE",
        "CREATE DATA EXCHANGE LISTING",
        "CREATE EXTERNAL VOLUME",
        "CREATE FAILOVER GROUP",
        "CREATE INTEGRATION",
        "CREATE NETWORK POLICY",
        "CREATE ORGANIZATION LISTING",
        "CREATE REPLICATION GROUP",
        "CREATE ROLE",
        "CREATE SCHEMA",
        "CREATE SHARE",
        "CREATE USER",
        "CREATE WAREHOUSE",
        "DATABASE ROLE",
        "DELETE",
        "DROP",
        "EVOLVE SCHEMA",
        "EXEC",
        "EXEC ALERT",
        "EXEC DATA METRIC FUNCTION",
        "EXEC MANAGED ALERT",
        "EXEC MANAGED TASK",
        "EXEC TASK",
        "EXECUTE",
        "EXECUTE ALERT",
        "EXECUTE DATA METRIC FUNCTION",
        "EXECUTE MANAGED ALERT",
        "EXECUTE MANAGED TASK",
        "EXECUTE TASK",
        "FAILOVER",
        "IMPORT SHARE",
        "IMPORTED PRIVILEGES",
        "INSERT",
        "MANAGE",
        "MANAGE ACCOUNT SUPPORT CASES",
        "MANAGE EVENT SHARING",
        "MANAGE GRANTS",
        "MANAGE LISTING AUTO FULFILLMENT",
        "MANAGE ORGANIZATION SUPPORT CASES",
        "MANAGE RELEASES",
        "MANAGE USER SUPPORT CASES",
        "MANAGE VERSIONS",
        "MANAGE WAREHOUSES",
        "MODIFY",
        "MODIFY LOG LEVEL",
        "MODIFY SESSION LOG LEVEL",
        "MODIFY SESSION TRACE LEVEL",
        "MODIFY TRACE LEVEL",
        "MONITOR",
        "MONITOR EXECUTION",
        "MONITOR SECURITY",
        "MONITOR USAGE",
        "OPERATE",
        "OVERRIDE SHARE RESTRICTIONS",
        "OWNERSHIP",
        "PURCHASE DATA EXCHANGE LISTING",
        "READ",
        "READ SESSION",
        "REFERENCES",
        "REPLICATE",
        "RESOLVE ALL",
        "ROLE",
        "SELECT",
        "TEMPORARY",
        "TRIGGER",
        "TRUNCATE",
        "UPDATE",
        "USAGE",
    };
};

// One privilege: `SELECT`, `UPDATE (price, qty)`, `CREATE SCHEMA`,
// `ROLE analyst`, `DATABASE ROLE lake.reader`.
struct PrivilegeItem {
    Privilege privilege = Privilege::Select;
    // SELECT, INSERT, UPDATE, REFERENCES: the columns, when a list is written.
    std::optional<std::vector<Ident>> columns;
    // ROLE, DATABASE ROLE: the role granted.
    std::optional<ObjectName> role;
    QUARN_SQL_MEMBERS(privilege, columns, role)
    bool operator==(const PrivilegeItem&) const = default;
};

// `ALL [PRIVILEGES]` or a list of privileges.
struct Privileges {
    bool all = false;
    bool privileges_keyword = false;  // ALL PRIVILEGES
    std::vector<PrivilegeItem> items;
    QUARN_SQL_MEMBERS(all, privileges_keyword, items)
    bool operator==(const Privileges&) const = default;
};

// What the privileges are on: the words before the names (none for a bare
// list of tables).
enum class GrantObjectKind : std::uint8_t {
    Tables,
    Table,
    View,
    Schema,
    Database,
    Sequence,
    Warehouse,
    Integration,
    User,
    Connection,
    FailoverGroup,
    ReplicationGroup,
    ExternalVolume,
    ComputePool,
    ResourceMonitor,
    Function,
    Procedure,
    AllTablesInSchema,
    AllExternalTablesInSchema,
    AllViewsInSchema,
    AllMaterializedViewsInSchema,
    AllFunctionsInSchema,
    AllSequencesInSchema,
    FutureSchemasInDatabase,
    FutureTablesInSchema,
    FutureExternalTablesInSchema,
    FutureViewsInSchema,
    FutureMaterializedViewsInSchema,
    FutureSequencesInSchema,
};
template <>
struct Words<GrantObjectKind> {
    static constexpr std::string_view text[] = {
        "",
        "TABLE",
        "VIEW",
        "SCHEMA",
        "DATABASE",
        "SEQUENCE",
        "WAREHOUSE",
        "INTEGRATION",
        "USER",
        "CONNECTION",
        "FAILOVER GROUP",
        "REPLICATION GROUP",
        "EXTERNAL VOLUME",
        "COMPUTE POOL",
        "RESOURCE MONITOR",
        "FUNCTION",
        "PROCEDURE",
        "ALL TABLES IN SCHEMA",
        "ALL EXTERNAL TABLES IN SCHEMA",
        "ALL VIEWS IN SCHEMA",
        "ALL MATERIALIZED VIEWS IN SCHEMA",
        "ALL FUNCTIONS IN SCHEMA",
        "ALL SEQUENCES IN SCHEMA",
        "FUTURE SCHEMAS IN DATABASE",
        "FUTURE TABLES IN SCHEMA",
        "FUTURE EXTERNAL TABLES IN SCHEMA",
        "FUTURE VIEWS IN SCHEMA",
        "FUTURE MATERIALIZED VIEWS IN SCHEMA",
        "FUTURE SEQUENCES IN SCHEMA",
    };
};

// `ON [kind] name, ...`; a function or procedure names its argument types:
// `ON FUNCTION fees.calc(INT, TEXT)`.
struct GrantObjects {
    GrantObjectKind kind = GrantObjectKind::Tables;
    std::vector<ObjectName> names;
    bool argument_list = false;  // FUNCTION / PROCEDURE: the types are in parentheses
    std::vector<DataType> argument_types;
    QUARN_SQL_MEMBERS(kind, names, argument_list, argument_types)
    bool operator==(const GrantObjects&) const = default;
};

enum class GranteeKind : std::uint8_t {
    None,
    Role,
    DatabaseRole,
    ApplicationRole,
    Application,
    User,
    Group,
    Share,
    Public,
};
template <>
struct Words<GranteeKind> {
    static constexpr std::string_view text[] = {
        "",      "ROLE",  "DATABASE ROLE", "APPLICATION ROLE", "APPLICATION", "USER",
        "GROUP", "SHARE", "PUBLIC"};
};

// `analyst`, `ROLE bi_team`, `DATABASE ROLE lake.admin`, `PUBLIC`, 'user'@'host'.
// A grantee written without a kind takes the kind of the one before it.
struct Grantee {
    GranteeKind kind = GranteeKind::None;
    std::optional<ObjectName> name;  // none for PUBLIC
    std::optional<Ident> host;       // 'user'@'host'
    QUARN_SQL_MEMBERS(kind, name, host)
    bool operator==(const Grantee&) const = default;
};

enum class CurrentGrants : std::uint8_t { None, Copy, Revoke };
template <>
struct Words<CurrentGrants> {
    static constexpr std::string_view text[] = {"", "COPY CURRENT GRANTS", "REVOKE CURRENT GRANTS"};
};

// `GRANT privileges [ON objects] TO grantees [WITH GRANT OPTION]
// [COPY|REVOKE CURRENT GRANTS] [AS grantor] [GRANTED BY name]`
struct Grant {
    Privileges privileges;
    std::optional<GrantObjects> objects;
    std::vector<Grantee> grantees;
    bool with_grant_option = false;
    CurrentGrants current_grants = CurrentGrants::None;
    std::optional<Ident> as_grantor;
    std::optional<Ident> granted_by;
    QUARN_SQL_MEMBERS(privileges, objects, grantees, with_grant_option, current_grants, as_grantor,
                      granted_by)
    bool operator==(const Grant&) const = default;
};

// `REVOKE privileges [ON objects] FROM grantees [GRANTED BY name] [CASCADE|RESTRICT]`
struct Revoke {
    Privileges privileges;
    std::optional<GrantObjects> objects;
    std::vector<Grantee> grantees;
    std::optional<Ident> granted_by;
    DropBehavior behavior = DropBehavior::None;
    QUARN_SQL_MEMBERS(privileges, objects, grantees, granted_by, behavior)
    bool operator==(const Revoke&) const = default;
};

// `DENY privileges ON objects TO grantees [CASCADE|RESTRICT] [AS grantor]`
struct Deny {
    Privileges privileges;
    GrantObjects objects;
    std::vector<Grantee> grantees;
    DropBehavior behavior = DropBehavior::None;
    std::optional<Ident> as_grantor;
    QUARN_SQL_MEMBERS(privileges, objects, grantees, behavior, as_grantor)
    bool operator==(const Deny&) const = default;
};

// The statements of this family, as kinds of Statement (tree.hpp).
using AccessStatements = KindList<Grant, Revoke, Deny>;

}  // namespace quarn::sql
