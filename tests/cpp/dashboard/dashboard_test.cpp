// Internals of the dashboard validator that Python cannot see: tracks are slices
// of the given text, places are formatted only on demand, and the shared patterns
// survive a race on their first use.

#include "dashboard/dashboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dashboard/checks.hpp"

namespace quarn::dashboard {
namespace {

// True only when `part` lies inside the memory of `whole`, not merely when it equals some
// substring of it. Comparing data pointers like this is what shows that split_column_tracks hands
// back views into its argument rather than copies.
bool inside(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// The cases pin down the splitting rule. When the text holds a comma, only commas split, so "1fr
// 2fr, 3fr" gives two tracks; otherwise spaces split. A tab is not a separator, so "1fr\t2fr"
// stays one track. Pieces are trimmed and empty pieces are dropped, so ", ," and "" give no tracks
// at all.
TEST(SplitColumnTracks, SlicesOfTheText) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> tracks;
    };
    const Case cases[] = {
        {"1fr 2fr", {"1fr", "2fr"}},
        {" 1fr ,  2fr ", {"1fr", "2fr"}},
        {"1fr 2fr, 3fr", {"1fr 2fr", "3fr"}},
        {"1fr,,bad", {"1fr", "bad"}},
        {"1fr\t2fr", {"1fr\t2fr"}},
        {"\u2003auto\u00a0", {"auto"}},
        {", ,", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> tracks = split_column_tracks(c.text);
        EXPECT_EQ(tracks, c.tracks) << c.text;
        // Each track is checked against the text it came from. A split that copied its pieces
        // would fail here even when the contents match.
        for (std::string_view track : tracks) EXPECT_TRUE(inside(track, c.text)) << c.text;
    }
}

// Keys join with a dot and positions print in brackets. For example, sections, then at(12),
// key("items"), at(3), key("metric") and key("label") gives "sections[12].items[3].metric.label".
TEST(Place, FormatsKeysAndPositions) {
    const Place sections("sections");
    const Place section = sections.at(12);
    const Place items = section.key("items");
    const Place item = items.at(3);
    const Place metric = item.key("metric");
    EXPECT_EQ(metric.key("label").str(), "sections[12].items[3].metric.label");
    const Place tags("tags");
    EXPECT_EQ(tags.at(1).str(), "tags[1]");
    const Place layout("layout");
    const Place columns = layout.key("columns");
    EXPECT_EQ(columns.at(2).str(), "layout.columns[2]");
}

TEST(ColumnTrack, MessagesCarryThePlace) {
    const Place layout("layout");
    const Place columns = layout.key("columns");
    EXPECT_TRUE(validate_column_track_str(" auto ", columns.at(1)).ok());
    // A zero fraction is refused. The message quotes the place exactly as str() formats it, and
    // the error carries the Dashboard kind.
    const Status zero = validate_column_track_str("0fr", columns.at(2));
    ASSERT_FALSE(zero.ok());
    EXPECT_EQ(zero.error().message(), "expected 'layout.columns[2]' to be greater than zero");
    EXPECT_EQ(zero.error().kind(), CoreError::Dashboard);
}

TEST(Patterns, FirstUseFromManyThreads) {
    // Every thread starts by compiling the four patterns; all must see the same
    // compiled objects and the same results.
    const std::string document =
        R"json({"name": "a", "title": "t", "summary": ["{{ x }}"],
            "filters": [{"field": "f", "values": "source(a, b)"}],
            "layout": {"columns": "1fr 2fr"}, "sections": [{"items": [{"component": "x"}]}]
})json";
    // The eight threads share `messages` and `seen`, but each writes only its own index, so no
    // lock is needed. The joins below make those writes visible before they are read.
    std::vector<std::thread> threads;
    std::vector<std::string> messages(8);
    std::vector<const re2::RE2*> seen(8);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        threads.emplace_back([&, i] {
            const Status status = validate_dashboard_json_text(document, "d.json");
            messages[i] = status.ok() ? "ok" : status.error().message();
            // Recording the pattern's address checks that every thread got the one shared compiled
            // object. A thread that compiled its own copy would show up as a different pointer.
            seen[i] = &macro_expression_regex();
        });
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i],
                  "sections[1].items[1].component: expected a Jinja expression like "
                  "'{{ ui.label_value(...) }}'");
        EXPECT_EQ(seen[i], seen[0]);
    }
}

}  // namespace
}  // namespace quarn::dashboard
