// A small command-line front end of the SQL engine, for the differential test
// (tests/test_sql_differential.py) and for manual checks. Reads JSON-free
// line-based input: each line of stdin is "<dialect>\t<sql with \n escaped as \\n>";
// prints "OK\t<rendered>" or "ERR\t<error text>" per line.

#include <iostream>
#include <string>

#include "sql/sql.hpp"

using namespace quarn::sql;

static std::string unescape(const std::string& s) {
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            if (c == 'n')
                o += '\n';
            else if (c == 't')
                o += '\t';
            else if (c == 'r')
                o += '\r';
            else
                o += c;
        } else {
            o += s[i];
        }
    }
    return o;
}

static std::string escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '\n')
            o += "\\n";
        else if (c == '\t')
            o += "\\t";
        else if (c == '\r')
            o += "\\r";
        else if (c == '\\')
            o += "\\\\";
        else
            o += c;
    }
    return o;
}

int main(int argc, char** argv) {
    if (argc == 3) {
        auto r = parse_sql(argv[2], dialect_from_name(argv[1]));
        if (r.ok())
            std::cout << "OK\t" << to_sql(r.value()) << "\n";
        else
            std::cout << "ERR\t" << r.error().text() << "\n";
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string sql = unescape(line.substr(tab + 1));
        auto r = parse_sql(sql, dialect_from_name(line.substr(0, tab)));
        if (r.ok())
            std::cout << "OK\t" << escape(to_sql(r.value())) << "\n";
        else
            std::cout << "ERR\t" << escape(r.error().text()) << "\n";
    }
    return 0;
}
