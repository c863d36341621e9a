// Throughput of the SQL engine on a generated corpus of analytics SQL (about
// 10 MB by default), and the memory held by the syntax tree of one large
// query. Prints MB/s for tokenize, parse, render and visit, and the ratio of
// tree bytes to text bytes. Usage: quarn_sql_bench [megabytes]
// Built as the target quarn_sql_bench (tests/cpp/sql/CMakeLists.txt).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "sql/sql.hpp"

using namespace quarn::sql;

// g_live holds the bytes allocated and not yet freed while counting is on, and g_peak the highest
// g_live seen since the last reset; both are plain statics, read and written by this one thread
// only.
static std::size_t g_live = 0, g_peak = 0;
// Counting is switched on only around the two memory measurements, so building the corpus and the
// timed runs leave the counters alone.
static bool g_count = false;

// Every global allocation carries a 16-byte header that holds the requested size, so operator
// delete can subtract exactly what was added. Offsetting the returned pointer by 16 keeps the
// alignment malloc gave.
void* operator new(std::size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    // For example, a 100-byte request with g_live 50 and g_peak 120 leaves g_live 150 and g_peak
    // 150.
    if (g_count) {
        g_live += n;
        if (g_live > g_peak) g_peak = g_live;
    }
    return static_cast<char*>(p) + 16;
}
// The size is read back from the header written by operator new, 16 bytes before the pointer the
// caller holds.
void operator delete(void* p) noexcept {
    if (!p) return;
    char* b = static_cast<char*>(p) - 16;
    if (g_count) g_live -= *reinterpret_cast<std::size_t*>(b);
    std::free(b);
}
// The sized form ignores the caller's size and uses the one stored in the header.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Each template ends in ";\n", which main relies on to cut the corpus into statements. Every "{n}"
// is replaced by one random number per copy.
const char* kTemplates[] = {
    "WITH paid AS (SELECT customer_id, order_id, amount FROM analytics.payments WHERE status = "
    "'paid' AND "
    "created_at >= DATE '2024-01-01'), ranked AS (SELECT p.*, row_number() OVER (PARTITION BY "
    "customer_id "
    "ORDER BY amount DESC) AS rn FROM paid AS p) SELECT customer_id, sum(amount) AS total, "
    "count(DISTINCT "
    "order_id) AS orders_{n} FROM ranked WHERE rn <= {n} GROUP BY customer_id HAVING sum(amount) > "
    "{n} "
    "ORDER BY total DESC NULLS LAST LIMIT 100;\n",
    "SELECT o.order_id, o.ordered_at::DATE AS day_{n}, c.name, CASE WHEN o.amount >= 1000 THEN "
    "'large' WHEN "
    "o.amount >= 100 THEN 'medium' ELSE 'small' END AS size, coalesce(r.amount, 0) AS refunded "
    "FROM "
    "orders AS o JOIN customers AS c ON o.customer_id = c.id LEFT JOIN refunds AS r ON r.order_id "
    "= "
    "o.order_id WHERE o.status IN ('paid', 'shipped', 'done') AND c.country <> 'XX' ORDER BY "
    "day_{n}, "
    "o.order_id;\n",
    "SELECT date_trunc('month', event_ts) AS month, channel, count(*) AS events, avg(duration_ms) "
    "/ 1000.0 "
    "AS avg_s, sum(CASE WHEN converted THEN 1 ELSE 0 END) AS conversions FROM web.events_{n} WHERE "
    "event_ts BETWEEN TIMESTAMP '2024-01-01 00:00:00' AND TIMESTAMP '2024-12-31 23:59:59' AND "
    "user_id IS "
    "NOT NULL GROUP BY ALL QUALIFY rank() OVER (PARTITION BY month ORDER BY events DESC) <= 5;\n",
    "SELECT region, product, sum(revenue) FILTER (WHERE year = 2024) AS rev_2024, "
    "lag(sum(revenue)) OVER "
    "(PARTITION BY region ORDER BY product ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) AS prev FROM "
    "sales "
    "GROUP BY ROLLUP (region, product) UNION ALL SELECT 'total', NULL, sum(revenue), NULL FROM "
    "sales "
    "WHERE id > {n};\n",
};

// Appends randomly chosen templates until the text reaches at least `bytes`, so it overshoots by
// less than one template; the extra 4096 reserved covers that. The fixed seed 42 makes the corpus
// the same on every run.
std::string make_corpus(std::size_t bytes) {
    std::string out;
    out.reserve(bytes + 4096);
    std::mt19937 rng(42);
    for (std::size_t k = 0; out.size() < bytes; ++k) {
        std::string t = kTemplates[rng() % std::size(kTemplates)];
        std::string n = std::to_string(rng() % 100000);
        // All "{n}" in one copy get the same number: with n = "731", "rn <= {n}" becomes "rn <=
        // 731".
        for (std::size_t p; (p = t.find("{n}")) != std::string::npos;) t.replace(p, 3, n);
        out += t;
    }
    return out;
}

// CPU time of this thread: the machine the benchmark runs on may be shared.
struct Clock {
    // Both clocks are captured, but only CPU time is reported.
    double wall0, cpu0;
    static double cpu() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec + ts.tv_nsec * 1e-9;
    }
    static double wall() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // Constructing a Clock takes the starting snapshot, so `t0 = Clock()` restarts the
    // measurement.
    Clock() : wall0(wall()), cpu0(cpu()) {}
    double cpu_seconds() const { return cpu() - cpu0; }
};

// Counts every expression the visitor enters and always continues into its children.
struct Count : Visitor {
    std::size_t n = 0;
    VisitControl pre_expr(const Expr&) override {
        ++n;
        return VisitControl::Continue;
    }
};

}  // namespace

int main(int argc, char** argv) {
    double mb = argc > 1 ? std::atof(argv[1]) : 10.0;
    // A megabyte here is 1024 * 1024 bytes: an argument of 2.5 asks for 2621440 bytes.
    std::string corpus = make_corpus(static_cast<std::size_t>(mb * 1024 * 1024));
    double size_mb = corpus.size() / (1024.0 * 1024.0);

    Clock t0;
    // The result is checked only after the timer is read, so the check is not timed.
    auto toks = tokenize(corpus, Dialect::Generic);
    double tok_s = t0.cpu_seconds();
    if (!toks.ok()) return 1;

    t0 = Clock();
    // parse_sql tokenizes as well, which is why its line is labelled "tokenize + parse".
    auto parsed = parse_sql(corpus, Dialect::Generic);
    double parse_s = t0.cpu_seconds();
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error().text().c_str());
        return 1;
    }
    // The same corpus one statement per call, as a chart query is parsed.
    std::vector<std::string_view> pieces;
    // Cuts at each ";\n" and drops it: `at = end + 2` skips the terminator. Since the corpus ends
    // in ";\n", the last cut leaves `at` equal to corpus.size() and the loop ends.
    for (std::size_t at = 0; at < corpus.size();) {
        std::size_t end = corpus.find(";\n", at);
        if (end == std::string::npos) end = corpus.size();
        pieces.push_back(std::string_view(corpus).substr(at, end - at));
        at = end + 2;
    }
    t0 = Clock();
    std::size_t ok = 0;
    // Each ok() adds 0 or 1, so the sum equals the number of pieces only when every statement
    // parses.
    for (auto piece : pieces) ok += parse_sql(piece, Dialect::Generic).ok();
    double each_s = t0.cpu_seconds();
    if (ok != pieces.size()) return 1;

    t0 = Clock();
    std::string rendered = to_sql(parsed.value());
    double render_s = t0.cpu_seconds();
    t0 = Clock();
    Count c;
    for (const auto& s : parsed.value()) visit(s, c);
    double visit_s = t0.cpu_seconds();

    std::printf("corpus: %.1f MB, %zu statements, %zu tokens\n", size_mb, parsed.value().size(),
                toks.value().size());
    // Throughput is corpus megabytes divided by CPU seconds: 10 MB in 0.5 s prints 20.0 MB/s.
    std::printf("(MB/s of CPU time of the calling thread)\ntokenize: %.1f MB/s\n", size_mb / tok_s);
    std::printf("parse (tokenize + parse): %.1f MB/s\n", size_mb / parse_s);
    std::printf("parse one statement per call: %.1f MB/s\n", size_mb / each_s);
    std::printf("render: %.1f MB/s of input\n", size_mb / render_s);
    std::printf("visit: %.1f MB/s of input (%zu expressions)\n", size_mb / visit_s, c.n);

    // Memory of the tree of one 1 MB query: a long SELECT list and WHERE clause.
    std::string big = "SELECT ";
    // Each loop stops after the append that crosses its threshold, so the select list ends just
    // past 512 KiB and the whole text just past 1 MiB.
    for (int i = 0; big.size() < 512 * 1024; ++i) {
        if (i) big += ", ";
        big += "coalesce(t.col_" + std::to_string(i) + ", 0) AS c" + std::to_string(i);
    }
    big += " FROM analytics.wide AS t WHERE ";
    for (int i = 0; big.size() < 1024 * 1024; ++i) {
        if (i) big += " OR ";
        big += "t.col_" + std::to_string(i) + " > " + std::to_string(i);
    }
    // Blocks the tree cache of this thread still holds would serve the parse
    // below without being counted: hand them back first.
    detail::node_cache_trim();
    // Resetting right before counting starts means only this parse's allocations are measured, and
    // g_peak becomes the high-water mark during it.
    g_live = g_peak = 0;
    g_count = true;
    std::size_t tree_bytes = 0;
    {
        auto r = parse_sql(big, Dialect::Generic);
        // Read while r is still alive, so the figure is what the result holds. When r is destroyed
        // at the closing brace, counting is still on, and those frees are subtracted again.
        tree_bytes = g_live;
        if (!r.ok()) return 1;
    }
    g_count = false;
    // And of 1 MB of the analytics corpus (many statements).
    std::string slice = corpus.substr(0, corpus.find(";\n", 1024 * 1024) + 2);
    detail::node_cache_trim();
    // Only g_live is reset: g_peak must keep the big query's peak, which is printed below.
    g_live = 0;
    g_count = true;
    std::size_t corpus_tree = 0;
    {
        auto r = parse_sql(slice, Dialect::Generic);
        corpus_tree = g_live;
        if (!r.ok()) return 1;
    }
    g_count = false;
    // The ratio is live tree bytes over text bytes: 3 MiB of tree for 1 MiB of text prints 3.0x.
    std::printf("trees of %.2f MB of the corpus: %.1f MB live (%.1fx the text)\n",
                slice.size() / 1048576.0, corpus_tree / 1048576.0,
                double(corpus_tree) / slice.size());
    std::printf(
        "tree of a %.2f MB query: %.1f MB live (%.1fx the text), peak during parse %.1f MB "
        "(%.1fx)\n",
        big.size() / 1048576.0, tree_bytes / 1048576.0, double(tree_bytes) / big.size(),
        g_peak / 1048576.0, double(g_peak) / big.size());
    return 0;
}
